// What an engine of ours leaves when it or the program is killed goes when
// the next engine starts: its profile, its sockets in /tmp, and the lock and
// temporary files beside a workbook it was saving. Nothing of a running
// engine is touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "export/office_engine.h"
#include "model/book_file.h"
#include "support/engine_support.h"

namespace morivane {
namespace {

using namespace morivane::test;
using Clock = std::chrono::steady_clock;

std::vector<std::string> tmpNamesWith(const std::string& part) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/tmp", ec))
        if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().filename().string());
    return out;
}

Book largeBook() {
    Book b;
    b.info = {"テスト商事", "3月期末", "2004年度"};
    b.accounts.assign({{"100", "現金", "資産", "流動資産", "", "10,000"}, {"400", "売上", "収益", "売上高", "", "0"}});
    std::vector<JournalEntry> entries;
    for (int i = 0; i < 40000; ++i)
        entries.push_back({"2004/04/01", "現金", "1,000", "売上", "1,000", "売上" + std::to_string(i), "20040401100"});
    b.journal.assign(std::move(entries));
    return b;
}

// morivane-report killed while its engine writes the workbook (once the
// engine's lock file is beside the target); its engine dies with it.
TEST(EngineLeftovers, AKilledSaveLeavesNothingOnceTheNextEngineStarts) {
    TempFolder folder;
    const fs::path book = folder.path / "book.tmka";
    ASSERT_FALSE(writeBookFile(largeBook(), book.string(), folder.path.string()));
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(MORIVANE_REPORT_TOOL, "morivane-report", "journal", book.c_str(), "--save",
                (folder.path / "out.xls").c_str(), nullptr);
        ::_exit(127);
    }
    bool seen = false;
    for (const auto until = Clock::now() + std::chrono::seconds(120); !seen && Clock::now() < until;) {
        for (const auto& name : folder.names())
            if (name.rfind(".~lock.", 0) == 0) seen = true;
        if (::waitpid(child, nullptr, WNOHANG) == child) break;
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(seen) << "the engine's lock file while it saves";

    // Its engine follows it; until then its files are still in use.
    const std::string mark = "morivane_" + std::to_string(child) + "_";
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < until) {
        bool running = false;
        for (const auto& entry : fs::directory_iterator("/proc"))
            if (readBytes(entry.path() / "cmdline").find(mark) != std::string::npos) running = true;
        if (!running) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string pipes = "OSL_PIPE_" + std::to_string(::getuid()) + "_" + mark;
    // Its other threads outlive the first one, whose command line is gone:
    // the pipe is held until the last of them ends.
    while (Clock::now() < until && readBytes("/proc/net/unix").find(pipes) != std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(tmpNamesWith(pipes).empty()) << "a killed engine leaves its pipe";
    EXPECT_FALSE(tmpNamesWith("morivane-office-" + std::to_string(child) + "-").empty());

    { OfficeEngine next; }
    EXPECT_EQ(folder.names(), std::vector<std::string>{"book.tmka"});
    EXPECT_TRUE(tmpNamesWith(pipes).empty());
    EXPECT_TRUE(tmpNamesWith("morivane-office-" + std::to_string(child) + "-").empty());
}

// An engine that dies while it starts, its pipe already made: the start
// fails and takes the pipe with it.
TEST(EngineLeftovers, AnEngineDeadWhileItStartsLeavesNoPipe) {
    { OfficeEngine first; }  // the bootstrap of our own side, made once per process
    TempFolder folder;
    const auto dying = folder.path / "dying-office";
    {
        std::ofstream(dying) << "#!/usr/bin/python3\n"
                                "import os, socket, sys\n"
                                "name = [a for a in sys.argv if a.startswith('--accept=pipe,name=')][0]\n"
                                "name = name.split('name=')[1].split(';')[0]\n"
                                "s = socket.socket(socket.AF_UNIX)\n"
                                "s.bind('/tmp/OSL_PIPE_%d_%s' % (os.getuid(), name))\n"
                                "s.listen(1)\n"
                                "open(sys.argv[0] + '.bound', 'w').close()\n"
                                "os.kill(os.getpid(), 9)\n";
    }
    fs::permissions(dying, fs::perms::owner_all);
    const std::string pipes = "OSL_PIPE_" + std::to_string(::getuid()) + "_morivane_" + std::to_string(::getpid()) + "_";
    const auto before = tmpNamesWith(pipes);
    EXPECT_THROW({ OfficeEngine engine({dying, std::chrono::milliseconds(5000)}); }, SpreadsheetError);
    ASSERT_TRUE(fs::exists(folder.path / "dying-office.bound")) << "the fake engine made its pipe";
    EXPECT_EQ(tmpNamesWith(pipes), before);
}

// A socket of our name that someone still listens on is never removed, nor
// one of another name.
TEST(EngineLeftovers, SocketsInUseAreLeftAlone) {
    OfficeEngine running;
    const std::string mine = "OSL_PIPE_" + std::to_string(::getuid()) + "_morivane_" + std::to_string(::getpid()) + "_";
    const auto listening = tmpNamesWith(mine);
    ASSERT_FALSE(listening.empty());
    { OfficeEngine another; }
    for (const auto& name : listening) EXPECT_TRUE(fs::exists(fs::path("/tmp") / name)) << name;
    EXPECT_TRUE(running.usable());
}

}  // namespace
}  // namespace morivane
