// Files of this program's own in a folder, opened by descriptor so that no
// name in it is ever followed as a symbolic link: temporary files, and a
// file written whole by a new file and a rename, never opening its name for
// writing.
//
// Temporary files are named ".morivane-<pid>-XXXXXX.tmp", short whatever
// the file they become, and are locked (flock) while they are written; those
// of a process that no longer runs are removed when the next one is made in
// the same folder.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/file_descriptor.h"

namespace morivane {

// What failed and the system's reason, for messages of the form
// "…を作れませんでした（No space left on device）".
struct SystemFailure {
    std::string what;  // Japanese, the step that failed and where
    int error = 0;     // errno
    std::string text() const;
};

// A folder held open.
struct OpenFolder {
    FileDescriptor fd;
    std::string path;
};
// The folder itself may be a link (the user's choice); nothing in it is followed.
std::variant<OpenFolder, SystemFailure> openFolder(const std::string& path);

struct TemporaryFile {
    FileDescriptor fd;
    std::string name;  // in the folder
};
// A new, locked temporary file in the folder with the given permissions
// (the umask applies). Abandoned ones are removed first.
std::variant<TemporaryFile, SystemFailure> createTemporaryFile(const OpenFolder& folder, mode_t mode);

// Removes the temporary files of processes that no longer run: only files
// of this user, of that name, that no one holds locked.
void removeAbandonedTemporaryFiles(int folderFd);

// Writes the bytes as the folder's file `name` (no '/'), with exactly these
// permissions: a new file, synced, renamed over the name (a link there is
// replaced, never followed), then the folder synced. When `keepLocked` is
// given, it receives the new file's descriptor, locked, for as long as the
// caller keeps it.
std::optional<SystemFailure> replaceFileIn(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                                           mode_t mode, FileDescriptor* keepLocked = nullptr);

// Whether the process is known to have ended (a process of another user still counts as running).
bool processEnded(pid_t pid);

// The pid a name of ours carries after its prefix ("fukugen-" in
// "fukugen-1234.tmka"), with the rest of the name after the digits.
struct NamedOwner {
    pid_t pid;
    std::string_view rest;
};
std::optional<NamedOwner> ownerInName(std::string_view name, std::string_view prefix);

// A regular file of this user in the folder, opened read-only without
// following a link; an invalid descriptor otherwise.
FileDescriptor openOwnFile(int folderFd, const std::string& name);

}  // namespace morivane
