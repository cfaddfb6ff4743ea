// Reading and writing ".tmka" book files: 252-byte records in code page 932.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "model/book.h"

namespace morivane {

inline constexpr std::size_t kRecordLength = 252;
inline constexpr std::size_t kMaxSavedAccounts = 990;

struct BookFileError {
    enum class Kind {
        NotFound,         // no file at the path
        Unreadable,       // cannot be opened or read, or its contents do not hold a book (also
                          // more than 990 accounts, or more rows than memory holds)
        TooManyAccounts,  // more than 990 accounts: refused before anything is written
        Unencodable,      // a text that code page 932 cannot hold: nothing written
        WriteFailed,      // the target could not be written; the old file is untouched
    };
    Kind kind;
    std::string message;  // Japanese, for the user: the fixed text of the failure
    std::string detail;   // what exactly went wrong, for a second line; may be empty
};

// Reads a complete new book; the caller swaps it in only on success. The
// returned book's path is the path read.
std::variant<Book, BookFileError> readBookFile(const std::string& path);

// The same reader over a file's bytes already in memory.
std::variant<Book, BookFileError> readBookBytes(std::string_view bytes);

// What a book file cut short (an interrupted copy, a full disk) still holds:
// the accounts and entries whose records are there in full, of those its
// header counts. The book has no path, so it cannot be saved over the file.
struct TruncatedBook {
    Book book;
    std::uint64_t countedAccounts = 0;
    std::uint64_t countedEntries = 0;
};

// nullopt unless the file is a book cut short: a whole header whose counts
// convert (at most 990 accounts), and fewer records than they name.
std::optional<TruncatedBook> readTruncatedBookFile(const std::string& path);

// The complete file the writer would write; fails on more than 990 accounts
// or a text that code page 932 cannot hold.
std::variant<std::string, BookFileError> bookFileBytes(const Book& book);

// Writes the whole book to a new file beside the target and renames it into
// place, so a failure leaves the earlier file as it was; the temporary file
// has a short name of its own (see folder_files.h). Where the folder refuses
// the file beside it or the rename but the book itself may be written, the
// book is written over in place: its new length reserved first, the old
// book kept in the working folder until the new one is read back whole (see
// interrupted_save.h). Failures say what the system reported.
std::optional<BookFileError> writeBookFile(const Book& book, const std::string& path,
                                           const std::string& workingFolder);
// The same with the program's working folder (programWorkingFolder()).
std::optional<BookFileError> writeBookFile(const Book& book, const std::string& path);

}  // namespace morivane
