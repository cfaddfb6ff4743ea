// The catalogue of reports: an entry for every kind, wired to its own
// computation, and the period each reads from the options.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "reports/report_catalogue.h"
#include "sample_books.h"

namespace morivane {
namespace {

using testing::anyPeriod;
using testing::makeBook;

// Spares the cases the fifth field of Account, which stays empty here, and lets accounts without
// an opening balance leave it out.
Account account(std::string code, std::string name, std::string category, std::string section,
                std::string opening = "0") {
    return Account{std::move(code), std::move(name), std::move(category), std::move(section), "", std::move(opening)};
}

// The opening balances match, 10,000 on the asset side and 10,000 of capital, and the entries lie
// in two months. That lets the book check find nothing and gives the monthly trend a span from
// April to May.
Book sampleBook() {
    return makeBook({account("1010", "現金", "資産", "流動資産", "10,000"), account("3010", "資本金", "資本", "資本金", "10,000"),
                     account("4010", "売上高", "収益", "売上高")},
                    {{"2004/04/01", "現金", "売上高", "3,000"}, {"2004/05/02", "現金", "売上高", "2,000"}});
}

TEST(ReportCatalogue, EveryKindHasOneEntryAndEveryStatementAName) {
    // Has to be extended together with ReportKind. The catalogue must be as long as this list and
    // return each kind listed, so a kind added to the catalogue alone fails on the size, and one
    // entered twice in place of another fails on the lookup.
    const ReportKind kinds[] = {ReportKind::IncomeStatement, ReportKind::BalanceSheet, ReportKind::Ledger,
                                ReportKind::Journal,         ReportKind::TrialBalance, ReportKind::MonthlyTrend,
                                ReportKind::BookCheck};
    std::set<std::string> captions;
    int ofAccount = 0;
    for (const ReportEntry& e : reportCatalogue()) {
        ASSERT_NE(e.compute, nullptr);
        // The entry computed for one account is counted and left out of the caption checks, which
        // apply to the named statements only.
        if (e.ofAccount) {
            ++ofAccount;
            continue;
        }
        EXPECT_FALSE(e.caption.empty());
        // insert returns false in second when the caption is already in the set, which is how a
        // duplicate is found.
        EXPECT_TRUE(captions.insert(std::string(e.caption)).second) << e.caption << " twice";
    }
    EXPECT_EQ(ofAccount, 1) << "the settings list accounts for one report";
    EXPECT_EQ(reportCatalogue().size(), std::size(kinds));
    for (ReportKind k : kinds) EXPECT_EQ(reportEntry(k).kind, k);
}

// Each entry computes its own report: told apart by what stands on the frame.
TEST(ReportCatalogue, EachEntryComputesItsOwnReport) {
    const Book book = sampleBook();
    struct Case {
        ReportKind kind;
        std::string frame;
    };
    // The frame texts all differ, so an entry wired to another's computation gives the wrong one.
    // They also show the period used: first to last entry for the income statement, the last date
    // alone for the balance sheet, whole months for the trend.
    const Case cases[] = {
        {ReportKind::Ledger, "現金"},
        {ReportKind::IncomeStatement, "自2004/04/01至2004/05/02（単位：円）"},
        {ReportKind::BalanceSheet, "2004/05/02現在"},
        {ReportKind::MonthlyTrend, "月次推移（2004/04〜2004/05）"},
        {ReportKind::BookCheck, "問題は見つかりませんでした。"},
    };
    for (const Case& c : cases) {
        const ReportEntry& entry = reportEntry(c.kind);
        const auto range = resolvePeriod(book.journal, periodFor(entry, {}));
        ASSERT_TRUE(std::holds_alternative<PeriodRange>(range)) << c.frame;
        // The account name is passed only to the entry that reports on an account. The range goes
        // in as a pointer into the local variant, which lives until the comparison is done.
        const auto table = entry.compute({book, &std::get<PeriodRange>(range), entry.ofAccount ? "現金" : ""});
        ASSERT_TRUE(std::holds_alternative<ReportTable>(table)) << c.frame;
        EXPECT_EQ(std::get<ReportTable>(table).frameCaption, c.frame);
    }
    // The book is checked as it is, without a period and without entries.
    const ReportEntry& check = reportEntry(ReportKind::BookCheck);
    EXPECT_EQ(check.period, PeriodUse::None);
    // An empty Book and a null range together: the check has to return a table without touching
    // the range.
    EXPECT_TRUE(std::holds_alternative<ReportTable>(check.compute({Book{}, nullptr, {}})));
}

TEST(ReportCatalogue, EachReportReadsThePeriodItStandsOn) {
    // Both dates are given, so what a report leaves out is its own choice. The trend and the book
    // check fall back to the whole journal, and the reports at a date drop the 10 April and keep
    // the 30 April.
    const ReportPeriod chosen = anyPeriod("2004/04/10", "2004/04/30");
    struct Case {
        ReportKind kind;
        ReportPeriod::Kind read;
        bool from, to;
    };
    const Case cases[] = {
        {ReportKind::Ledger, ReportPeriod::Kind::AnyPeriod, true, true},
        {ReportKind::IncomeStatement, ReportPeriod::Kind::AnyPeriod, true, true},
        {ReportKind::Journal, ReportPeriod::Kind::AnyPeriod, true, true},
        // At a date: 任意の期間 stands at its to-date.
        {ReportKind::BalanceSheet, ReportPeriod::Kind::FromStart, false, true},
        {ReportKind::TrialBalance, ReportPeriod::Kind::FromStart, false, true},
        {ReportKind::MonthlyTrend, ReportPeriod::Kind::All, false, false},
        {ReportKind::BookCheck, ReportPeriod::Kind::All, false, false},
    };
    for (const Case& c : cases) {
        const ReportEntry& entry = reportEntry(c.kind);
        const ReportPeriod read = periodFor(entry, chosen);
        EXPECT_EQ(read.kind, c.read) << static_cast<int>(c.kind);
        // With Kind::All no date is read, so toText is compared only for the other kinds.
        if (read.kind != ReportPeriod::Kind::All) {
            EXPECT_EQ(read.toText, "2004/04/30");
        }
        // These two tell which date fields apply to a report, and they have to agree with the
        // period read above: FromStart goes with a to-date alone, All with neither.
        EXPECT_EQ(takesFromDate(entry), c.from) << static_cast<int>(c.kind);
        EXPECT_EQ(takesToDate(entry), c.to) << static_cast<int>(c.kind);
    }
}

TEST(ReportCatalogue, ANameNotListedIsToldWithTheName) {
    // The argument ends in a blank, and the message is expected to have exactly one blank before
    // は.
    EXPECT_EQ(notListedMessage("現金 "), "現金 はリストにありません。");
}

}  // namespace
}  // namespace morivane
