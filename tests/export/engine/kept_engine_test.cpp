// The windows' kept engine: started ahead, one engine for the outputs that
// follow while it is kept, a fresh one after it died, none after its time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "export/kept_engine.h"
#include "export/report_export.h"
#include "support/engine_support.h"

namespace morivane {
namespace {

using namespace morivane::test;
using namespace std::chrono_literals;

struct KeptEngine : ::testing::Test {
    BookInfo info{"森商事", "3月", "2024年度"};
    ReportTable pl{"自2024/04/01至2025/03/31（単位：円）", {}, {{"売上高", "", "", "1,200,000"}}};
    TempFolder folder;

    void save(const EngineFactory& engine, const std::string& name) {
        saveReport(ReportKind::IncomeStatement, {pl, info}, folder.path / name, engine);
    }
    // True once the child has ended, all its threads (it stays ours to reap).
    static bool awaitDeath(pid_t pid) {
        for (int i = 0; i < 100; ++i) {
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The engine's process once the keeper has one (the start runs in the background).
    static pid_t awaitEngine(const EngineKeeper& keeper) {
        for (int i = 0; i < 600 && keeper.processId() == 0; ++i) std::this_thread::sleep_for(100ms);
        return keeper.processId();
    }
};

TEST_F(KeptEngine, WarmedUpEngineServesTheOutputsWhileKept) {
    {
        EngineKeeper keeper(60s);
        EXPECT_EQ(keeper.processId(), 0) << "nothing runs before it is asked for";
        keeper.warmUp();
        const pid_t started = awaitEngine(keeper);
        ASSERT_NE(started, 0);
        keeper.warmUp();
        save(keeper.factory(), "一.xls");
        save(keeper.factory(), "二.xls");
        EXPECT_EQ(keeper.processId(), started);
        EXPECT_EQ(officesOfThisProcess(), 1);
    }
    EXPECT_EQ(officesOfThisProcess(), 0) << "stopped with the keeper";
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"一.xls", "二.xls"}));
}

TEST_F(KeptEngine, EngineThatDiedWhileIdleIsReplacedAndAnIdleOneEndsAfterItsTime) {
    EngineKeeper keeper(2s);
    save(keeper.factory(), "一.xls");  // no warm-up: the output starts it
    const pid_t first = keeper.processId();
    ASSERT_NE(first, 0);
    ::kill(first, SIGKILL);
    ASSERT_TRUE(awaitDeath(first));
    // The next output does not fail: it gets a fresh engine.
    save(keeper.factory(), "二.xls");
    const pid_t second = keeper.processId();
    EXPECT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(officesOfThisProcess(), 1);
    for (int i = 0; i < 200 && officesOfThisProcess() != 0; ++i) std::this_thread::sleep_for(100ms);
    EXPECT_EQ(keeper.processId(), 0);
    EXPECT_EQ(officesOfThisProcess(), 0) << "ended once idle for its time";
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"一.xls", "二.xls"}));
}

TEST_F(KeptEngine, FailedWarmUpIsToldByTheOutput) {
    OfficeEngineOptions missing;
    missing.program = folder.path / "no-office";
    EngineKeeper keeper(60s, missing);
    keeper.warmUp();
    std::string message;
    try {
        save(keeper.factory(), "pl.xls");
    } catch (const SpreadsheetError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "表計算エンジン（LibreOffice）を起動できませんでした。");
    EXPECT_TRUE(folder.names().empty());
}

}  // namespace
}  // namespace morivane
