// Faults against every kind of save, with their figures: kill -9 at random
// moments of the save beside and renamed, of the save in place and of the
// recovery copy; a full disk under each; symbolic links planted under the
// names the copies are written to. Prints how many runs left the old book,
// the new one, the old one in its kept copy, or a torn one (which must be
// none), and exits 1 when any book was torn or any file outside was changed.
//   save_faults [RUNS]
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/book_file.h"
#include "model/interrupted_save.h"
#include "model/recovery_files.h"
#include "support/as_user.h"
#include "support/small_file_system.h"
#include "support/temp_folder.h"

namespace {

using namespace morivane;
using morivane::test::readBytes;
using morivane::test::TempFolder;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::mt19937 random(static_cast<unsigned>(Clock::now().time_since_epoch().count()));
bool anyLost = false;

Book bookOf(std::size_t entries, const std::string& tag, const std::string& path = "") {
    Book b;
    b.info = {"サンプル商事", "3月期末", "2004年度"};
    b.accounts.insert({"100", "現金", "資産", "流動資産", "当座資産", "0"});
    std::vector<JournalEntry> e;
    for (std::size_t j = 0; j < entries; ++j)
        e.push_back({"2004/01/10", "現金", "1,000", "売上高", "1,000", tag + std::to_string(j), "20040110100"});
    b.journal.assign(std::move(e));
    b.path = path;
    return b;
}

std::string bytesOf(const Book& b) { return std::get<std::string>(bookFileBytes(b)); }

void openUp(const fs::path& p) { fs::permissions(p, fs::perms::all); }

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// Runs work in a child (as an ordinary user where asUser and this is root)
// and kills it `after` the moment `started` first says yes (at once when
// none is given). Whether it was killed (rather than done first), and the
// time from that moment to its end.
struct Ended {
    bool killed = false;
    std::chrono::microseconds took{};
};

Ended killDuring(const std::function<void()>& work, std::chrono::microseconds after, bool asUser,
                 const std::function<bool()>& started = {}) {
    const pid_t child = fork();
    if (child == 0) {
        if (asUser && geteuid() == 0 && (setgid(test::kNobody) != 0 || setuid(test::kNobody) != 0)) _exit(3);
        work();
        _exit(0);
    }
    std::optional<Clock::time_point> from;
    if (!started) from = Clock::now();
    int status = 0;
    Ended ended;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        if (!from && started()) from = Clock::now();
        if (from && Clock::now() >= *from + after) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ended.killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (from) ended.took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - *from);
    return ended;
}

// The files a user's saves left are handed to this one, who looks for them.
void takeOver(const fs::path& folder) {
    if (geteuid() != 0) return;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) (void)!lchown(e.path().c_str(), 0, 0);
}

std::size_t temporaryFiles(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().starts_with(".morivane-")) ++n;
    return n;
}

struct Tally {
    int runs = 0, old = 0, fresh = 0, oldInCopy = 0, torn = 0, killed = 0;
    std::string notes;
    void print(const char* what) const {
        std::printf("%-34s %5d %6d %5d %5d %12d %5d  %s\n", what, runs, killed, old, fresh, oldInCopy, torn, notes.c_str());
        if (torn > 0) anyLost = true;
    }
};

std::chrono::microseconds timeOf(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

// kill -9 during a save beside the book and renamed, or in place (a folder
// the saving user may not write; the kill timed from the copy's appearance).
Tally killedSaves(int runs, bool inPlace) {
    const Book older = bookOf(20000, "古い摘要"), newer = bookOf(30000, "新しい摘要");
    const std::string oldBytes = bytesOf(older), newBytes = bytesOf(newer);
    TempFolder dir("morivane-faults");
    const fs::path folder = dir.path / "books", book = folder / "book.tmka", work = dir.path / "work";
    fs::create_directories(folder);
    fs::create_directories(work);
    for (const auto& p : {dir.path, work}) openUp(p);
    const auto prepare = [&] {
        openUp(folder);
        if (writeBookFile(older, book.string(), work.string())) std::abort();
        openUp(book);
        if (inPlace) fs::permissions(folder, kReadOnly);
    };
    const auto save = [&] { writeBookFile(newer, book.string(), work.string()); };
    const auto copyKept = [&] {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(work, ec))
            if (e.path().filename().string().starts_with("uwagaki-") && e.path().extension() == ".tmka") return true;
        return false;
    };
    // How long a save (in place: its write, from the copy on) takes here: the kills fall within it.
    const std::function<bool()> trigger = inPlace ? std::function<bool()>(copyKept) : nullptr;
    std::chrono::microseconds window = std::chrono::seconds(60);
    for (int k = 0; k < 3; ++k) {
        prepare();
        window = std::min(window, killDuring(save, std::chrono::seconds(60), inPlace, trigger).took);
    }
    Tally t;
    std::size_t left = 0, removed = 0;
    for (int run = 0; run < runs; ++run) {
        prepare();
        const auto after = std::chrono::microseconds(random() % (window.count() + 1));
        t.killed += killDuring(save, after, inPlace, trigger).killed;
        ++t.runs;
        takeOver(work);
        const std::string now = readBytes(book);
        const auto copies = interruptedSaves(work.string());
        if (copies.size() == 1 && readBytes(copies[0].copyPath()) == oldBytes) {
            if (now == newBytes) ++t.fresh;
            else if (now == oldBytes) ++t.old;
            else ++t.oldInCopy;  // the book itself torn: its copy puts it back
            removeInterruptedSave(copies[0]);
        } else if (copies.empty() && now == newBytes) {
            ++t.fresh;
        } else if (copies.empty() && now == oldBytes) {
            ++t.old;
        } else {
            ++t.torn;
        }
        const std::size_t temporaries = temporaryFiles(folder);
        left += temporaries;
        if (temporaries > 0) {
            openUp(folder);
            writeBookFile(older, book.string(), work.string());
            if (temporaryFiles(folder) == 0) removed += temporaries;
        }
    }
    openUp(folder);
    t.notes = "temporary files left " + std::to_string(left) + ", removed by the next save " + std::to_string(removed) +
              "; window " + std::to_string(window.count() / 1000) + " ms";
    return t;
}

// kill -9 while an instance writes its recovery copy again and again; the
// copy offered afterwards must be one of the books written, whole.
Tally killedRecoveryCopies(int runs) {
    std::vector<Book> versions;
    for (int v = 0; v < 4; ++v)
        versions.push_back(bookOf(5000 + 3000 * v, "版" + std::to_string(v), "/books/v" + std::to_string(v) + ".tmka"));
    std::vector<std::string> bytes;
    for (const Book& b : versions) bytes.push_back(bytesOf(b));
    TempFolder dir("morivane-faults");
    const fs::path work = dir.path / "work";
    const auto writer = [&] {
        RecoveryFiles mine(work.string());
        for (std::size_t k = 0;; ++k) mine.write(versions[k % versions.size()]);
    };
    const auto once = timeOf([&] {
        RecoveryFiles probe((dir.path / "probe").string());
        for (const Book& b : versions) probe.write(b);
        probe.remove();
    });
    Tally t;
    int dropped = 0;
    for (int run = 0; run < runs; ++run) {
        t.killed += killDuring(writer, std::chrono::microseconds(random() % (2 * once.count() + 1)), false).killed;
        ++t.runs;
        const auto orphans = orphanedRecoveryCopies(work.string());
        if (orphans.empty()) {
            ++t.old;  // killed before the first copy was in place
            continue;
        }
        if (orphans.size() != 1) ++t.torn;
        const std::string copy = readBytes(fs::path(orphans[0].copyPath()));
        auto read = readRecoveryCopy(orphans[0]);
        bool whole = false;
        for (std::size_t v = 0; v < versions.size(); ++v)
            if (copy == bytes[v] && std::holds_alternative<Book>(read)) {
                whole = true;
                const std::string& path = std::get<Book>(read).path;
                if (path.empty()) ++dropped;
                else if (path != versions[v].path) whole = false;  // a path of another copy: the worst fault
            }
        whole ? ++t.fresh : ++t.torn;
        for (const auto& o : orphans) removeRecoveryCopy(o);
    }
    t.notes = "a whole copy of one of the books written; its path withheld as another copy's " +
              std::to_string(dropped) + " times";
    return t;
}

// A full file system under each kind of save: the save fails and says why;
// the old book (or the last copy) is exactly as it was.
void fullDisks(int runs) {
    struct Kind {
        const char* what;
        bool inPlace;
        bool recovery;
    };
    for (const Kind& k : {Kind{"full disk: beside and renamed", false, false}, Kind{"full disk: in place", true, false},
                          Kind{"full disk: recovery copy", false, true}}) {
        Tally t;
        bool skipped = false;
        for (int run = 0; run < runs && !skipped; ++run) {
            TempFolder dir("morivane-faults");
            const fs::path small = dir.path / "small", work = k.recovery ? small : dir.path / "work";
            fs::create_directories(small);
            fs::create_directories(dir.path / "work");
            const std::size_t room = (600 + random() % 900) * 1024;
            const Book older = bookOf(random() % 50, "古"), newer = bookOf(1000 + random() % 4000, "新");
            const int status = test::runOnSmallFileSystem(small.string(), room, [&] {
                const fs::path book = small / "book.tmka";
                if (k.recovery) {
                    RecoveryFiles mine(work.string());
                    if (mine.write(older)) return 10;
                    const std::string before = readBytes(work / mine.files().bookFile);
                    const auto failed = mine.write(newer);
                    if (!failed) return 2;  // it fitted: no fault this time
                    if (failed->find("No space left on device") == std::string::npos) return 11;
                    return readBytes(work / mine.files().bookFile) == before ? 0 : 12;
                }
                if (writeBookFile(older, book.string(), work.string())) return 10;
                if (k.inPlace) fs::permissions(small, kReadOnly);
                const std::string before = readBytes(book);
                const auto failed = writeBookFile(newer, book.string(), work.string());
                if (!failed) return 2;
                if (failed->detail.find("No space left on device") == std::string::npos) return 11;
                if (readBytes(book) != before) return 12;
                if (!fs::is_empty(dir.path / "work")) return 13;
                return 0;
            });
            if (status == test::kNoSmallFileSystem) {
                skipped = true;
                break;
            }
            ++t.runs;
            if (status == 2) ++t.fresh;
            else if (status == 0) ++t.old;
            else ++t.torn;
        }
        t.notes = skipped ? "skipped: no small file system can be mounted here"
                          : "old kept with the reason told; new where it fitted";
        t.print(k.what);
    }
}

// Links planted, again and again while an instance writes its copy, under
// the names of its copy, its path file and its lock, pointing outside the
// working folder: what they point to must never change.
void plantedLinks(int runs) {
    Tally t;
    TempFolder dir("morivane-faults");
    const fs::path work = dir.path / "work", outside = dir.path / "outside";
    fs::create_directories(work);
    fs::create_directories(outside);
    int changed = 0, planted = 0;
    for (int run = 0; run < runs; ++run) {
        for (const char* name : {"target.tmka", "target.dat", "target.lock"}) std::ofstream(outside / name) << "someone's";
        const pid_t child = fork();
        if (child == 0) {
            RecoveryFiles mine(work.string());
            for (int k = 0;; ++k) mine.write(bookOf(50 + k % 7, "鎖"));
        }
        const std::string base = "fukugen-" + std::to_string(child);
        // Once the instance has its names: then every link lies where it writes.
        for (const auto wait = Clock::now() + std::chrono::seconds(10);
             !fs::is_regular_file(fs::symlink_status(work / (base + ".tmka"))) && Clock::now() < wait;)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto until = Clock::now() + std::chrono::milliseconds(200 + random() % 300);
        while (Clock::now() < until) {
            for (const char* suffix : {".tmka", ".dat", ".lock"}) {
                const fs::path at = work / (base + suffix);
                std::error_code ec;
                fs::remove(at, ec);
                fs::create_symlink(outside / (std::string("target") + suffix), at, ec);
                if (!ec) ++planted;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        for (const char* name : {"target.tmka", "target.dat", "target.lock"})
            if (readBytes(outside / name) != "someone's") ++changed;
        ++t.runs;
        ++t.killed;
        for (const auto& e : fs::directory_iterator(work)) fs::remove(e.path());
    }
    t.torn = changed;
    t.notes = std::to_string(planted) + " links planted; files outside changed " + std::to_string(changed);
    t.print("symbolic links: recovery copy");
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 40;
    // Nothing buffered for the children to print again.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("%-34s %5s %6s %5s %5s %12s %5s\n", "kind", "runs", "killed", "old", "new", "old in copy", "torn");
    killedSaves(runs, false).print("kill -9: beside and renamed");
    killedSaves(runs, true).print("kill -9: in place");
    killedRecoveryCopies(runs).print("kill -9: recovery copy");
    fullDisks(std::max(1, runs / 4));
    plantedLinks(std::max(1, runs / 4));
    return anyLost ? 1 : 0;
}
