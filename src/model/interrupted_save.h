// The copy of a book kept while the book is written over in place (where its
// folder lets nothing be made or renamed in it): the old book as
// "uwagaki-<pid>-<n>-<book's name>.tmka" in the working folder, the path it
// belongs to in the ".dat" of the same name, locked for as long as the save
// runs. A copy still there when no one holds it was left by a save that was
// interrupted: the book may be old, new or torn, and the copy is the old one.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/book.h"
#include "model/book_file.h"
#include "model/folder_files.h"

namespace morivane {

struct InterruptedSave {
    std::string folder;
    std::string copyFile;  // names in the folder
    std::string pathFile;
    std::string bookPath;  // the book the copy was taken of

    std::string copyPath() const { return folder + "/" + copyFile; }
};

// A copy kept by a save that is running; removed once the book is verified.
class KeptCopy {
public:
    // Writes and syncs the old bytes and the book's path into the working
    // folder (created 0700 where missing), private to the user.
    static std::variant<KeptCopy, SystemFailure> keep(const std::string& workingFolder, const std::string& bookPath,
                                                      std::string_view oldBytes);
    const InterruptedSave& files() const { return files_; }
    // The save is done (or was undone): the copy goes.
    void remove();

private:
    InterruptedSave files_;
    OpenFolder folder_;
    FileDescriptor lock_;  // the copy itself, locked while the save runs
};

// Every copy in the working folder that no running save holds, oldest first
// by name; those whose book path cannot be read are left out.
std::vector<InterruptedSave> interruptedSaves(const std::string& workingFolder);

// The copy as a book with the path it was taken of (so saving it puts the
// old book back), or why it cannot be read.
std::variant<Book, BookFileError> readInterruptedSave(const InterruptedSave& save);

// Removes the copy and its path file (the copy was restored and saved).
bool removeInterruptedSave(const InterruptedSave& save);

// Renames the copy and its path file aside with the time
// ("uwagaki-mae-20250520-093000-帳簿.tmka"; a number after the time when that
// is taken): kept for the user, never offered again. False when a file
// stays under its name.
bool setInterruptedSaveAside(const InterruptedSave& save, const std::string& stamp);

}  // namespace morivane
