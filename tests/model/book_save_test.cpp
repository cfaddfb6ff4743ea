// Saving under faults: full disks, kills in the middle, names of every
// length, and the temporary files a killed save leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/book_file.h"
#include "model/interrupted_save.h"
#include "support/as_user.h"
#include "support/small_file_system.h"
#include "support/temp_folder.h"

namespace morivane::test {
namespace {

Book bookOf(std::size_t entries, const std::string& description = "摘要") {
    Book b;
    b.info = {"サンプル商事", "3月期末", "2004年度"};
    b.accounts.insert({"100", "現金", "資産", "流動資産", "当座資産", "0"});
    std::vector<JournalEntry> e;
    e.reserve(entries);
    for (std::size_t j = 0; j < entries; ++j)
        e.push_back({"2004/01/10", "現金", "1,000", "売上高", "1,000", description + std::to_string(j), "20040110100"});
    b.journal.assign(std::move(e));
    return b;
}

std::string bytesOf(const Book& b) { return std::get<std::string>(bookFileBytes(b)); }

void store(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A process that has ended, for names that carry its pid.
pid_t endedPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

}  // namespace

TEST(BookSave, NamesOfEveryLengthSaveWithShortTemporaryNames) {
    const std::string longest(250, 'a');
    std::string japanese;
    for (int i = 0; i < 83; ++i) japanese += "帳";  // 249 bytes, 254 with ".tmka"
    for (const std::string& name : {longest + ".tmka", japanese + ".tmka", std::string("b.tmka")}) {
        SCOPED_TRACE(name.size());
        TempFolder dir;
        const Book b = bookOf(3);
        const auto failure = writeBookFile(b, (dir.path / name).string(), (dir.path / "work").string());
        ASSERT_FALSE(failure) << failure->detail;
        EXPECT_EQ(readBytes(dir.path / name), bytesOf(b));
        EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    }
}

// Only what a process that no longer runs left, under our name pattern,
// unlocked and ours, goes when the next save in that folder starts.
TEST(BookSave, TemporaryFilesOfEndedProcessesAreRemovedByTheNextSave) {
    TempFolder dir;
    const std::string ended = std::to_string(endedPid());
    const std::vector<std::string> abandoned = {".morivane-" + ended + "-aB3xY9.tmp"};
    const std::vector<std::string> kept = {
        ".morivane-1-aB3xY9.tmp",                    // init still runs
        ".morivane-" + ended + "-locked.tmp",        // someone still writes it
        ".morivane-" + ended + "-aB3xY9.tmp.keep",   // not our name
        ".morivane-" + ended + "-short.tmp",         // not our name
        "book.tmka.aB3xY9",                          // an older version's, owner unknown
        "notes.txt",
    };
    for (const auto& n : abandoned) store(dir.path / n, "half a book");
    for (const auto& n : kept) store(dir.path / n, "x");
    const int held = ::open((dir.path / kept[1]).c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    ASSERT_FALSE(writeBookFile(bookOf(1), (dir.path / "book.tmka").string(), (dir.path / "work").string()));
    ::close(held);
    for (const auto& n : abandoned) EXPECT_FALSE(fs::exists(dir.path / n)) << n;
    for (const auto& n : kept) EXPECT_TRUE(fs::exists(dir.path / n)) << n;
}

namespace {

// What a save that was killed left of the book: the old book, the new one,
// the old one in a copy kept by an in-place save, or neither.
enum class Outcome { Old, New, OldInCopy, Torn };

struct KillRun {
    int runs = 0;
    int counts[4] = {};
};

bool copyKept(const fs::path& work) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(work, ec))
        if (e.path().filename().string().starts_with("uwagaki-") && e.path().extension() == ".tmka") return true;
    return false;
}

// Saves `next` over the old book once in a child (as an ordinary user where
// `asUser`) and kills it the given time after the save began or, in place,
// after it kept its copy and so begins to write the book: possibly after the
// save is done. `took` is set to the time from there to the end of the child.
Outcome killDuringSave(const fs::path& book, const fs::path& work, const std::string& oldBytes, const Book& next,
                       std::chrono::microseconds after, bool asUser, bool inPlace,
                       std::chrono::microseconds* took = nullptr) {
    using Clock = std::chrono::steady_clock;
    const pid_t child = fork();
    if (child == 0) {
        if (asUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        writeBookFile(next, book.string(), work.string());
        _exit(0);
    }
    int status = 0;
    std::optional<Clock::time_point> from;
    if (!inPlace) from = Clock::now();
    for (;;) {
        if (waitpid(child, &status, WNOHANG) != 0) break;
        if (!from && copyKept(work)) from = Clock::now();
        if (from && Clock::now() >= *from + after) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (took && from) *took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *from);

    // The copies are the saving user's; this one looks for them as that user would.
    if (asUser && geteuid() == 0)
        for (const auto& e : fs::directory_iterator(work)) (void)!::lchown(e.path().c_str(), 0, 0);
    const std::string now = readBytes(book);
    const auto copies = interruptedSaves(work.string());
    if (now == bytesOf(next) && copies.empty()) return Outcome::New;
    if (now == oldBytes && copies.empty()) return Outcome::Old;
    // A copy stays for whatever the in-place write had done by then.
    if (copies.size() == 1 && readBytes(copies[0].copyPath()) == oldBytes && copies[0].bookPath == book.string()) {
        removeInterruptedSave(copies[0]);
        return now == bytesOf(next) ? Outcome::New : Outcome::OldInCopy;
    }
    std::fprintf(stderr, "torn: book %zu bytes (old %zu, new %zu), %zu copies\n", now.size(), oldBytes.size(),
                 bytesOf(next).size(), copies.size());
    for (const auto& e : fs::directory_iterator(work)) std::fprintf(stderr, "  %s\n", e.path().c_str());
    return Outcome::Torn;
}

}  // namespace

// Killed at random moments, a save leaves the old book or the new one (or,
// in place, the old one in its copy), never neither; and the next save
// removes the temporary file the killed one left.
TEST(BookSave, AKilledSaveNeverTearsTheBook) {
    const Book older = bookOf(20000, "古い摘要");
    const Book newer = bookOf(30000, "新しい摘要");
    std::mt19937 random(20040110);
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "beside and renamed");
        TempFolder dir;
        const fs::path folder = dir.path / "books", book = folder / "book.tmka", work = dir.path / "work";
        fs::create_directory(folder);
        fs::create_directory(work);
        fs::permissions(dir.path, fs::perms::all);
        fs::permissions(work, fs::perms::all);
        const std::string oldBytes = bytesOf(older);
        const auto prepare = [&] {
            fs::permissions(folder, fs::perms::all);
            ASSERT_FALSE(writeBookFile(older, book.string(), work.string()));
            fs::permissions(book, fs::perms::all);
            // A folder the saving user may not write: only the book itself may be.
            if (inPlace) fs::permissions(folder, kReadOnlyFolder);
        };
        // How long a save (in place: its write) takes here: the kills fall within it.
        prepare();
        std::chrono::microseconds whole{};
        ASSERT_EQ(killDuringSave(book, work, oldBytes, newer, std::chrono::seconds(30), inPlace, inPlace, &whole),
                  Outcome::New);
        KillRun tally;
        for (int run = 0; run < 8; ++run) {
            prepare();
            const auto outcome =
                killDuringSave(book, work, oldBytes, newer, std::chrono::microseconds(random() % (whole.count() + 1)),
                               inPlace, inPlace);
            ++tally.runs;
            ++tally.counts[static_cast<int>(outcome)];
            EXPECT_NE(outcome, Outcome::Torn) << "run " << run;
        }
        fs::permissions(folder, fs::perms::all);
        // Whatever the kills left beside the book goes with the next save.
        ASSERT_FALSE(writeBookFile(older, book.string(), work.string()));
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{"book.tmka"});
        RecordProperty(inPlace ? "in_place" : "renamed",
                       std::to_string(tally.counts[0]) + " old, " + std::to_string(tally.counts[1]) + " new, " +
                           std::to_string(tally.counts[2]) + " old in the copy, " +
                           std::to_string(tally.counts[3]) + " torn");
    }
}

namespace {

struct DiskFault {
    const char* what;
    bool inPlace;
    // Runs the save in a child with the fault; the child's status, or
    // kNoSmallFileSystem when the fault cannot be made here.
    int (*run)(const fs::path& folder, const fs::path& work, const std::function<int()>& save);
};

// A file system of 600 KB: the old book (1,001 records) fits, the new one
// (2,500) does not.
int onFullDisk(const fs::path& folder, const fs::path&, const std::function<int()>& save) {
    return runOnSmallFileSystem(folder.string(), 600 * 1024, save);
}

// The same through the limit of a file's size, which needs no privileges.
int overTheFileSizeLimit(const fs::path&, const fs::path&, const std::function<int()>& save) {
    return runAsUser([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{300 * 1024, 300 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 99;
        return save();
    });
}

}  // namespace

// A save that finds no room says why and leaves the old book exactly as it
// was, the copy of it removed again.
TEST(BookSave, ASaveWithoutRoomLeavesTheOldBookAndSaysWhy) {
    const DiskFault faults[] = {
        {"full disk, beside and renamed", false, onFullDisk},
        {"full disk, in place", true, onFullDisk},
        {"file size limit, beside and renamed", false, overTheFileSizeLimit},
        {"file size limit, in place", true, overTheFileSizeLimit},
    };
    const Book older = bookOf(1), newer = bookOf(1500);
    for (const DiskFault& f : faults) {
        SCOPED_TRACE(f.what);
        TempFolder dir;
        const fs::path folder = dir.path / "books", work = dir.path / "work";
        fs::create_directories(folder);
        fs::create_directories(work);
        for (const auto& p : {dir.path, folder, work}) fs::permissions(p, fs::perms::all);
        const fs::path book = folder / "book.tmka";
        // A folder the saving user may not write: only the book itself may be.
        const auto prepare = [&] {
            if (writeBookFile(older, book.string(), work.string())) return false;
            fs::permissions(book, fs::perms::all);
            if (f.inPlace) fs::permissions(folder, kReadOnlyFolder);
            return true;
        };
        ASSERT_TRUE(prepare());
        const int status = f.run(folder, work, [&] {
            // A small file system hides the folder's book: it gets its own.
            if (!fs::exists(book) && !prepare()) return 10;
            const auto failure = writeBookFile(newer, book.string(), work.string());
            if (!failure) return 11;
            const bool saysWhy = failure->message == "保存に失敗しました。" &&
                                 (failure->detail.find("No space left on device") != std::string::npos ||
                                  failure->detail.find("File too large") != std::string::npos);
            if (!saysWhy) {
                std::fprintf(stderr, "%s\n", failure->detail.c_str());
                return 12;
            }
            if (readBytes(book) != bytesOf(older)) return 13;
            if (!fs::is_empty(work)) return 14;
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path() != book) return 15;
            return 0;
        });
        if (status == kNoSmallFileSystem) {
            GTEST_SKIP() << "no small file system can be mounted here (no user namespaces): " << f.what;
        }
        // 10 the old book, 11 reported success, 12 no reason, 13 the book
        // changed, 14 a copy left, 15 a temporary file left.
        EXPECT_EQ(status, 0);
    }
}

// The in-place save never writes a byte before the old book is kept: where
// the working folder cannot hold the copy, the book is not touched.
TEST(BookSave, NoInPlaceSaveWithoutACopyOfTheOldBook) {
    TempFolder dir;
    const fs::path folder = dir.path / "books", book = folder / "book.tmka";
    fs::create_directory(folder);
    ASSERT_FALSE(writeBookFile(bookOf(2), book.string(), (dir.path / "work").string()));
    store(dir.path / "not-a-folder", "x");
    for (const auto& p : {dir.path, folder}) fs::permissions(p, fs::perms::all);
    fs::permissions(book, fs::perms::all);
    fs::permissions(folder, kReadOnlyFolder);
    const std::string old = readBytes(book);
    const int status = runAsUser([&] {
        const auto failure = writeBookFile(bookOf(5), book.string(), (dir.path / "not-a-folder").string());
        if (!failure || failure->detail.find("作業フォルダ") == std::string::npos ||
            failure->detail.find("書き換えていません") == std::string::npos)
            return 1;
        return readBytes(book) == old ? 0 : 2;
    });
    fs::permissions(folder, fs::perms::all);
    ASSERT_NE(status, -1) << "cannot run as an ordinary user here";
    EXPECT_EQ(status, 0);
}

// A copy is offered back only when no save holds it any more.
TEST(BookSave, OnlyCopiesOfInterruptedSavesAreFound) {
    TempFolder dir;
    const fs::path work = dir.path / "work";
    const std::string bookPath = (dir.path / "帳簿.tmka").string();
    const std::string old = bytesOf(bookOf(2));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        auto kept = KeptCopy::keep(work.string(), bookPath, old);
        const char said = std::holds_alternative<KeptCopy>(kept) ? 'k' : 'f';
        if (write(ready[1], &said, 1) != 1) _exit(1);
        pause();  // a save in the middle of its write
        _exit(0);
    }
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    ASSERT_EQ(said, 'k');
    EXPECT_TRUE(interruptedSaves(work.string()).empty()) << "the save still runs";

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const auto found = interruptedSaves(work.string());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].bookPath, bookPath);
    EXPECT_TRUE(found[0].copyFile.starts_with("uwagaki-" + std::to_string(child) + "-"));
    EXPECT_TRUE(found[0].copyFile.ends_with("-帳簿.tmka"));
    EXPECT_EQ(fs::status(found[0].copyPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    auto restored = readInterruptedSave(found[0]);
    ASSERT_TRUE(std::holds_alternative<Book>(restored));
    EXPECT_EQ(std::get<Book>(restored).path, bookPath) << "saving it puts the old book back";
    EXPECT_EQ(std::get<Book>(restored).journal.size(), 2u);
    EXPECT_TRUE(removeInterruptedSave(found[0]));
    EXPECT_TRUE(fs::is_empty(work));
    close(ready[0]);
    close(ready[1]);
}

// Not restored: kept under a name with the time, never offered again.
TEST(BookSave, ACopyNotRestoredIsSetAside) {
    TempFolder dir;
    const fs::path work = dir.path / "work";
    const std::string bookPath = (dir.path / "帳簿.tmka").string();
    for (int k = 0; k < 2; ++k) {
        const pid_t child = fork();
        if (child == 0) {
            auto kept = KeptCopy::keep(work.string(), bookPath, "old");
            _exit(std::holds_alternative<KeptCopy>(kept) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
    }
    const auto found = interruptedSaves(work.string());
    ASSERT_EQ(found.size(), 2u);
    for (const auto& save : found) EXPECT_TRUE(setInterruptedSaveAside(save, "20250520-093000"));
    EXPECT_TRUE(interruptedSaves(work.string()).empty());
    for (const char* name : {"uwagaki-mae-20250520-093000-帳簿.tmka", "uwagaki-mae-20250520-093000-帳簿.dat",
                             "uwagaki-mae-20250520-093000-2-帳簿.tmka"})
        EXPECT_EQ(readBytes(work / name).empty(), false) << name;
    EXPECT_EQ(readBytes(work / "uwagaki-mae-20250520-093000-2-帳簿.tmka"), "old");
}

}  // namespace morivane::test
