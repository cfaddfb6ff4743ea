// morivane-report ledgers on a recording engine: its command line, the
// refusals that come before any engine starts, and what the runs hand over.
#include <gtest/gtest.h>
#include <unistd.h>

#ifdef MORIVANE_WITH_ENGINE

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/spreadsheet_engine_choice.h"
#include "support/recorded_outputs.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"
#include "model/book_file.h"

using namespace morivane;
namespace fs = std::filesystem;

namespace {

using test::ToolRun;
// Puts the subcommand in front, so the tests list just what follows it.
ToolRun ledgers(std::vector<std::string> args) {
    args.insert(args.begin(), "ledgers");
    return test::runTool(std::move(args));
}

class LedgersCommand : public ::testing::Test {
protected:
    // The recording engine takes the place of the real one, with a template of two sheets: the
    // index and the ledger page.
    void SetUp() override {
        recorded_.sheetNames = {"目次", "元帳"};
        cli::spreadsheetEngine() = recorded_.factory();
    }
    // The setting outlives the fixture. Without this, later tests would start engines through a
    // factory whose recorder is already destroyed.
    void TearDown() override {
        cli::spreadsheetEngine() = officeEngineFactory();
    }

    // Writes a book under a new name on each call (book1.tmka, book2.tmka), so one test can hold
    // several. The journal is either empty or has a single entry on 2004/04/01, the day the period
    // cases are built around. writeBookFile returns an error or nothing, hence EXPECT_FALSE.
    std::string bookWith(std::vector<Account> accounts, bool withJournal) {
        Book book;
        book.info = {"森商事", "3月期末", "2004年度"};
        book.accounts.assign(std::move(accounts));
        if (withJournal)
            book.journal.assign({{"2004/04/01", "現金", "1,000", "売上", "1,000", "売上入金", "20040401100"}});
        const auto path = (dir_ / ("book" + std::to_string(++bookFiles_) + ".tmka")).string();
        EXPECT_FALSE(writeBookFile(book, path));
        return path;
    }
    // Leaves out the books the test made itself, so whatever is listed was written by the command.
    std::vector<std::string> filesInFolder() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() != ".tmka") out.push_back(e.path().filename().string());
        return out;
    }

    // Has to stay above dir_, which is a reference into it.
    test::TempFolder folder_{"morivane-ledgers"};
    const fs::path& dir_ = folder_.path;
    int bookFiles_ = 0;
    test::RecordedOutputs recorded_;
};

// Two accounts give two ledger sheets; the counts in the tests below follow from this.
const std::vector<Account> kChart = {{"100", "現金", "資産", "", "", "0"}, {"400", "売上", "収益", "", "", "0"}};

TEST_F(LedgersCommand, WrongCommandLinesShowTheUsage) {
    const std::string book = bookWith(kChart, true);
    // --from needs a --to, while --to alone is accepted when it comes before --save, as a later
    // test shows. Here --to follows --print and is refused.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {book},
        {book, "--save"},
        {book, "--save", "a.xls", "--print"},
        {book, "--print", "--print"},
        {book, "--print", "--to", "2004/05/01"},
        {book, "--from", "2004/04/01", "--save", "a.xls"},
        {book, "--save", "a.xls", "--save", "b.xls"},
        {book, book, "--print"},
        {book, "--csv", "--print"},
    };
    for (const auto& args : wrong) {
        const ToolRun r = ledgers(args);
        EXPECT_EQ(r.status, cli::kUsage) << args.size();
        EXPECT_NE(r.err.find("ledgers BOOK.tmka --print"), std::string::npos);
    }
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(LedgersCommand, RefusalsComeWithTheWindowsMessagesAndWriteNothing) {
    struct Case {
        std::vector<Account> accounts;
        bool journal;
        std::vector<std::string> period;
        std::string message;
    };
    // The first case has wrong dates as well as an empty journal, and the empty journal is
    // reported. With the single entry on 2004/04/01, a period from 04/02 finds nothing. The slash
    // of a/b cannot be part of a sheet name, so that account is refused before a workbook is made.
    const Case cases[] = {
        {kChart, false, {"--from", "x", "--to", "y"}, "仕訳がないので集計できません"},
        {kChart, true, {"--from", "2004/4/31", "--to", "2004/05/01"}, "正しい日付を入力してください。"},
        {kChart, true, {"--to", "tomorrow"}, "正しい日付を入力してください。"},
        {kChart, true, {"--from", "2004/04/02", "--to", "2004/05/01"}, "集計対象がありません。"},
        {kChart, true, {"--from", "2004/04/01", "--to", "2004/03/31"}, "日付を正しく設定してください。"},
        {{{"100", "現金", "資産", "", "", "0"}, {"200", "a/b", "資産", "", "", "0"}}, true, {},
         "科目「a/b」（コード「200」）はシート名にできません"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {bookWith(c.accounts, c.journal)};
        args.insert(args.end(), c.period.begin(), c.period.end());
        // The period goes in before --save, the order the command accepts.
        args.insert(args.end(), {"--save", (dir_ / "out").string()});
        const ToolRun r = ledgers(args);
        EXPECT_EQ(r.status, cli::kFailed) << c.message;
        // Compares just the start, since a message may go on with details after the part given in
        // the case.
        EXPECT_EQ(r.err.substr(0, c.message.size()), c.message) << r.err;
        EXPECT_EQ(r.out, "");
    }
    const ToolRun missing = ledgers({(dir_ / "none.tmka").string(), "--print"});
    EXPECT_EQ(missing.status, cli::kFailed);
    EXPECT_FALSE(missing.err.empty());
    // An empty name passes as a command line and is refused later, so the status is kFailed and
    // not kUsage.
    const ToolRun unnamed = ledgers({bookWith(kChart, true), "--save", ""});
    EXPECT_EQ(unnamed.status, cli::kFailed);
    EXPECT_EQ(unnamed.err, "ファイル名を入力してください。\n");
    // Covers the whole test: neither the cases nor the two runs after them got as far as starting
    // an engine.
    EXPECT_EQ(recorded_.started, 0);
    EXPECT_TRUE(filesInFolder().empty());
}

TEST_F(LedgersCommand, RunsAreSilentAndShowNoProgressOffATerminal) {
    const std::string book = bookWith(kChart, true);
    struct Case {
        std::vector<std::string> args;
        std::size_t workbooks;
        const char* savedAs;  // empty: printed
    };
    // A name without a known extension gets .xls. The comparison is case-sensitive, so REPORT.XLS
    // becomes REPORT.XLS.xls, while 元帳.xlsx stays as it is.
    const Case cases[] = {
        {{book, "--save", (dir_ / "元帳").string()}, 1, "元帳.xls"},
        {{book, "--to", "2004/04/30", "--save", (dir_ / "REPORT.XLS").string()}, 1, "REPORT.XLS.xls"},
        {{book, "--save", (dir_ / "元帳.xlsx").string()}, 1, "元帳.xlsx"},
        {{book, "--print"}, 1, ""},
    };
    for (const Case& c : cases) {
        // The recorder gathers workbooks over all runs; cleared, books[0] is the one of this case.
        recorded_.books.clear();
        const ToolRun r = ledgers(c.args);
        EXPECT_EQ(r.status, cli::kOk) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "") << "no n/N lines when standard error is no terminal";
        ASSERT_EQ(recorded_.books.size(), c.workbooks);
        if (*c.savedAs) {
            EXPECT_EQ(recorded_.books[0]->savedAs, std::vector<fs::path>{dir_ / c.savedAs});
            // The index and one sheet for each of the two accounts, in the order of the chart, so
            // sheets[2] is 売上.
            ASSERT_EQ(recorded_.books[0]->sheets.size(), 3u);
            EXPECT_EQ(recorded_.books[0]->sheets[2].name, "売上");
        } else {
            // One job with a sheet per account.
            EXPECT_EQ(recorded_.books[0]->printJobs, std::vector<int>{static_cast<int>(kChart.size())});
            // As many sheets as accounts, so the index is not printed. The ASSERT also guards the
            // indexing in the loop below.
            ASSERT_EQ(recorded_.books[0]->printed.size(), kChart.size());
            for (std::size_t k = 0; k < kChart.size(); ++k)
                EXPECT_EQ(recorded_.books[0]->printed[k].shown(4, 5), kChart[k].name);
        }
    }
}

}  // namespace

#endif  // MORIVANE_WITH_ENGINE
