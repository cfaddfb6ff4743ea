// The recovery copy's files: while a book has unsaved changes, a complete
// book file of it ("fukugen-<pid>.tmka") and the path it belongs to
// ("fukugen-<pid>.dat") in the working folder. Each running instance keeps
// its own pair under an advisory lock on "fukugen-<pid>.lock", so two
// instances in one folder never share a copy, and a copy whose owner no
// longer runs can be told from one still in use.
//
// Every file is written as a new file renamed over its name: a symbolic
// link planted under one of these names is replaced, never followed, and
// nothing is written outside the working folder. A copy gets the book's own
// permissions (0600 for a book that has no file yet).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/book.h"
#include "model/book_file.h"
#include "model/folder_files.h"

namespace morivane {

inline constexpr const char* kRecoveryPrefix = "fukugen";

// One copy's files, by name in its folder.
struct RecoveryCopyFiles {
    std::string folder;
    std::string bookFile;  // "fukugen-1234.tmka"
    std::string pathFile;  // "fukugen-1234.dat"
    std::string lockFile;  // "fukugen-1234.lock"; empty for the one copy of older versions
    pid_t owner = 0;       // 0 for that one copy

    std::string copyPath() const { return folder + "/" + bookFile; }
};

// This instance's copy. Nothing in the folder is touched before the first write.
class RecoveryFiles {
public:
    explicit RecoveryFiles(std::string folder);
    ~RecoveryFiles();
    RecoveryFiles(const RecoveryFiles&) = delete;
    RecoveryFiles& operator=(const RecoveryFiles&) = delete;

    // Writes the book and its path; nullopt when both are written, else why
    // not ("…（No space left on device）").
    std::optional<std::string> write(const Book& book);
    // Removes this instance's copy (saved, or given up); the lock stays
    // until the instance ends.
    void remove();
    // Makes another instance's orphaned copy this instance's own (it was
    // restored here); false when it is gone or another instance took it.
    bool adopt(const RecoveryCopyFiles& orphan);
    // Whether this instance has a copy in the folder.
    bool holdsCopy() const { return holdsCopy_; }
    // This instance's names; empty names until the first write or adopt.
    const RecoveryCopyFiles& files() const { return files_; }

private:
    std::optional<std::string> claim();

    RecoveryCopyFiles files_;
    OpenFolder folder_;
    FileDescriptor lock_;
    bool holdsCopy_ = false;
};

// Whether a file name is a recovery copy's book file, the one of older
// versions or one an instance claims; a copy set aside with its time is not.
bool isRecoveryCopyName(std::string_view fileName);

// Every copy in the folder whose owner no longer runs (its lock is free),
// never one still held; this instance's own is not listed.
std::vector<RecoveryCopyFiles> orphanedRecoveryCopies(const std::string& folder);

// The copy, with the path it belongs to; a copy without its path file, or
// whose path file was written for another copy, is a book never saved.
std::variant<Book, BookFileError> readRecoveryCopy(const RecoveryCopyFiles& copy);

// Renames the copy aside with the time ("fukugen-1234-20250520-093000.tmka",
// a number after it when that name is taken): kept, but never offered
// again. False when a file stays under its name.
bool setRecoveryCopyAside(const RecoveryCopyFiles& copy, const std::string& stamp);

// Removes the copy's files.
bool removeRecoveryCopy(const RecoveryCopyFiles& copy);

}  // namespace morivane
