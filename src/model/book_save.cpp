// Saving a book file so that no failure or kill can destroy it: a new file
// beside the book renamed over it, or, where the folder refuses that, the
// book written over in place behind a reserved length and a kept copy.
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "model/book_file.h"
#include "model/file_descriptor.h"
#include "model/folder_files.h"
#include "model/interrupted_save.h"
#include "model/working_folder.h"

namespace morivane {
namespace {

constexpr const char* kWriteFailedMessage = "保存に失敗しました。";

BookFileError writeFailed(std::string detail) {
    return BookFileError{BookFileError::Kind::WriteFailed, kWriteFailedMessage, std::move(detail)};
}

std::string reason(const std::string& what, int err) { return what + "（" + std::strerror(err) + "）"; }

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Whether a refusal of the folder (not of the book) stopped the temporary file
// or the rename: a shared folder with the sticky bit, one the user may not write.
bool folderRefused(int err) { return err == EACCES || err == EPERM; }

bool holds(int fd, std::string_view bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != bytes.size()) return false;
    std::string back(bytes.size(), '\0');
    return readAt(fd, back.data(), back.size(), 0) && back == bytes;
}

// The bytes over the file from its start, the file cut to their length,
// synced and read back; errno and the step on a failure.
std::optional<std::string> overwrite(int fd, std::string_view bytes, const std::string& target) {
    if (!writeAt(fd, bytes, 0)) return reason(target + " に書き込めませんでした", errno);
    // An older, longer book leaves nothing behind, as a replaced file would not.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return reason(target + " の長さを合わせられませんでした", errno);
    if (::fsync(fd) != 0) return reason(target + " をディスクに書き出せませんでした", errno);
    if (!holds(fd, bytes)) return target + " を読み戻すと、書いた内容と違っていました";
    return std::nullopt;
}

// Reserves room for the file's new length; 0 or the error. Where the file
// system can, the file keeps its length (and so its bytes) until written.
int reserve(int fd, std::size_t length) {
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) == 0) return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    return ::posix_fallocate(fd, 0, static_cast<off_t>(length));
}

// Writes the book over the file itself, for a folder that lets nothing be
// made or renamed in it; the file keeps its owner and links. Nothing is
// written before the new length is reserved and the old book is kept in
// the working folder; a failure puts the old book back where it can.
std::optional<BookFileError> writeInPlace(const std::string& target, std::string_view bytes,
                                          const std::string& workingFolder) {
    FileDescriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (!fd.open()) return writeFailed(reason(target + " に書き込めません", errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return writeFailed(reason(target + " を調べられませんでした", errno));
    const off_t oldLength = st.st_size;
    std::string old(static_cast<std::size_t>(oldLength), '\0');
    if (!readAt(fd.get(), old.data(), old.size(), 0))
        return writeFailed(reason(target + " の今の内容を読めませんでした", errno != 0 ? errno : EIO));
    const auto untouched = [&](std::string detail) {
        // A reservation may have lengthened the file; readers go by the counts,
        // but the file is given back its own length all the same.
        if (::fstat(fd.get(), &st) == 0 && st.st_size != oldLength) (void)::ftruncate(fd.get(), oldLength);
        return writeFailed(std::move(detail) + "帳簿は書き換えていません。");
    };

    if (const int err = reserve(fd.get(), bytes.size()); err != 0)
        return untouched(reason(target + " に " + std::to_string(bytes.size()) + " バイトの場所を取れませんでした", err) +
                         "。");
    // The copy names its book wherever it is found from.
    std::string absolute = target;
    if (char* resolved = ::realpath(target.c_str(), nullptr)) {
        absolute = resolved;
        std::free(resolved);
    }
    auto kept = KeptCopy::keep(workingFolder, absolute, old);
    if (auto* f = std::get_if<SystemFailure>(&kept))
        return untouched("書き換える前の帳簿の控えを作業フォルダに書けませんでした：" + f->text() + "。");
    KeptCopy& copy = std::get<KeptCopy>(kept);

    const auto failure = overwrite(fd.get(), bytes, target);
    if (!failure) {
        copy.remove();
        return std::nullopt;
    }
    if (!overwrite(fd.get(), old, target)) {
        copy.remove();
        return writeFailed(*failure + "。帳簿は保存する前のままです。");
    }
    return writeFailed(*failure + "。保存する前の帳簿は " + copy.files().copyPath() + " に残してあります。");
}

}  // namespace

std::optional<BookFileError> writeBookFile(const Book& book, const std::string& path) {
    return writeBookFile(book, path, programWorkingFolder());
}

std::optional<BookFileError> writeBookFile(const Book& book, const std::string& path,
                                           const std::string& workingFolder) {
    auto encoded = bookFileBytes(book);
    if (auto* e = std::get_if<BookFileError>(&encoded)) return std::move(*e);
    const std::string& bytes = std::get<std::string>(encoded);
    if (path.empty() || path.back() == '/') return writeFailed("ファイル名がありません。");

    // A link to a book stays a link: the new file replaces the book it points to.
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return writeFailed(target + " は通常のファイルではありません。");
    // A book the user may not write stays as it is, as with writing in place.
    if (exists && ::access(target.c_str(), W_OK) != 0) return writeFailed(reason(target + " に書き込めません", errno));

    auto opened = openFolder(folderOf(target));
    if (auto* f = std::get_if<SystemFailure>(&opened)) return writeFailed(f->text());
    const OpenFolder& folder = std::get<OpenFolder>(opened);
    auto created = createTemporaryFile(folder, 0666);
    if (auto* f = std::get_if<SystemFailure>(&created)) {
        if (exists && folderRefused(f->error)) return writeInPlace(target, bytes, workingFolder);
        return writeFailed(f->text());
    }
    TemporaryFile temp = std::move(std::get<TemporaryFile>(created));

    // From here on every failure removes the temporary file.
    const auto abandon = [&](const std::string& what) {
        const int err = errno;
        temp.fd.close();
        ::unlinkat(folder.fd.get(), temp.name.c_str(), 0);
        return writeFailed(reason(what, err));
    };
    const std::string shown = folder.path + "/" + temp.name;
    // The new file was created with the permissions a new file gets; a
    // replaced book keeps its own.
    if (exists && ::fchmod(temp.fd.get(), st.st_mode & 07777) != 0) return abandon(shown + " の属性を設定できませんでした");
    if (!writeAt(temp.fd.get(), bytes, 0)) return abandon(shown + " に書き込めませんでした");
    if (::fsync(temp.fd.get()) != 0) return abandon(shown + " をディスクに書き出せませんでした");
    // Still locked while renamed: no other save takes it for abandoned.
    if (::renameat(folder.fd.get(), temp.name.c_str(), folder.fd.get(), nameOf(target).c_str()) != 0) {
        if (exists && folderRefused(errno)) {
            temp.fd.close();
            ::unlinkat(folder.fd.get(), temp.name.c_str(), 0);
            return writeInPlace(target, bytes, workingFolder);
        }
        return abandon(target + " を置き換えられませんでした");
    }
    temp.fd.close();
    // Make the rename itself durable; the new book is in place whatever this says.
    ::fsync(folder.fd.get());
    return std::nullopt;
}

}  // namespace morivane
