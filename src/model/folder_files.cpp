/*
 * Creates, cleans up and swaps in files inside a folder held open by descriptor. replaceFileIn
 * writes to a file from createTemporaryFile and renames it over the target, so the old file keeps
 * its name until the new one is complete. createTemporaryFile first clears out leftovers, which
 * are recognised by the pid in their name and by a lock nobody holds. The lock taken at creation
 * lives as long as the descriptor, so a writer has to keep that descriptor open while it works.
 */
#include "model/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

namespace morivane {
namespace {

constexpr std::string_view kTemporaryPrefix = ".morivane-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kRandomLetters = 6;

bool isTemporaryName(std::string_view name, pid_t& owner) {
    const auto named = ownerInName(name, kTemporaryPrefix);
    if (!named) return false;
    std::string_view rest = named->rest;
    // What follows the pid must be 11 bytes long, a dash, six characters and ".tmp", as in
    // "-aB3xY9.tmp". The six characters themselves are not examined.
    if (rest.size() != 1 + kRandomLetters + kTemporarySuffix.size() || rest.front() != '-' ||
        !rest.ends_with(kTemporarySuffix))
        return false;
    owner = named->pid;
    return true;
}

}  // namespace

std::string SystemFailure::text() const { return what + "（" + std::strerror(error) + "）"; }

std::variant<OpenFolder, SystemFailure> openFolder(const std::string& path) {
    // An empty path means the current folder.
    const char* name = path.empty() ? "." : path.c_str();
    FileDescriptor fd(::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder that may be written but not listed is still written by name.
    if (!fd.open() && errno == EACCES) fd = FileDescriptor(::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.open()) return SystemFailure{path + " を開けませんでした", errno};
    return OpenFolder{std::move(fd), path};
}

// Signal 0 delivers nothing and only tests for the process. Pids of 0 and below are excluded
// because kill would take them as process groups.
bool processEnded(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

std::optional<NamedOwner> ownerInName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view rest = name.substr(prefix.size());
    std::size_t digits = 0;
    long long pid = 0;
    // Ten digits are enough for the largest pid accepted, 2147483647, and the cap keeps the sum
    // far from overflowing.
    while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
        pid = pid * 10 + (rest[digits++] - '0');
    // Refusing a leading zero leaves one spelling for each pid.
    if (digits == 0 || rest[0] == '0' || pid > 0x7fffffff) return std::nullopt;
    return NamedOwner{static_cast<pid_t>(pid), rest.substr(digits)};
}

FileDescriptor openOwnFile(int folderFd, const std::string& name) {
    // O_NONBLOCK keeps the open from waiting on a FIFO of that name. Type and owner are then read
    // from the descriptor, so they describe the very file that was opened.
    FileDescriptor fd(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.open() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return FileDescriptor();
    return fd;
}

void removeAbandonedTemporaryFiles(int folderFd) {
    // Opened anew because folderFd may be an O_PATH descriptor, which cannot be listed. If this
    // open fails, the cleanup is skipped and the caller carries on.
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) return;
    DIR* dir = ::fdopendir(listed);
    if (!dir) {
        ::close(listed);
        return;
    }
    // Names are gathered first and removed after the listing is closed, so the folder does not
    // change under readdir through this function.
    std::vector<std::string> abandoned;
    while (const dirent* e = ::readdir(dir)) {
        pid_t owner = 0;
        if (isTemporaryName(e->d_name, owner) && owner != ::getpid() && processEnded(owner))
            abandoned.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : abandoned) {
        // The lock says no one writes it any more, whatever the pid says
        // (a process of another pid namespace sharing the folder).
        FileDescriptor fd = openOwnFile(folderFd, name);
        if (fd.open() && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(folderFd, name.c_str(), 0);
    }
}

std::variant<TemporaryFile, SystemFailure> createTemporaryFile(const OpenFolder& folder, mode_t mode) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    removeAbandonedTemporaryFiles(folder.fd.get());
    std::random_device random;
    const std::string prefix = std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-";
    // Starts as EEXIST so that the first attempt runs. Afterwards only a name already taken leads
    // to another try; a different error ends the loop and is reported.
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        std::string name = prefix;
        // The -1 leaves out the terminating NUL, giving 62 characters to choose from.
        for (std::size_t i = 0; i < kRandomLetters; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        name += kTemporarySuffix;
        FileDescriptor fd(
            ::openat(folder.fd.get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.open()) {
            // New and ours: no one holds it, unless a cleaner just looked (and lets go).
            ::flock(fd.get(), LOCK_EX | LOCK_NB);
            return TemporaryFile{std::move(fd), std::move(name)};
        }
        err = errno;
    }
    return SystemFailure{folder.path + " に一時ファイルを作れませんでした", err};
}

std::optional<SystemFailure> replaceFileIn(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                                           mode_t mode, FileDescriptor* keepLocked) {
    // Created with 0600 and given its final mode by fchmod, which the umask does not affect.
    auto created = createTemporaryFile(folder, 0600);
    if (auto* f = std::get_if<SystemFailure>(&created)) return std::move(*f);
    TemporaryFile temp = std::move(std::get<TemporaryFile>(created));
    const auto abandon = [&](std::string what) {
        // Saved first, because close and unlinkat may overwrite errno.
        const int err = errno;
        temp.fd.close();
        ::unlinkat(folder.fd.get(), temp.name.c_str(), 0);
        return SystemFailure{std::move(what), err};
    };
    const std::string shown = folder.path + "/" + name;
    if (::fchmod(temp.fd.get(), mode) != 0) return abandon(shown + " の属性を設定できませんでした");
    if (!writeAt(temp.fd.get(), bytes, 0)) return abandon(shown + " を書けませんでした");
    // The data must reach the disk before the rename; otherwise a crash could leave the name on a
    // file with missing contents.
    if (::fsync(temp.fd.get()) != 0) return abandon(shown + " をディスクに書き出せませんでした");
    if (::renameat(folder.fd.get(), temp.name.c_str(), folder.fd.get(), name.c_str()) != 0)
        return abandon(shown + " を置き換えられませんでした");
    ::fsync(folder.fd.get());
    // The lock belongs to the open file and not to its name, so it survives the rename and passes
    // to the caller with the descriptor.
    if (keepLocked) {
        *keepLocked = std::move(temp.fd);
    } else if (temp.fd.close() != 0) {
        // This comes after the rename, so the name already refers to the new file when this
        // failure is returned.
        return SystemFailure{shown + " を閉じられませんでした", errno};
    }
    return std::nullopt;
}

}  // namespace morivane
