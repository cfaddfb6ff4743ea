// The sample book a newcomer sees first must itself follow the book's rules.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "model/amount.h"
#include "model/book.h"
#include "model/classification.h"
#include "model/cp932.h"
#include "model/date.h"

namespace morivane {
namespace {

// Checks the sample book's text file against the model's own rules. sampleLines splits the file
// into tab-separated cells, and each test reads it anew and picks its records by the first cell,
// ACCOUNT or ENTRY. A file that cannot be opened yields no lines and fails the minimum counts; a
// blank line yields no cells, so at(0) throws.
std::vector<std::vector<std::string>> sampleLines() {
    std::ifstream in(MORIVANE_SOURCE_DIR "/data/sample-book.txt");
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        // getline gives no cell after a final tab: "a", tab, "b", tab would come out as two cells,
        // not three. The empty one is added so that a record with a blank last field keeps its
        // count.
        if (!line.empty() && line.back() == '\t') cells.emplace_back();
        lines.push_back(cells);
    }
    return lines;
}

bool contains(std::span<const std::string_view> list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

TEST(SampleBook, ChartOfAccountsIsRealistic) {
    std::vector<Account> rows;
    for (const auto& c : sampleLines())
        if (c.at(0) == "ACCOUNT") {
            ASSERT_EQ(c.size(), 7u) << c.at(1);
            rows.push_back({c[1], c[2], c[3], c[4], c[5], c[6]});
        }
    ASSERT_GE(rows.size(), 30u);
    ASSERT_LE(rows.size(), 50u);
    std::set<std::string> categoriesUsed, names, codes;
    Amount debitSide, creditSide;
    for (const Account& a : rows) {
        EXPECT_TRUE(names.insert(a.name).second) << a.name;
        EXPECT_TRUE(codes.insert(a.code).second) << a.code;
        EXPECT_TRUE(contains(sectionsOf(a.category), a.section)) << a.name;
        const auto subsections = subsectionsOf(a.section);
        // A section that has no subsections must leave the field blank; otherwise the name has to
        // be in its list.
        EXPECT_TRUE(subsections.empty() ? a.subsection.empty() : contains(subsections, a.subsection)) << a.name;
        // Reformatting must change nothing, so the amount is already in the form the program
        // writes.
        EXPECT_EQ(reformatAmountText(a.openingBalance), a.openingBalance) << a.name;
        if (openingBalanceFixedAtZero(a.category)) {
            EXPECT_EQ(a.openingBalance, "0") << a.name;
        }
        const Amount opening = Amount::parse(a.openingBalance).value();
        // The category decides the side: where a debit raises the balance, the opening amount
        // counts as debit, otherwise as credit.
        Amount& side = balanceSign(a.category, PostingSide::Debit) > 0 ? debitSide : creditSide;
        side = *side.plus(opening);
        categoriesUsed.insert(a.category);
    }
    EXPECT_EQ(categoriesUsed.size(), 5u);
    EXPECT_EQ(debitSide, creditSide) << "the opening balances do not balance";
}

TEST(SampleBook, JournalFollowsTheEntryRulesInKeyOrder) {
    AccountList accounts;
    std::vector<Account> rows;
    std::vector<JournalEntry> entries;
    for (const auto& c : sampleLines()) {
        if (c.at(0) == "ACCOUNT") rows.push_back({c[1], c[2], c[3], c[4], c[5], c[6]});
        if (c.at(0) == "ENTRY") {
            ASSERT_EQ(c.size(), 8u) << c.at(1);
            entries.push_back({c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
        }
    }
    // Accounts are gathered from the whole file first, since the name lookups and sort keys below
    // need the full list wherever its lines stand.
    accounts.assign(rows);
    ASSERT_GE(entries.size(), 200u);
    std::set<int> months;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const JournalEntry& e = entries[i];
        const auto day = Date::parse(e.date);
        ASSERT_TRUE(day) << e.date;
        // Parsing and writing back must give the same text, which rules out other spellings of a
        // date.
        EXPECT_EQ(day->slashed(), e.date);
        EXPECT_GE(*day, (Date{2025, 4, 1}));
        EXPECT_LE(*day, (Date{2026, 3, 31}));
        months.insert(day->month);
        EXPECT_TRUE(accounts.findByName(e.debitAccount)) << e.debitAccount;
        EXPECT_TRUE(accounts.findByName(e.creditAccount)) << e.creditAccount;
        EXPECT_EQ(e.debitAmount, e.creditAmount) << e.date << e.description;
        EXPECT_TRUE(Amount::isNumber(e.debitAmount));
        EXPECT_EQ(reformatAmountText(e.debitAmount), e.debitAmount);
        EXPECT_FALSE(e.description.empty());
        // The limit counts CP932 bytes, so 15 two-byte characters fill it. Text that has no CP932
        // form is replaced by 99 spaces and fails.
        EXPECT_LE(utf8ToCp932(e.description).value_or(std::string(99, ' ')).size(), 30u) << e.description;
        // The stored key must equal one rebuilt from date and debit account, so changing either
        // means changing the key.
        EXPECT_EQ(e.sortKey, buildSortKey(day->compact(), e.debitAccount, accounts));
        if (i > 0) {
            EXPECT_LE(entries[i - 1].sortKey, e.sortKey);
        }
    }
    // The date range holds each month number once, so twelve means that no month lacks an entry.
    EXPECT_EQ(months.size(), 12u);
}

}  // namespace
}  // namespace morivane
