// tb, trend, check and carry on book files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "model/book_file.h"
#include "support/as_user.h"
#include "support/temp_folder.h"
#include "support/tool_run.h"

using namespace morivane;
using test::ToolRun;
namespace fs = std::filesystem;

namespace {

ToolRun tool(std::vector<std::string> args) { return test::runTool(std::move(args)); }

// Uses the one amount for both sides, so each entry made here balances; it is copied, not moved,
// because it is needed twice. The key is given by hand and has to follow the date for the entries
// to be in order.
JournalEntry entry(std::string date, std::string debit, std::string credit, std::string amount, std::string key) {
    return {std::move(date), std::move(debit), amount, std::move(credit), amount, "摘要", std::move(key)};
}

// Each test gets two books with the same accounts: path_ with three entries and empty_ with none.
class ClosingCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names only the first three values; the business year is left at its default, so the
        // reports here run without one.
        book_.info = {"テスト商事", "3月期末", "2025年度"};
        book_.accounts.assign({{"100", "現金", "資産", "流動資産", "", "10,000"},
                               {"300", "資本金", "資本", "資本金", "", "8,000"},
                               {"320", "繰越利益", "資本", "利益剰余金", "繰越利益", "2,000"},
                               {"400", "売上", "収益", "売上高", "", "0"},
                               {"500", "仕入", "費用", "売上原価", "", "0"}});
        // The keys are the date's digits followed by the code of the debit account, as in
        // 20250415500 for 仕入 with code 500.
        book_.journal.assign({entry("2025/04/01", "現金", "売上", "3,000", "20250401100"),
                              entry("2025/04/15", "仕入", "現金", "1,000", "20250415500"),
                              entry("2025/06/10", "現金", "売上", "500", "20250610100")});
        path_ = write("book.tmka", book_);
        Book empty = book_;
        empty.journal.clear();
        empty_ = write("empty.tmka", empty);
    }

    // writeBookFile returns a value only to report a failure, hence the check that there is none.
    // The path comes back even then, as a fatal ASSERT is not possible in a function that returns
    // one.
    std::string write(const std::string& name, const Book& book) {
        const std::string path = (dir_ / name).string();
        EXPECT_FALSE(writeBookFile(book, path).has_value());
        return path;
    }
    std::string at(const std::string& name) const { return (dir_ / name).string(); }

    test::TempFolder folder_{"morivane-closing-cli"};
    // Copied from folder_, which must stay declared above it: members are initialised in the order
    // of their declaration.
    fs::path dir_ = folder_.path;
    Book book_;
    std::string path_;
    std::string empty_;
};

TEST_F(ClosingCliTest, ReportsPrintTheirLinesExactly) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // At the last entry 現金 has 10,000 + 3,000 + 500 = 13,500 on the debit side and 1,000 on the
    // credit side, which leaves 12,500. With --to 2025/4/1 only the first entry counts, giving
    // 13,000. In the trend May has no entries but keeps its column: the accounts' cells are empty
    // there, while the sums show 0.
    const Case cases[] = {
        {{"tb", path_},
         "2025/06/10現在\n"
         "12,500\t13,500\t現金\t1,000\t\n"
         "\t\t資本金\t8,000\t8,000\n"
         "\t\t繰越利益\t2,000\t2,000\n"
         "\t\t売上\t3,500\t3,500\n"
         "1,000\t1,000\t仕入\t\t\n"
         "13,500\t14,500\t合計\t14,500\t13,500\n"},
        {{"tb", path_, "--to", "2025/4/1"},
         "2025/04/01現在\n"
         "13,000\t13,000\t現金\t\t\n"
         "\t\t資本金\t8,000\t8,000\n"
         "\t\t繰越利益\t2,000\t2,000\n"
         "\t\t売上\t3,000\t3,000\n"
         "13,000\t13,000\t合計\t13,000\t13,000\n"},
        {{"tb", path_, "--csv", "--to", "2025/04/01"},
         "\xEF\xBB\xBF"
         "2025/04/01現在\r\n"
         "\"13,000\",\"13,000\",現金,,\r\n"
         ",,資本金,\"8,000\",\"8,000\"\r\n"
         ",,繰越利益,\"2,000\",\"2,000\"\r\n"
         ",,売上,\"3,000\",\"3,000\"\r\n"
         "\"13,000\",\"13,000\",合計,\"13,000\",\"13,000\"\r\n"},
        {{"trend", path_},
         "月次推移（2025/04〜2025/06）\n"
         "勘定科目\t2025/04\t2025/05\t2025/06\t合計\n"
         "売上\t3,000\t\t500\t3,500\n"
         "仕入\t1,000\t\t\t1,000\n"
         "収益合計\t3,000\t0\t500\t3,500\n"
         "費用合計\t1,000\t0\t0\t1,000\n"
         "利益\t2,000\t0\t500\t2,500\n"},
        {{"trend", path_, "--csv"},
         "\xEF\xBB\xBF"
         "月次推移（2025/04〜2025/06）\r\n"
         "勘定科目,2025/04,2025/05,2025/06,合計\r\n"
         "売上,\"3,000\",,500,\"3,500\"\r\n"
         "仕入,\"1,000\",,,\"1,000\"\r\n"
         "収益合計,\"3,000\",0,500,\"3,500\"\r\n"
         "費用合計,\"1,000\",0,0,\"1,000\"\r\n"
         "利益,\"2,000\",0,500,\"2,500\"\r\n"},
        {{"check", path_}, "問題は見つかりませんでした。\n"},
        {{"check", path_, "--csv"}, "\xEF\xBB\xBF問題は見つかりませんでした。\r\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, cli::kOk) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args.back();
    }
}

TEST_F(ClosingCliTest, FailuresGoToStandardErrorInTheOrderOfTheChecks) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Two cases hold two mistakes each to fix the order of the checks. A wrong date is reported
    // although the journal is empty, and an existing next book although 売上 is no capital account.
    // An unknown account gets the same message as one of the wrong kind.
    const Case cases[] = {
        {{"tb", at("none.tmka")}, "ファイルが存在しません。ファイル名を確認してください。\n"},
        {{"tb", empty_, "--to", "2025/02/30"}, "正しい日付を入力してください。\n"},  // the date before the journal
        {{"trend", empty_}, "仕訳がないので集計できません\n"},
        {{"check", at("none.tmka")}, "ファイルが存在しません。ファイル名を確認してください。\n"},
        {{"carry", at("none.tmka"), path_}, "ファイルが存在しません。ファイル名を確認してください。\n"},
        {{"carry", path_, empty_, "--profit-to", "売上"}, empty_ + " はすでに存在します。\n"},
        {{"carry", path_, at("next.tmka"), "--profit-to", "売上"}, "売上は資本の勘定科目ではありません。\n"},
        {{"carry", path_, at("next.tmka"), "--profit-to", "ない"}, "ないは資本の勘定科目ではありません。\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, cli::kFailed) << c.args[0] << " " << c.args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err) << c.args[0] << " " << c.args.back();
    }
    // A refused carry must not leave a book behind, not even an empty one, or the next attempt
    // would fail because the file exists.
    EXPECT_FALSE(fs::exists(at("next.tmka")));
}

TEST_F(ClosingCliTest, CarrySaysWhyItCannotLookAtNext) {
    // The test folder as anyone may read it, with a folder no one else may enter.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // The ordinary user must be able to read the book itself, otherwise carry would fail on that
    // and not on the next book's path.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    fs::create_directory(at("closed"));
    fs::permissions(at("closed"), fs::perms::none);
    // The link's target is relative to the folder the link lies in, so it points to itself, and
    // following it ends in ELOOP.
    fs::create_directory_symlink("loop", at("loop"));
    const struct {
        const char* what;
        std::string next;
        int error;
    } cases[] = {
        {"a folder that may not be entered", at("closed/next.tmka"), EACCES},
        {"a link that leads to itself", at("loop/next.tmka"), ELOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string expected = c.next + " を確かめられません：" + std::strerror(c.error) + "\n";
        // Run as an ordinary user because root may enter a folder whatever its permissions. The
        // three checks are folded into one number, which is what comes back from the call: 0 if
        // all of them hold.
        const int status = test::runAsUser([&] {
            const ToolRun r = tool({"carry", path_, c.next});
            return r.status == cli::kFailed && r.out.empty() && r.err == expected ? 0 : 1;
        });
        EXPECT_EQ(status, 0);
    }
    // Gives the folder its permissions back, without which is_empty could not look into it unless
    // the test runs as root.
    fs::permissions(at("closed"), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(at("closed")));
}

TEST_F(ClosingCliTest, CheckReadsTheRecordsInTheOrderOfTheFile) {
    // The two last entry records swapped by hand, and an account with a bad code.
    Book book = book_;
    // Accounts are ordered by their code as text, so 12345 falls between 100 and 300 and becomes
    // account 2 in the findings.
    book.accounts.insert({"12345", "雑費", "費用", "販売費および一般管理費", "", "0"});
    auto bytes = std::get<std::string>(bookFileBytes(book));
    // The first entry lies at record 1000, so these are entries 2 and 3. The offsets depend on the
    // layout of the file and must follow any change to it.
    const std::size_t second = 1001 * kRecordLength, third = 1002 * kRecordLength;
    // Kept aside before it is overwritten. The records have equal length, so the exchange moves
    // nothing else in the file.
    std::string record = bytes.substr(second, kRecordLength);
    bytes.replace(second, kRecordLength, bytes.substr(third, kRecordLength));
    bytes.replace(third, kRecordLength, record);
    const std::string path = at("swapped.tmka");
    {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the tool reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    const ToolRun r = tool({"check", path});
    EXPECT_EQ(r.status, cli::kFailed);
    EXPECT_EQ(r.err, "");
    // The account's finding comes before the entry's. Position 3 now holds key 20250415500 after
    // 20250610100, which shows only because reading does not sort the entries again.
    EXPECT_EQ(r.out,
              "勘定科目 2\tbad-code\tコード「12345」は 1〜4 桁の半角数字ではありません。\n"
              "仕訳 3\tout-of-order\t優先番号「20250415500」が前の仕訳の「20250610100」より小さくなっています。\n");
}

TEST_F(ClosingCliTest, CarryWritesTheNextYearsBookAndNamesTheProfitsAccount) {
    const std::string next = at("next.tmka");
    const ToolRun r = tool({"carry", path_, next});
    EXPECT_EQ(r.status, cli::kOk) << r.err;
    EXPECT_EQ(r.err, "");
    // Sales of 3,500 less 1,000 of 仕入 give the profit of 2,500.
    EXPECT_EQ(r.out, "2,500\t繰越利益\n");
    auto read = readBookFile(next);
    ASSERT_TRUE(std::holds_alternative<Book>(read));
    const Book& carried = std::get<Book>(read);
    EXPECT_EQ(carried.info, (BookInfo{"テスト商事", "3月期末", "2026年度"}));
    EXPECT_TRUE(carried.journal.empty());
    std::vector<std::string> openings;
    for (const Account& a : carried.accounts) openings.push_back(a.name + " " + a.openingBalance);
    // The profit goes onto the old opening, 2,000 + 2,500 = 4,500, and the new book balances:
    // 12,500 = 8,000 + 4,500. 売上 and 仕入 start again at 0.
    EXPECT_EQ(openings, (std::vector<std::string>{"現金 12,500", "資本金 8,000", "繰越利益 4,500", "売上 0",
                                                  "仕入 0"}));

    // Another capital account by name; an empty journal carries the openings.
    const ToolRun named = tool({"carry", empty_, at("next2.tmka"), "--profit-to", "資本金"});
    EXPECT_EQ(named.out, "0\t資本金\n");
    EXPECT_EQ(named.status, cli::kOk);
}

TEST_F(ClosingCliTest, CarryWithoutAnAccountForTheProfitSaysHowToName) {
    Book book = book_;
    book.accounts.clear();
    // With 現金, an asset, as the only account, there is no capital account that could take the
    // profit.
    book.accounts.assign({{"100", "現金", "資産", "流動資産", "", "0"}});
    book.journal.clear();
    const ToolRun r = tool({"carry", write("plain.tmka", book), at("next.tmka")});
    EXPECT_EQ(r.status, cli::kFailed);
    EXPECT_EQ(r.err, "当期利益を繰り越す勘定科目がありません。--profit-to で指定してください。\n");
}

TEST_F(ClosingCliTest, MistakesOfTheCommandLineShowTheUsage) {
    // The books named here exist, so it is the arguments that are refused. tb takes no --from,
    // trend no period, check one book only, and carry needs two books and a value after
    // --profit-to.
    const std::vector<std::vector<std::string>> cases{
        {"tb"},
        {"tb", path_, "--from", "2025/04/01", "--to", "2025/05/01"},
        {"tb", path_, "--print"},
        {"trend", path_, "--to", "2025/05/01"},
        {"check", path_, "--save", "a.xls"},
        {"check", path_, path_},
        {"carry", path_},
        {"carry", path_, at("n.tmka"), "--profit-to"},
        {"carry", path_, at("n.tmka"), "--csv"},
    };
    for (const auto& args : cases) {
        const ToolRun r = tool(args);
        // kUsage is a status of its own, apart from kFailed for a well-formed command that could
        // not be carried out.
        EXPECT_EQ(r.status, cli::kUsage) << args[0] << " " << args.back();
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("使い方"), std::string::npos);
    }
}

}  // namespace
