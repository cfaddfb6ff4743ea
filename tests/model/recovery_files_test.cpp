// The recovery copy's files: never through a planted link, never more
// readable than the book, one pair per running instance.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "model/book_file.h"
#include "model/path_file.h"
#include "model/recovery_files.h"
#include "support/as_user.h"
#include "support/small_file_system.h"
#include "support/temp_folder.h"

namespace morivane::test {
namespace {

Book bookAt(std::string path, std::size_t entries = 1) {
    Book b;
    b.info = {"サンプル商事", "3月期末", "2004年度"};
    b.accounts.insert({"100", "現金", "資産", "流動資産", "当座資産", "0"});
    for (std::size_t j = 0; j < entries; ++j)
        b.journal.insert({"2004/01/10", "現金", "500", "売上高", "500", "お茶" + std::to_string(j), "20040110100"});
    b.path = std::move(path);
    return b;
}

fs::perms permsOf(const fs::path& p) { return fs::symlink_status(p).permissions() & fs::perms::all; }

void store(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A child that writes its own copy of the book and waits until killed.
pid_t instanceWithCopy(const fs::path& work, const Book& book) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        RecoveryFiles mine(work.string());
        const char said = mine.write(book) ? 'f' : 'w';
        if (write(ready[1], &said, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char said = 0;
    const bool written = read(ready[0], &said, 1) == 1 && said == 'w';
    close(ready[0]);
    close(ready[1]);
    return written ? child : -1;
}

void end(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

// A link planted under any of the copy's names, pointing outside the
// working folder, is replaced by the copy; what it points to stays.
TEST(RecoveryFiles, PlantedLinksAreReplacedNeverFollowed) {
    TempFolder dir;
    const fs::path work = dir.path / "work", outside = dir.path / "outside";
    fs::create_directory(work);
    fs::create_directory(outside);
    RecoveryFiles mine(work.string());
    ASSERT_FALSE(mine.write(bookAt("")));
    const RecoveryCopyFiles names = mine.files();
    for (const std::string& name : {names.bookFile, names.pathFile}) {
        store(outside / name, "not yours");
        fs::remove(work / name);
        fs::create_symlink(outside / name, work / name);
    }
    const Book book = bookAt((dir.path / "帳簿.tmka").string(), 3);
    ASSERT_FALSE(mine.write(book));
    for (const std::string& name : {names.bookFile, names.pathFile}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readBytes(outside / name), "not yours");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(work / name)));
    }
    EXPECT_EQ(readBytes(work / names.bookFile), std::get<std::string>(bookFileBytes(book)));
    EXPECT_TRUE(readBytes(work / names.pathFile).starts_with("\"" + book.path + "\"\r\n"));
    // Nothing was made outside, and no temporary file stays inside.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 2);
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 3);
}

// A link left where a copy or a lock would be is no copy to offer, and
// another instance never claims a name someone planted.
TEST(RecoveryFiles, LinksAreNeitherOfferedNorClaimed) {
    TempFolder dir;
    const fs::path work = dir.path / "work";
    fs::create_directory(work);
    store(dir.path / "target.tmka", std::get<std::string>(bookFileBytes(bookAt(""))));
    const std::string pid = std::to_string(getpid());
    for (const std::string& name : {std::string("fukugen.tmka"), std::string("fukugen-1.tmka"), "fukugen-" + pid + ".lock"})
        fs::create_symlink(dir.path / "target.tmka", work / name);
    EXPECT_TRUE(orphanedRecoveryCopies(work.string()).empty());
    RecoveryFiles mine(work.string());
    ASSERT_FALSE(mine.write(bookAt("")));
    EXPECT_EQ(mine.files().bookFile, "fukugen-" + pid + "_2.tmka");
    EXPECT_TRUE(fs::is_symlink(work / ("fukugen-" + pid + ".lock")));
}

TEST(RecoveryFiles, ACopyIsNoMoreReadableThanItsBook) {
    const struct {
        const char* what;
        bool withFile;
        fs::perms book;
        fs::perms copy;
    } cases[] = {
        {"a book never saved", false, fs::perms::none, fs::perms::owner_read | fs::perms::owner_write},
        {"a private book", true, fs::perms::owner_read | fs::perms::owner_write,
         fs::perms::owner_read | fs::perms::owner_write},
        {"a book the group reads", true, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {"a read-only book", true, fs::perms::owner_read, fs::perms::owner_read | fs::perms::owner_write},
    };
    const mode_t mask = umask(0);  // the copy's permissions are its book's, whatever the umask
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const fs::path book = dir.path / "book.tmka";
        if (c.withFile) {
            ASSERT_FALSE(writeBookFile(bookAt(""), book.string(), dir.path.string()));
            fs::permissions(book, c.book);
        }
        RecoveryFiles mine((dir.path / "work").string());
        ASSERT_FALSE(mine.write(bookAt(c.withFile ? book.string() : "")));
        EXPECT_EQ(permsOf(dir.path / "work" / mine.files().bookFile), c.copy);
        EXPECT_EQ(permsOf(dir.path / "work" / mine.files().pathFile), c.copy);
        EXPECT_EQ(permsOf(dir.path / "work"), fs::perms::owner_all) << "a working folder made for it is private";
    }
    umask(mask);
}

// Two instances in one folder each keep their own copy; a copy is offered
// only once its owner no longer runs, and then to whoever starts next.
TEST(RecoveryFiles, OnlyCopiesOfEndedInstancesAreOffered) {
    TempFolder dir;
    const fs::path work = dir.path / "work";
    const Book theirs = bookAt((dir.path / "theirs.tmka").string(), 2);
    const pid_t other = instanceWithCopy(work, theirs);
    ASSERT_GT(other, 0);
    RecoveryFiles mine(work.string());
    ASSERT_FALSE(mine.write(bookAt("", 5)));
    EXPECT_NE(mine.files().bookFile, "fukugen-" + std::to_string(other) + ".tmka");
    EXPECT_TRUE(orphanedRecoveryCopies(work.string()).empty()) << "both owners still run";

    end(other);
    auto orphans = orphanedRecoveryCopies(work.string());
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0].owner, other);
    auto read = readRecoveryCopy(orphans[0]);
    ASSERT_TRUE(std::holds_alternative<Book>(read));
    EXPECT_EQ(std::get<Book>(read).journal.rows(), theirs.journal.rows());
    EXPECT_EQ(std::get<Book>(read).path, theirs.path);

    // Restored here: its files become this instance's, so it is offered no more.
    ASSERT_TRUE(mine.adopt(orphans[0]));
    EXPECT_TRUE(orphanedRecoveryCopies(work.string()).empty());
    EXPECT_FALSE(fs::exists(work / orphans[0].bookFile));
    EXPECT_FALSE(fs::exists(work / orphans[0].lockFile));
    auto adopted = readRecoveryCopy(mine.files());
    ASSERT_TRUE(std::holds_alternative<Book>(adopted));
    EXPECT_EQ(std::get<Book>(adopted).path, theirs.path);
    EXPECT_FALSE(mine.adopt(orphans[0])) << "taken once only";

    mine.remove();
    EXPECT_FALSE(fs::exists(work / mine.files().bookFile));
}

// What an instance leaves when it ends: its copy (for the next start), not
// its lock; and the one copy of older versions is offered like any orphan.
TEST(RecoveryFiles, AnEndedInstanceLeavesItsCopyForTheNextStart) {
    TempFolder dir;
    const fs::path work = dir.path / "work";
    RecoveryCopyFiles left;
    {
        RecoveryFiles mine(work.string());
        ASSERT_FALSE(mine.write(bookAt("", 4)));
        left = mine.files();
    }
    EXPECT_FALSE(fs::exists(work / left.lockFile));
    store(work / "fukugen.tmka", std::get<std::string>(bookFileBytes(bookAt(""))));
    store(work / "fukugen.dat", "\"/books/old.tmka\"\r\n");
    // A lock of an instance that ended without writing a copy is cleared away.
    const std::string stale = "fukugen-" + std::to_string(getpid()) + "_7.lock";
    store(work / stale, "");

    const auto orphans = orphanedRecoveryCopies(work.string());
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_EQ(orphans[0].bookFile, left.bookFile);
    EXPECT_EQ(orphans[1].bookFile, "fukugen.tmka");
    EXPECT_EQ(orphans[1].owner, 0);
    EXPECT_EQ(std::get<Book>(readRecoveryCopy(orphans[1])).path, "/books/old.tmka");
    EXPECT_FALSE(fs::exists(work / stale));

    // Set aside: kept under a name with the time, never offered again.
    ASSERT_TRUE(setRecoveryCopyAside(orphans[0], "20250520-093000"));
    ASSERT_TRUE(setRecoveryCopyAside(orphans[1], "20250520-093000"));
    store(work / "fukugen.tmka", "again");
    ASSERT_TRUE(setRecoveryCopyAside(RecoveryCopyFiles{work.string(), "fukugen.tmka", "fukugen.dat", "", 0},
                                     "20250520-093000"));
    const std::string base = left.bookFile.substr(0, left.bookFile.size() - 5);
    for (const std::string& name : {base + "-20250520-093000.tmka", base + "-20250520-093000.dat",
                                    std::string("fukugen-20250520-093000.tmka"),
                                    std::string("fukugen-20250520-093000-2.tmka")})
        EXPECT_TRUE(fs::exists(work / name)) << name;
    EXPECT_TRUE(orphanedRecoveryCopies(work.string()).empty());
}

// The path is written first: a kill before the copy follows leaves the path
// of the next copy beside the last one. That path is not taken for it, or
// saving the restored book would write over another book.
TEST(RecoveryFiles, APathWrittenForAnotherCopyIsNotTaken) {
    TempFolder dir;
    const fs::path work = dir.path / "work";
    RecoveryFiles mine(work.string());
    const Book first = bookAt("/books/first.tmka", 1);
    ASSERT_FALSE(mine.write(first));
    const RecoveryCopyFiles files = mine.files();
    EXPECT_EQ(std::get<Book>(readRecoveryCopy(files)).path, "/books/first.tmka");

    store(work / files.pathFile, pathFileText("/books/second.tmka", std::get<std::string>(bookFileBytes(bookAt("", 2)))));
    auto read = readRecoveryCopy(files);
    ASSERT_TRUE(std::holds_alternative<Book>(read));
    EXPECT_EQ(std::get<Book>(read).path, "") << "a book never saved";
    EXPECT_EQ(std::get<Book>(read).journal.rows(), first.journal.rows());
}

namespace {

struct WriteFault {
    const char* what;
    const char* reason;  // what the system says
    int (*run)(const fs::path& work, const std::function<int()>& write);
};

int onFullDisk(const fs::path& work, const std::function<int()>& write) {
    return runOnSmallFileSystem(work.string(), 64 * 1024, write);
}

int inAFolderOfAnother(const fs::path& work, const std::function<int()>& write) {
    fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    return runAsUser(write);
}

}  // namespace

// A copy that cannot be written says why.
TEST(RecoveryFiles, ACopyThatCannotBeWrittenSaysWhy) {
    const WriteFault faults[] = {
        {"full disk", "No space left on device", onFullDisk},
        {"a folder the user may not write", "Permission denied", inAFolderOfAnother},
    };
    for (const WriteFault& f : faults) {
        SCOPED_TRACE(f.what);
        TempFolder dir;
        const fs::path work = dir.path / "work";
        fs::create_directory(work);
        fs::permissions(dir.path, fs::perms::all);
        const int status = f.run(work, [&] {
            RecoveryFiles mine(work.string());
            const auto failed = mine.write(bookAt("", 400));  // 350 KB
            if (!failed) return 1;
            if (failed->find(f.reason) == std::string::npos) {
                std::fprintf(stderr, "%s\n", failed->c_str());
                return 2;
            }
            if (mine.holdsCopy()) return 3;
            return 0;
        });
        if (status == kNoSmallFileSystem) GTEST_SKIP() << "no small file system can be mounted here: " << f.what;
        EXPECT_EQ(status, 0);
    }
}

}  // namespace morivane::test
