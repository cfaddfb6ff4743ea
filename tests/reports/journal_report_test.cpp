/*
 * Computes the journal report for periods of small books and compares it with rows written by
 * hand. The report lists the entries of the range with their texts untouched and closes with a 合計
 * row of both sides, or returns an error when an amount cannot be read or summed. Books come from
 * makeBook, and journalOf resolves the period and runs the report in one step.
 */
#include <gtest/gtest.h>

#include "reports/income_statement.h"
#include "reports/journal_report.h"
#include "sample_books.h"

using namespace morivane;
using namespace morivane::testing;

namespace {

const std::vector<Account> kAccounts{{"100", "現金", "資産", "流動資産", "", "0"},
                                     {"400", "売上", "収益", "売上高", "", "0"},
                                     {"500", "仕入", "費用", "売上原価", "", "0"}};

// Meant for periods that resolve: on a failure std::get throws std::bad_variant_access, and the
// test ends there without the period's own message.
ReportResult<ReportTable> journalOf(const Book& book, const ReportPeriod& period) {
    return journalReport(book, std::get<PeriodRange>(resolvePeriod(book.journal, period)));
}

}  // namespace

TEST(JournalReport, ListsThePeriodsEntriesAsStoredAndTheirTotals) {
    Book book = makeBook(kAccounts, {{"2004/04/01", "現金", "売上", "1,000.6", "店頭"},
                                     {"2004/04/02", "仕入", "現金", "0.6", "\t仕入 A "},
                                     {"2004/05/01", "現金", "売上", "700"}});
    // Both sides as stored, even where they differ.
    JournalEntry last = book.journal.at(2);
    // Worth the same 700 but written differently, so a report that reformatted amounts, or copied
    // the debit text to the credit side, would show up in the rows.
    last.creditAmount = "0700";
    book.journal.replace(book.journal.idAt(2), last);
    struct Case {
        const char* what;
        ReportPeriod period;
        Rows rows;
    } cases[] = {
        // Summed exactly and rounded once: 1,001.2, where the rounded rows would add up to 1,002.
        {"to the end of April",
         fromStart("2004/04/30"),
         {{"2004/04/01", "現金", "1,000.6", "売上", "1,000.6", "店頭"},
          {"2004/04/02", "仕入", "0.6", "現金", "0.6", "\t仕入 A "},
          {"", "合計", "1,001", "", "1,001", ""}}},
        {"from a day inside",
         anyPeriod("2004/4/2", "2004/05/01"),
         {{"2004/04/02", "仕入", "0.6", "現金", "0.6", "\t仕入 A "},
          {"2004/05/01", "現金", "700", "売上", "0700", "摘要"},
          {"", "合計", "701", "", "701", ""}}},
        {"before the first entry", fromStart("2004/03/31"), {{"", "合計", "0", "", "0", ""}}},
    };
    // In the second case 0.6 + 700 = 700.6 is rounded to 701. A period without entries still gives
    // the 合計 row, with 0 on both sides.
    for (const Case& c : cases) {
        const auto result = journalOf(book, c.period);
        ASSERT_TRUE(std::holds_alternative<ReportTable>(result)) << c.what;
        const ReportTable& table = std::get<ReportTable>(result);
        EXPECT_EQ(table.texts(), c.rows) << c.what;
        const auto range = std::get<PeriodRange>(resolvePeriod(book.journal, c.period));
        EXPECT_EQ(table.frameCaption, periodLine(book, range)) << c.what;
    }
}

TEST(JournalReport, ABadAmountOrAnOverflowStopsIt) {
    // In the second case the two amounts debit different accounts, so no single account is debited
    // beyond the range. Only the column total reaches 1,800,000,000,000,000, and the message names
    // that total.
    struct Case {
        std::vector<Posting> postings;
        std::string inMessage;
    } cases[] = {
        {{{"2004/04/01", "現金", "売上", "1.2.3"}}, "「1.2.3」"},
        {{{"2004/04/01", "現金", "売上", "900,000,000,000,000"}, {"2004/04/02", "仕入", "現金", "900,000,000,000,000"}},
         "借方の合計"},
    };
    for (const Case& c : cases) {
        const Book book = makeBook(kAccounts, c.postings);
        const auto result = journalOf(book, all());
        ASSERT_TRUE(std::holds_alternative<ReportError>(result)) << c.inMessage;
        EXPECT_NE(std::get<ReportError>(result).message.find(c.inMessage), std::string::npos)
            << std::get<ReportError>(result).message;
    }
}
