/*
 * Keeps a book's old bytes in a working folder during a save and finds them again if the save
 * never finished. KeptCopy::keep writes a pair of files, one with the book's path and one with its
 * bytes, and holds a lock on the copy until remove deletes both. interruptedSaves lists copies
 * that nobody has locked, and each result can be read as a book, deleted, or set aside under
 * another name. The two files are tied together by sharing a name up to the suffix.
 */
#include "model/interrupted_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>

#include "model/path_file.h"
#include "model/working_folder.h"

namespace morivane {
namespace {

constexpr std::string_view kPrefix = "uwagaki-";
constexpr std::string_view kCopySuffix = ".tmka";
constexpr std::string_view kPathSuffix = ".dat";

// The book's file name without its folder and ".tmka", cut so that the
// copy's whole name stays within a file name's limit.
std::string cutStem(const std::string& bookPath, std::size_t room) {
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole text is taken.
    std::string stem = bookPath.substr(bookPath.rfind('/') + 1);
    if (stem.ends_with(kCopySuffix)) stem.resize(stem.size() - kCopySuffix.size());
    if (stem.size() > room) {
        // stem[n] is the first byte to be dropped; while it is a continuation byte the cut moves
        // back. With two three-byte characters and room for 4, n goes from 4 to 3 and one whole
        // character stays.
        std::size_t n = room;
        // Never half a UTF-8 character.
        while (n > 0 && (static_cast<unsigned char>(stem[n]) & 0xC0) == 0x80) --n;
        stem.resize(n);
    }
    return stem;
}

bool exists(int folderFd, const std::string& name) {
    struct stat st {};
    // A link counts even if its target is missing, and so does a name that cannot be examined;
    // only ENOENT means free.
    return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// "<pid>-<n>-<stem>.tmka" after the prefix, where the stem may be anything.
bool isCopyName(std::string_view name) {
    const auto owner = ownerInName(name, kPrefix);
    if (!owner || !name.ends_with(kCopySuffix)) return false;
    std::string_view rest = owner->rest;
    // The shortest remainder is a dash, one digit and a dash. "uwagaki-1234-1-kaikei.tmka" leaves
    // "-1-kaikei.tmka" here.
    if (rest.size() < 3 || rest.front() != '-') return false;
    rest.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    return digits > 0 && digits < rest.size() && rest[digits] == '-';
}

}  // namespace

std::variant<KeptCopy, SystemFailure> KeptCopy::keep(const std::string& folderGiven, const std::string& bookPath,
                                                     std::string_view oldBytes) {
    // Settled once, so that creating the folder, opening it and the stored folder name all use the
    // same path.
    const std::string workingFolder = folderGiven.empty() ? "." : folderGiven;
    if (auto failure = createWorkingFolder(workingFolder)) return std::move(*failure);
    auto opened = openFolder(workingFolder);
    if (auto* f = std::get_if<SystemFailure>(&opened)) return std::move(*f);
    KeptCopy copy;
    copy.folder_ = std::move(std::get<OpenFolder>(opened));
    copy.files_.folder = workingFolder;
    copy.files_.bookPath = bookPath;

    // Unique in this process; a name left by a process of the same pid that
    // ended long ago is passed over, not replaced.
    static std::atomic<unsigned> counter{0};
    for (;;) {
        const std::string head = std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-";
        // The room depends on the head, which grows with the pid and the counter. With NAME_MAX at
        // 255, a 15-byte head such as "uwagaki-1234-1-" and the 5-byte suffix leave 235 bytes; the
        // path file's suffix is shorter and fits too.
        const std::string stem = cutStem(bookPath, NAME_MAX - head.size() - kCopySuffix.size());
        copy.files_.copyFile = head + stem + std::string(kCopySuffix);
        copy.files_.pathFile = head + stem + std::string(kPathSuffix);
        // Both names must be free, since replaceFileIn would rename over an existing file.
        if (!exists(copy.folder_.fd.get(), copy.files_.copyFile) && !exists(copy.folder_.fd.get(), copy.files_.pathFile))
            break;
    }
    // The path first: a copy is only ever found with it.
    if (auto f = replaceFileIn(copy.folder_, copy.files_.pathFile, pathFileText(bookPath), 0600)) return std::move(*f);
    // lock_ receives the copy's locked descriptor, which makes interruptedSaves pass over this
    // copy while the save runs. If writing fails, the path file is taken away again so that it
    // does not stay behind alone.
    if (auto f = replaceFileIn(copy.folder_, copy.files_.copyFile, oldBytes, 0600, &copy.lock_)) {
        ::unlinkat(copy.folder_.fd.get(), copy.files_.pathFile.c_str(), 0);
        return std::move(*f);
    }
    return copy;
}

void KeptCopy::remove() {
    if (!folder_.fd.open()) return;
    // The copy before its path: a copy is never left without one.
    ::unlinkat(folder_.fd.get(), files_.copyFile.c_str(), 0);
    ::unlinkat(folder_.fd.get(), files_.pathFile.c_str(), 0);
    ::fsync(folder_.fd.get());
    // Released last, so a listing made meanwhile does not take the copy for an interrupted one.
    lock_.close();
}

std::vector<InterruptedSave> interruptedSaves(const std::string& workingFolder) {
    std::vector<InterruptedSave> found;
    auto opened = openFolder(workingFolder);
    auto* folder = std::get_if<OpenFolder>(&opened);
    // A folder that cannot be opened gives the same empty list as one with no copies.
    if (!folder) return found;
    std::vector<std::string> names;
    {
        // Opened again for reading, because openFolder may have returned a descriptor that cannot
        // be listed. From fdopendir on, closedir closes it.
        const int listed = ::openat(folder->fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!dir) {
            if (listed >= 0) ::close(listed);
            return found;
        }
        while (const dirent* e = ::readdir(dir))
            if (isCopyName(e->d_name)) names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    // readdir gives no fixed order. The sort is by text, so counter 10 comes before counter 9 of
    // the same pid.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The shared lock lets several listings run side by side. It ends with this descriptor at
        // the close of each round, so the list describes the moment it was made.
        FileDescriptor copy = openOwnFile(folder->fd.get(), name);
        // A save still running holds its copy.
        if (!copy.open() || ::flock(copy.get(), LOCK_SH | LOCK_NB) != 0) continue;
        InterruptedSave save;
        save.folder = workingFolder;
        save.copyFile = name;
        save.pathFile = name.substr(0, name.size() - kCopySuffix.size()) + std::string(kPathSuffix);
        auto path = readPathFileIn(folder->fd.get(), save.pathFile);
        // Without a readable path the copy is left out of the list, but its file stays in the
        // folder.
        if (!path || path->empty()) continue;
        save.bookPath = std::move(*path);
        found.push_back(std::move(save));
    }
    return found;
}

std::variant<Book, BookFileError> readInterruptedSave(const InterruptedSave& save) {
    auto read = readBookFile(save.copyPath());
    // The book is read from the copy but carries the original's path, so it stands for the user's
    // file and not for the one in the working folder.
    if (Book* book = std::get_if<Book>(&read)) book->path = save.bookPath;
    return read;
}

bool removeInterruptedSave(const InterruptedSave& save) {
    auto opened = openFolder(save.folder);
    auto* folder = std::get_if<OpenFolder>(&opened);
    if (!folder) return false;
    // A copy that is already gone counts as removed. The result speaks for the copy alone; the
    // path file is deleted without a check.
    const bool copyGone = ::unlinkat(folder->fd.get(), save.copyFile.c_str(), 0) == 0 || errno == ENOENT;
    ::unlinkat(folder->fd.get(), save.pathFile.c_str(), 0);
    return copyGone;
}

bool setInterruptedSaveAside(const InterruptedSave& save, const std::string& stamp) {
    auto opened = openFolder(save.folder);
    auto* folder = std::get_if<OpenFolder>(&opened);
    if (!folder) return false;
    const int fd = folder->fd.get();
    // What follows "uwagaki-<pid>-<n>-": the book's name.
    std::string_view rest = std::string_view(save.copyFile).substr(kPrefix.size());
    // Each round drops the text up to and including a dash: "1234-1-kaikei.tmka" becomes
    // "1-kaikei.tmka", then "kaikei.tmka". If no dash is found, npos + 1 is 0 and nothing is
    // dropped.
    for (int dash = 0; dash < 2 && !rest.empty(); ++dash) rest.remove_prefix(std::min(rest.size(), rest.find('-') + 1));
    const std::string stem(rest.substr(0, rest.size() - std::min(rest.size(), kCopySuffix.size())));
    for (int n = 1; n < 1000; ++n) {
        // The first try has no number and the next ones add "-2", "-3" and so on after the stamp.
        // "mae-" stands where a pid would, so isCopyName rejects the new name and interruptedSaves
        // no longer lists it.
        const std::string head = std::string(kPrefix) + "mae-" + stamp + (n == 1 ? "" : "-" + std::to_string(n)) + "-";
        // Within a name's limit, as the copy's own name is.
        const std::string to = head + cutStem(stem, NAME_MAX - head.size() - kCopySuffix.size());
        // renameat would replace an existing file, so a number is used only when both names are
        // free.
        if (exists(fd, to + std::string(kCopySuffix)) || exists(fd, to + std::string(kPathSuffix))) continue;
        // The copy moves first; if that fails, neither file has been renamed.
        if (::renameat(fd, save.copyFile.c_str(), fd, (to + std::string(kCopySuffix)).c_str()) != 0) return false;
        ::renameat(fd, save.pathFile.c_str(), fd, (to + std::string(kPathSuffix)).c_str());
        return true;
    }
    // All 999 numbers for this stamp were taken, and the pair keeps its old names.
    return false;
}

}  // namespace morivane
