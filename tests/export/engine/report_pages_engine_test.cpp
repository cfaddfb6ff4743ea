// The printed pages of the single reports, read from the PDF the engine makes
// of them: the footer of every template, long names and descriptions kept
// whole inside their cells, and the balance sheet's pages.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "export/report_export.h"
#include "support/engine_support.h"

namespace morivane {
namespace {

using namespace morivane::test;

int pages(const fs::path& pdf) {
    const std::string info = commandOutput("pdfinfo " + quoted(pdf));
    const auto at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

std::string pageText(const fs::path& pdf, int page) {
    std::string text = commandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                           quoted(pdf) + " -");
    std::erase(text, ' ');
    return text;
}

// A word of a page as placed on it, in points from the top left.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

std::vector<Word> words(const fs::path& pdf, int page = 1) {
    const std::string html = commandOutput("pdftotext -bbox -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                 quoted(pdf) + " -");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<Word> out;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
        out.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return out;
}

std::optional<Word> wordOf(const std::vector<Word>& ws, const std::string& text) {
    for (const Word& w : ws)
        if (w.text == text) return w;
    return std::nullopt;
}

const BookInfo kInfo{"森商事株式会社", "3月期末", "2025年度"};

fs::path savePdf(const TempFolder& folder, ReportKind kind, const ReportTable& table, const std::string& name) {
    const fs::path target = folder.path / name;
    saveReport(kind, {table, kInfo}, target);
    return target;
}

TEST(ReportPages, EveryTemplateCountsItsPagesInFigures) {
    TempFolder folder;
    const ReportTable one{"2025/03/31現在", {}, {{"a", "b", "c", "d", "e", "f"}}, "100"};
    const ReportTable trend{"月次推移（2025/04〜2025/04）",
                            {{"勘定科目", 0, Alignment::Left}, {"2025/04", 0, Alignment::Right}, {"合計", 0, Alignment::Right}},
                            {{"売上", "1,000", "1,000"}}};
    const struct {
        ReportKind kind;
        const char* name;
    } kinds[] = {
        {ReportKind::IncomeStatement, "pl"}, {ReportKind::BalanceSheet, "bs"}, {ReportKind::Ledger, "ledger"},
        {ReportKind::Journal, "journal"},    {ReportKind::TrialBalance, "tb"}, {ReportKind::MonthlyTrend, "trend"},
        {ReportKind::BookCheck, "check"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const auto pdf = savePdf(folder, k.kind, k.kind == ReportKind::MonthlyTrend ? trend : one,
                                 std::string(k.name) + ".pdf");
        ASSERT_EQ(pages(pdf), 1);
        const std::string text = pageText(pdf, 1);
        EXPECT_NE(text.find("1/1"), std::string::npos) << text;
        EXPECT_EQ(text.find("Page"), std::string::npos) << text;
        // The saved workbook carries the same footer for its own print.
        const fs::path xlsx = folder.path / (std::string(k.name) + ".xlsx");
        saveReport(k.kind, {k.kind == ReportKind::MonthlyTrend ? trend : one, kInfo}, xlsx);
        const std::string footer = commandOutput("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); "
                                       "print(z.read('xl/worksheets/sheet1.xml').decode())\" " + quoted(xlsx));
        EXPECT_NE(footer.find("<oddFooter>&amp;C&amp;P / &amp;N</oddFooter>"), std::string::npos) << footer;
        EXPECT_EQ(footer.find("Page &amp;P"), std::string::npos);
    }
    EXPECT_EQ(officesOfThisProcess(), 0);
}

constexpr const char* kLongDescription = "株式会社青葉商店様より五月分の売上代金の入金です";

TEST(ReportPages, TheLedgerKeepsLongNamesAndDescriptionsInTheirCells) {
    TempFolder folder;
    const ReportTable ledger{"ゆうちょ銀行普通預金",
                             {},
                             {{"2025/04/01", "クレジットカード未払金", kLongDescription, "1,234,567", "", "1,234,567"},
                              {"2025/04/02", "現金", "短い", "", "3,000", "1,231,567"}},
                             "120"};
    const auto pdf = savePdf(folder, ReportKind::Ledger, ledger, "ledger.pdf");
    const auto ws = words(pdf);
    const auto debitHeading = wordOf(ws, "借方");
    const auto accountLabel = wordOf(ws, "勘定");
    ASSERT_TRUE(debitHeading && accountLabel);
    // The account's name shrinks within E4: below the headings, left of 勘定.
    const auto name = wordOf(ws, "ゆうちょ銀行普通預金");
    ASSERT_TRUE(name) << "the name in one piece, not spread over two lines";
    EXPECT_GE(name->yMin, debitHeading->yMax);
    EXPECT_LE(name->xMax, accountLabel->xMin);
    // The description ends inside its column D, left of the 借方 column.
    const auto description = wordOf(ws, kLongDescription);
    ASSERT_TRUE(description);
    EXPECT_LT(description->xMax, debitHeading->xMin);
    // The counter accounts in one piece each, none reaching into 適用.
    const auto counter = wordOf(ws, "クレジットカード未払金");
    ASSERT_TRUE(counter);
    EXPECT_LT(counter->xMax, description->xMin);
}

TEST(ReportPages, TheJournalKeepsLongDescriptionsWithinThePageAtFullSize) {
    TempFolder folder;
    const auto journal = [](const std::string& description) {
        return ReportTable{"自2025/04/01至2026/03/31（単位：円）",
                           {},
                           {{"2025/04/01", "クレジットカード未払金", "1,234,567", "現金", "1,234,567", description},
                            {"", "合計", "1,234,567", "", "1,234,567", ""}}};
    };
    const auto shortOne = words(savePdf(folder, ReportKind::Journal, journal("短い"), "short.pdf"));
    const auto longOne = words(savePdf(folder, ReportKind::Journal, journal(kLongDescription), "long.pdf"));
    // The page is not scaled down for the long text: the date prints as wide.
    const auto shortDate = wordOf(shortOne, "2025/04/01"), longDate = wordOf(longOne, "2025/04/01");
    ASSERT_TRUE(shortDate && longDate);
    EXPECT_NEAR(longDate->xMax - longDate->xMin, shortDate->xMax - shortDate->xMin, 0.5);
    // The company name at its size beside the other header texts, not shrunk to half.
    const auto company = wordOf(longOne, "森商事株式会社");
    ASSERT_TRUE(company);
    EXPECT_NEAR(company->yMax - company->yMin, longDate->yMax - longDate->yMin, 1.0);
    // The description ends within the table, inside the page's margin.
    const auto description = wordOf(longOne, kLongDescription);
    ASSERT_TRUE(description);
    EXPECT_LT(description->xMax, 595.0 - 50.0);
}

// A balance sheet of n current assets and one capital account: 34 rows and n.
ReportTable balanceSheet(int assets) {
    ReportTable t{"2026/03/31現在", {}, {}};
    const auto row = [&](std::vector<std::string> cells) {
        ReportRow r;
        for (auto& c : cells) r.emplace_back(std::move(c));
        t.rows.push_back(std::move(r));
    };
    row({"資産の部", "", "", "", "", ""});
    row({"", "流動資産", "", "", "", ""});
    for (int i = 0; i < assets; ++i) row({"", "", "", "資産" + std::to_string(i), "1", i + 1 == assets ? "1" : ""});
    for (const char* s : {"固定資産", "繰延資産"}) row({"", s, "", "", "", ""});
    row({"", "", "資産合計", "", "", std::to_string(assets)});
    row({"", "", "", "", "", ""});
    row({"負債の部", "", "", "", "", ""});
    row({"", "流動負債", "", "", "", "0"});
    row({"", "固定負債", "", "", "", "0"});
    row({"", "", "負債合計", "", "", "0"});
    row({"", "", "", "", "", ""});
    row({"資本の部", "", "", "", "", ""});
    for (int i = 0; i < 16; ++i) row({"", "", "資本" + std::to_string(i), "", "", "0"});
    row({"", "", "負債および資本合計", "", "", std::to_string(assets)});
    return t;
}

TEST(ReportPages, TheBalanceSheetFitsOnePageOrBreaksBetweenSections) {
    TempFolder folder;
    // Just over a page: on one, scaled, with its last totals.
    const auto near = savePdf(folder, ReportKind::BalanceSheet, balanceSheet(24), "near.pdf");
    ASSERT_EQ(pages(near), 1);
    EXPECT_NE(pageText(near, 1).find("負債および資本合計"), std::string::npos);

    // Longer: the assets on the first page, the other sections together on the next.
    const auto longer = savePdf(folder, ReportKind::BalanceSheet, balanceSheet(40), "longer.pdf");
    ASSERT_EQ(pages(longer), 2);
    const std::string first = pageText(longer, 1), second = pageText(longer, 2);
    EXPECT_NE(first.find("資産合計"), std::string::npos);
    EXPECT_EQ(first.find("負債の部"), std::string::npos);
    EXPECT_NE(second.find("負債の部"), std::string::npos);
    EXPECT_NE(second.find("負債および資本合計"), std::string::npos);
}

}  // namespace
}  // namespace morivane
