/*
 * Keeps a running instance's recovery copy in the working folder, and finds, reads, sets aside or
 * removes copies that other instances left. An instance claims names built from its process id and
 * holds an flock on the lock file beside them; a copy whose lock is free, or that has no lock
 * file, counts as left behind. write and adopt both claim first, so they work on names already
 * held. Files in the folder are reached through its open descriptor.
 */
#include "model/recovery_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/path_file.h"
#include "model/working_folder.h"

namespace morivane {
namespace {

const std::string kPrefix = std::string(kRecoveryPrefix) + "-";
constexpr std::string_view kBookSuffix = ".tmka";
constexpr std::string_view kPathSuffix = ".dat";
constexpr std::string_view kLockSuffix = ".lock";

// An error other than ENOENT counts as present, so a name that cannot be examined is not taken for
// a free one. A link counts by itself, even when its target is missing.
bool present(int folderFd, const std::string& name) {
    struct stat st {};
    return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// "fukugen-<pid>" or "fukugen-<pid>_<n>" with the suffix: the names an
// instance claims. Names set aside carry a time and are no copy in use.
std::optional<pid_t> ownerOf(std::string_view name, std::string_view suffix) {
    if (!name.ends_with(suffix)) return std::nullopt;
    const auto named = ownerInName(name.substr(0, name.size() - suffix.size()), kPrefix);
    if (!named) return std::nullopt;
    std::string_view rest = named->rest;
    if (!rest.empty()) {
        // After the pid, nothing or "_2" passes; a bare "_" does not, nor does a rest beginning
        // with "-", which is what setRecoveryCopyAside appends.
        if (rest.size() < 2 || rest.front() != '_') return std::nullopt;
        for (const char ch : rest.substr(1))
            if (ch < '0' || ch > '9') return std::nullopt;
    }
    return named->pid;
}

RecoveryCopyFiles filesOf(const std::string& folder, const std::string& base, pid_t owner) {
    return RecoveryCopyFiles{folder, base + std::string(kBookSuffix), base + std::string(kPathSuffix),
                             base + std::string(kLockSuffix), owner};
}

// The copy of the versions that kept one for every instance.
RecoveryCopyFiles sharedCopy(const std::string& folder) {
    // The empty lock name makes takeFreeLock report a missing lock, so ownerGone treats this copy
    // as free.
    return RecoveryCopyFiles{folder, std::string(kRecoveryPrefix) + ".tmka", std::string(kRecoveryPrefix) + ".dat",
                             "", 0};
}

std::vector<std::string> namesIn(int folderFd) {
    std::vector<std::string> names;
    // The folder is opened anew because fdopendir takes the descriptor over and closedir closes
    // it; folderFd stays the caller's. When fdopendir fails, the new descriptor is still ours to
    // close.
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0) ::close(listed);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
    ::closedir(dir);
    // orphanedRecoveryCopies searches this list by halves and returns its finds in the same order.
    // It is text order: a pid of 1000 comes before 999.
    std::sort(names.begin(), names.end());
    return names;
}

// The lock of a copy, taken when no one holds it; an invalid descriptor
// when someone does. `missing` tells a lock file that is not there.
FileDescriptor takeFreeLock(int folderFd, const std::string& lockFile, bool& missing) {
    missing = false;
    if (lockFile.empty()) {
        missing = true;
        return FileDescriptor();
    }
    FileDescriptor lock = openOwnFile(folderFd, lockFile);
    if (!lock.open()) {
        // A lock file that is there but cannot be opened leaves `missing` false, so its copy is
        // treated as held.
        missing = !present(folderFd, lockFile);
        return FileDescriptor();
    }
    // Does not wait for a holder. An flock belongs to the opened file, not to the process, so an
    // instance that opens its own lock file a second time finds it held too; its own copy is
    // therefore never an orphan to it.
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return FileDescriptor();
    return lock;
}

// Whether the copy's owner no longer holds it (or it never had a lock).
bool ownerGone(int folderFd, const RecoveryCopyFiles& copy, FileDescriptor* keep = nullptr) {
    // With `keep` the caller goes on holding the lock while it works on the copy. Without it the
    // lock is let go on return, and the answer holds only for that moment. A missing lock file
    // gives true and leaves `keep` without an open descriptor.
    bool missing = false;
    FileDescriptor lock = takeFreeLock(folderFd, copy.lockFile, missing);
    if (!lock.open() && !missing) return false;
    if (keep) *keep = std::move(lock);
    return true;
}

// Fails with EEXIST in errno when `to` is taken; the callers tell that from other failures, so the
// fallback below sets the same value by hand.
bool renameNoReplace(int folderFd, const std::string& from, const std::string& to) {
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without it: the check and the rename are not one step.
    if (present(folderFd, to)) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0;
}

// For callers that need no reason for a failure: the SystemFailure is dropped.
std::optional<OpenFolder> open(const std::string& folder) {
    auto opened = openFolder(folder);
    if (auto* f = std::get_if<OpenFolder>(&opened)) return std::move(*f);
    return std::nullopt;
}

}  // namespace

// An empty folder becomes "." because paths are put together as folder + "/" + name, which would
// otherwise start at the root.
RecoveryFiles::RecoveryFiles(std::string folder) { files_.folder = folder.empty() ? "." : std::move(folder); }

RecoveryFiles::~RecoveryFiles() {
    // The copy outlives the instance (the next start offers it); the lock does not.
    if (lock_.open()) ::unlinkat(folder_.fd.get(), files_.lockFile.c_str(), 0);
}

// Takes a name for this instance once; with lock_ open, later calls return at once. nullopt means
// success, a text says what failed.
std::optional<std::string> RecoveryFiles::claim() {
    if (lock_.open()) return std::nullopt;
    if (auto f = createWorkingFolder(files_.folder)) return f->text();
    auto opened = openFolder(files_.folder);
    if (auto* f = std::get_if<SystemFailure>(&opened)) return f->text();
    folder_ = std::move(std::get<OpenFolder>(opened));
    const pid_t pid = ::getpid();
    // A copy an ended process of the same pid left (after a restart) is
    // passed over, never written over.
    for (int n = 1; n < 1000; ++n) {
        // Process 4711 tries the base name ending in "-4711", then "-4711_2", "-4711_3" and so on
        // up to "_999".
        const std::string base = kPrefix + std::to_string(pid) + (n == 1 ? "" : "_" + std::to_string(n));
        RecoveryCopyFiles mine = filesOf(files_.folder, base, pid);
        if (present(folder_.fd.get(), mine.bookFile) || present(folder_.fd.get(), mine.pathFile)) continue;
        // O_EXCL lets only one process create a given lock file, which is what makes the name
        // ours; a lock file already there sends the loop to the next number.
        FileDescriptor lock(::openat(folder_.fd.get(), mine.lockFile.c_str(),
                                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!lock.open()) {
            if (errno == EEXIST) continue;
            return SystemFailure{files_.folder + "/" + mine.lockFile + " を作れませんでした", errno}.text();
        }
        if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
            // Saved before unlinkat, which may change errno.
            const int err = errno;
            ::unlinkat(folder_.fd.get(), mine.lockFile.c_str(), 0);
            return SystemFailure{files_.folder + "/" + mine.lockFile + " をロックできませんでした", err}.text();
        }
        // lock_ and files_ are set together and only on success, so a claim that failed can be
        // tried again.
        lock_ = std::move(lock);
        files_ = std::move(mine);
        return std::nullopt;
    }
    return files_.folder + " に復元用のコピーの名前を取れませんでした。";
}

// The book is encoded before either copy file is touched, so one that cannot be encoded leaves an
// earlier copy as it was. Returns nullopt on success, as claim does.
std::optional<std::string> RecoveryFiles::write(const Book& book) {
    if (auto failed = claim()) return failed;
    auto encoded = bookFileBytes(book);
    if (auto* e = std::get_if<BookFileError>(&encoded)) return e->message;
    mode_t mode = 0600;
    struct stat st {};
    // The copy is given the read and write bits of the book's file, and the owner's in any case:
    // 0640 stays 0640, 0444 becomes 0644. A book without a file gets 0600.
    if (!book.path.empty() && ::stat(book.path.c_str(), &st) == 0) mode = (st.st_mode & 0666) | 0600;
    // The path first, tied to the copy it names: a kill between the two leaves
    // a path that is not the copy's, and a copy without its path opens as a
    // book never saved rather than one to be saved over another book.
    const std::string& bytes = std::get<std::string>(encoded);
    if (auto f = replaceFileIn(folder_, files_.pathFile, pathFileText(book.path, bytes), mode)) return f->text();
    if (auto f = replaceFileIn(folder_, files_.bookFile, bytes, mode)) return f->text();
    holdsCopy_ = true;
    return std::nullopt;
}

// The lock and with it the names are kept, so the next write uses the same files. Without a claim
// there is nothing of ours to remove.
void RecoveryFiles::remove() {
    if (!lock_.open()) return;
    ::unlinkat(folder_.fd.get(), files_.bookFile.c_str(), 0);
    ::unlinkat(folder_.fd.get(), files_.pathFile.c_str(), 0);
    holdsCopy_ = false;
}

// Moves an orphan to the names this instance has claimed, so later writes replace it in place.
// claim() returns a text on failure, hence false when it has a value.
bool RecoveryFiles::adopt(const RecoveryCopyFiles& orphan) {
    if (claim()) return false;
    const int fd = folder_.fd.get();
    FileDescriptor theirs;
    // `theirs` stays locked until the return, so that another instance cannot take over the same
    // copy during the renames.
    if (!ownerGone(fd, orphan, &theirs)) return false;
    if (!renameNoReplace(fd, orphan.bookFile, files_.bookFile)) {
        // Ours from an earlier write is replaced: the adopted copy is newer work.
        if (errno != EEXIST || ::renameat(fd, orphan.bookFile.c_str(), fd, files_.bookFile.c_str()) != 0) return false;
    }
    // When the orphan's path file cannot be moved, one of ours from an earlier write must not stay
    // beside the adopted book.
    if (::renameat(fd, orphan.pathFile.c_str(), fd, files_.pathFile.c_str()) != 0)
        ::unlinkat(fd, files_.pathFile.c_str(), 0);  // a copy without its path: a book never saved
    if (!orphan.lockFile.empty() && theirs.open()) ::unlinkat(fd, orphan.lockFile.c_str(), 0);
    holdsCopy_ = true;
    return true;
}

// Goes once through the sorted names, collecting copies no one holds and clearing away free locks
// that have no book beside them. A folder that cannot be opened gives an empty list.
std::vector<RecoveryCopyFiles> orphanedRecoveryCopies(const std::string& folderPath) {
    std::vector<RecoveryCopyFiles> found;
    const auto folder = open(folderPath);
    if (!folder) return found;
    const int fd = folder->fd.get();
    const std::vector<std::string> names = namesIn(fd);
    const auto listed = [&](const std::string& name) { return std::binary_search(names.begin(), names.end(), name); };
    for (const std::string& name : names) {
        RecoveryCopyFiles copy;
        // Tested by itself because this name has no pid, so ownerOf would not accept it.
        if (name == sharedCopy(folderPath).bookFile) {
            copy = sharedCopy(folderPath);
        } else if (const auto owner = ownerOf(name, kBookSuffix)) {
            copy = filesOf(folderPath, name.substr(0, name.size() - kBookSuffix.size()), *owner);
        } else if (const auto lockOwner = ownerOf(name, kLockSuffix)) {
            // A lock left by an instance that ended without a copy.
            const std::string base = name.substr(0, name.size() - kLockSuffix.size());
            const RecoveryCopyFiles left = filesOf(folderPath, base, *lockOwner);
            FileDescriptor lock;
            // An instance that has claimed its name but written nothing yet also has a lock
            // without a book; it holds that lock, so ownerGone keeps the file from being removed.
            if (!listed(left.bookFile) && ownerGone(fd, left, &lock) && lock.open())
                ::unlinkat(fd, left.lockFile.c_str(), 0);
            continue;
        } else {
            continue;
        }
        // The lock taken for this test is released at once, so an entry is only a candidate; adopt
        // tests it again before moving anything.
        if (!openOwnFile(fd, copy.bookFile).open() || !ownerGone(fd, copy)) continue;
        found.push_back(std::move(copy));
    }
    return found;
}

std::variant<Book, BookFileError> readRecoveryCopy(const RecoveryCopyFiles& copy) {
    const auto unreadable = [&](int err) {
        return BookFileError{BookFileError::Kind::Unreadable, "ファイルを開けませんでした。",
                             SystemFailure{copy.copyPath() + " を読めませんでした", err}.text()};
    };
    const auto folder = open(copy.folder);
    if (!folder) return unreadable(errno);
    FileDescriptor fd = openOwnFile(folder->fd.get(), copy.bookFile);
    struct stat st {};
    if (!fd.open() || ::fstat(fd.get(), &st) != 0) return unreadable(errno != 0 ? errno : ENOENT);
    std::string bytes;
    try {
        // The size comes from the file, so the allocation may fail; the exception is turned into
        // the same kind of error as a failed read.
        bytes.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::exception&) {
        return unreadable(ENOMEM);
    }
    if (!readAt(fd.get(), bytes.data(), bytes.size(), 0)) return unreadable(errno != 0 ? errno : EIO);
    auto read = readBookBytes(bytes);
    // The path is checked against the very bytes the book was read from. When it is missing or
    // tied to other bytes, the book gets an empty path, as one never saved.
    if (Book* book = std::get_if<Book>(&read))
        book->path = readPathFileIn(folder->fd.get(), copy.pathFile, bytes).value_or("");
    return read;
}

bool setRecoveryCopyAside(const RecoveryCopyFiles& copy, const std::string& stamp) {
    const auto folder = open(copy.folder);
    if (!folder) return false;
    const int fd = folder->fd.get();
    // Stays true only while each file found is renamed; one that is not there is passed over and
    // is no failure.
    bool moved = true;
    for (const std::string& name : {copy.bookFile, copy.pathFile}) {
        if (!present(fd, name)) continue;
        const auto dot = name.rfind('.');
        const std::string stem = name.substr(0, dot), suffix = name.substr(dot);
        bool done = false;
        // Two in the same second: the later gets a number, nothing is replaced.
        for (int n = 1; !done && n < 1000; ++n) {
            // With the stamp 20250520-093000, a stem ending in "-4711" gets "-20250520-093000"
            // before the suffix, and "-20250520-093000-2" when that is taken. ownerOf refuses such
            // names, so the copy is not listed as an orphan again.
            const std::string to = stem + "-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + suffix;
            done = renameNoReplace(fd, name, to);
            // Only a taken name is worth another number; other errors would come back each time.
            if (!done && errno != EEXIST) break;
        }
        moved = done && moved;
    }
    FileDescriptor lock;
    // The lock file goes only when its lock can be taken, so one that is held stays in place.
    if (!copy.lockFile.empty() && ownerGone(fd, copy, &lock) && lock.open()) ::unlinkat(fd, copy.lockFile.c_str(), 0);
    return moved;
}

bool removeRecoveryCopy(const RecoveryCopyFiles& copy) {
    const auto folder = open(copy.folder);
    if (!folder) return false;
    const int fd = folder->fd.get();
    // A book file already absent counts as removed. The result speaks for the book alone; the path
    // file's removal is not reported.
    const bool gone = ::unlinkat(fd, copy.bookFile.c_str(), 0) == 0 || errno == ENOENT;
    ::unlinkat(fd, copy.pathFile.c_str(), 0);
    FileDescriptor lock;
    if (!copy.lockFile.empty() && ownerGone(fd, copy, &lock) && lock.open()) ::unlinkat(fd, copy.lockFile.c_str(), 0);
    return gone;
}

// True for the shared copy and for names an instance claims, such as one ending in "-4711_2.tmka";
// path files, lock files and copies set aside give false. It goes by the name only and does not
// look at the folder.
bool isRecoveryCopyName(std::string_view fileName) {
    return fileName == std::string(kRecoveryPrefix) + std::string(kBookSuffix) || ownerOf(fileName, kBookSuffix).has_value();
}

}  // namespace morivane
