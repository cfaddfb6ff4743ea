// The standard chart a new book may start from.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "model/standard_chart.h"
#include "reports/book_check.h"
#include "reports/carry_forward.h"

using namespace morivane;

// Checks the chart from four sides: its content, a book made from it, its text against the file in
// the source tree, and the parser's answers to small texts. The last test relies on parseChartText
// returning a variant of a message and an account list: std::get throws, and so fails the test,
// when the other one comes back.
TEST(StandardChart, LoadsWithUniqueCodesAndNames) {
    const AccountList chart = standardChart();
    EXPECT_GE(chart.size(), 70u);
    EXPECT_LE(chart.size(), 100u);
    std::set<std::string> codes, names;
    for (const Account& a : chart) {
        // insert gives false in second for a value already in the set, so a duplicate is reported
        // by its own text.
        EXPECT_TRUE(codes.insert(a.code).second) << a.code;
        EXPECT_TRUE(names.insert(a.name).second) << a.name;
        EXPECT_EQ(a.openingBalance, "0") << a.name;
    }
    for (const char* name : {"現金", "普通預金", "売掛金", "買掛金", "資本金", "繰越利益剰余金", "売上高", "仕入高",
                             "給料手当", "地代家賃", "受取利息", "支払利息", "法人税等", "仮払消費税", "仮受消費税",
                             "未払消費税"})
        EXPECT_TRUE(chart.findByName(name)) << name;
    // The next year's book finds where the profit goes.
    Book book;
    book.accounts = chart;
    // Stops the test when no account is found, since the next line dereferences the result.
    ASSERT_TRUE(defaultProfitAccount(book));
    EXPECT_EQ(defaultProfitAccount(book)->name, "繰越利益剰余金");
}

TEST(StandardChart, ABookMadeFromItPassesTheCheck) {
    Book book;
    book.info = {"新会社", "3月期末", "2025年度", BusinessYear{{2025, 4, 1}, {2026, 3, 31}}};
    book.accounts = standardChart();
    const auto findings = checkBook(book, CheckOrder::Stored);
    for (const CheckFinding& f : findings) ADD_FAILURE() << f.location << " " << f.code << " " << f.message;
}

TEST(StandardChart, TheProgramCarriesTheFileOfTheTree) {
    // Binary mode, so that line ends are compared byte by byte too.
    std::ifstream in(MORIVANE_SOURCE_DIR "/data/standard-chart.txt", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(standardChartText(), file);
}

TEST(StandardChart, ALineThatIsNoAccountIsNamed) {
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"ACCOUNT\t1\t現金\t資産\t流動資産\t\t0\nACCOUNT\t2\t預金\n", "2 行目は ACCOUNT の行（項目 6 個）ではありません。"},
        {"BOOK\ta\tb\tc\n", "1 行目は ACCOUNT の行（項目 6 個）ではありません。"},
        {"ACCOUNT\t1\t現金\t資産\t流動資産\t\t0\t余り\n", "1 行目は ACCOUNT の行（項目 6 個）ではありません。"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::get<std::string>(parseChartText(c.text)), c.message);
    // Ordered by code as every chart is; a line break at the end or not, and CR LF alike.
    const auto two = std::get<AccountList>(parseChartText("ACCOUNT\t20\tb\t\t\t\t\r\nACCOUNT\t100\ta\t\t\t\t"));
    ASSERT_EQ(two.size(), 2u);
    // Code 100 comes before 20, as it does in text order but not by number.
    EXPECT_EQ(two.at(0).name, "a");
    EXPECT_EQ(two.at(1).code, "20");
}
