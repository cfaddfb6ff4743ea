// The journal follows a change of the chart: renamed accounts carry their
// entries, a new code gives their entries new sort keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/account_change.h"
#include "model/date.h"

namespace morivane {
namespace {

Account account(std::string code, std::string name) {
    Account a;
    a.code = std::move(code);
    a.name = std::move(name);
    a.category = "資産";
    return a;
}

JournalEntry entry(std::string date, std::string debit, std::string credit, std::string description,
                   const AccountList& chart) {
    JournalEntry e{std::move(date), std::move(debit), "1,000", std::move(credit), "1,000", std::move(description), {}};
    const auto day = Date::parse(e.date);
    e.sortKey = buildSortKey(day ? day->compact() : "", e.debitAccount, chart);
    return e;
}

// The chart: 現金 1010, 普通預金 1020, 売上高 4010; the entries a, b, d, c by key.
struct Sample {
    AccountList chart;
    JournalList journal;

    Sample() {
        chart.assign({account("1010", "現金"), account("1020", "普通預金"), account("4010", "売上高")});
        journal.assign({entry("2004/04/01", "現金", "売上高", "a", chart),
                        entry("2004/04/02", "普通預金", "現金", "b", chart),
                        entry("2004/04/03", "普通預金", "売上高", "c", chart),
                        entry("2004/04/03", "現金", "現金", "d", chart)});
    }
    // The chart with the account of that name changed, as the editor's copy holds it.
    AccountList changed(const std::string& name, const std::function<void(Account&)>& change) const {
        AccountList copy = chart;
        for (std::size_t i = 0; i < copy.size(); ++i) {
            if (copy.at(i).name != name) continue;
            Account a = copy.at(i);
            change(a);
            copy.replace(copy.idAt(i), a);
            break;
        }
        return copy;
    }
};

// description: debit/credit sortKey, in journal order.
std::vector<std::string> lines(const JournalList& journal) {
    std::vector<std::string> out;
    for (const JournalEntry& e : journal)
        out.push_back(e.description + ": " + e.debitAccount + "/" + e.creditAccount + " " + e.sortKey);
    return out;
}

TEST(AccountChange, ARenamedAccountCarriesItsEntriesOnBothSides) {
    const Sample s;
    const auto followed =
        journalFollowingChart(s.journal, s.chart, s.changed("現金", [](Account& a) { a.name = "現金預金"; }));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->changed, 3u);
    EXPECT_EQ(lines(followed->journal), (std::vector<std::string>{
                                            "a: 現金預金/売上高 20040401101",
                                            "b: 普通預金/現金預金 20040402102",
                                            "d: 現金預金/現金預金 20040403101",
                                            "c: 普通預金/売上高 20040403102",
                                        }));
    // The entries keep their identities, so windows holding one still find it.
    for (std::size_t i = 0; i < s.journal.size(); ++i) EXPECT_EQ(followed->journal.idAt(i), s.journal.idAt(i));
}

TEST(AccountChange, ANewCodeGivesTheEntriesItDebitsNewKeysAndPlaces) {
    const Sample s;
    const auto followed = journalFollowingChart(s.journal, s.chart, s.changed("現金", [](Account& a) { a.code = "1510"; }));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->changed, 2u);
    // d now sorts after c on their day; b credits 現金 and keeps its key.
    EXPECT_EQ(lines(followed->journal), (std::vector<std::string>{
                                            "a: 現金/売上高 20040401151",
                                            "b: 普通預金/現金 20040402102",
                                            "c: 普通預金/売上高 20040403102",
                                            "d: 現金/現金 20040403151",
                                        }));
    const auto moved = journalFollowingChart(s.journal, s.chart, s.changed("現金", [](Account& a) { a.code = "1001"; }));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->journal.at(2).description, "d") << "a lower code moves it before c";
}

TEST(AccountChange, NamesTradedBetweenAccountsFollowBothAtOnce) {
    const Sample s;
    AccountList after = s.changed("現金", [](Account& a) { a.name = "普通預金"; });
    after.replace(after.idAt(1), [&] {
        Account a = after.at(1);
        a.name = "現金";
        return a;
    }());
    const auto followed = journalFollowingChart(s.journal, s.chart, after);
    ASSERT_TRUE(followed);
    EXPECT_EQ(lines(followed->journal), (std::vector<std::string>{
                                            "a: 普通預金/売上高 20040401101",
                                            "b: 現金/普通預金 20040402102",
                                            "d: 普通預金/普通預金 20040403101",
                                            "c: 現金/売上高 20040403102",
                                        }));
}

TEST(AccountChange, WhatNeedsNoChangeIsLeftAlone) {
    const Sample s;
    // Only the category changes: names and keys stay.
    EXPECT_FALSE(journalFollowingChart(s.journal, s.chart, s.changed("現金", [](Account& a) { a.category = "負債"; })));
    // The fourth character of a code takes no part in a key.
    EXPECT_FALSE(journalFollowingChart(s.journal, s.chart, s.changed("現金", [](Account& a) { a.code = "1019"; })));
    // An account no entry names.
    EXPECT_FALSE(journalFollowingChart(s.journal, s.chart, s.changed("売上高", [](Account& a) { a.code = "4110"; })));
}

// The entries of a name belong to the first account bearing it: renaming a
// later namesake leaves them with the first.
TEST(AccountChange, EntriesBelongToTheFirstAccountOfTheirName) {
    Sample s;
    s.chart.insert(account("9000", "現金"));
    EXPECT_EQ(entriesUsing(s.journal, s.chart, s.chart.idAt(0)), 3u);
    EXPECT_EQ(entriesUsing(s.journal, s.chart, s.chart.idAt(3)), 0u);
    AccountList after = s.chart;
    after.replace(after.idAt(3), account("9000", "予備"));
    EXPECT_FALSE(journalFollowingChart(s.journal, s.chart, after));
}

// Entries naming no account belong to one renamed to their name; an account
// merely added leaves them as they were stored.
TEST(AccountChange, EntriesOfANameWithoutAccountTakeTheAccountRenamedToIt) {
    Sample s;
    s.journal.insert(entry("2004/04/05", "雑費", "現金", "e", s.chart));
    ASSERT_EQ(s.journal.at(4).sortKey, "20040405");
    const auto followed = journalFollowingChart(s.journal, s.chart, s.changed("売上高", [](Account& a) { a.name = "雑費"; }));
    ASSERT_TRUE(followed);
    EXPECT_EQ(followed->journal.at(4).sortKey, "20040405401");

    AccountList added = s.chart;
    added.insert(account("6100", "雑費"));
    EXPECT_FALSE(journalFollowingChart(s.journal, s.chart, added));
}

TEST(AccountChange, AnEntryWhoseDateIsNoDateKeepsItsKeyButTakesTheName) {
    Sample s;
    JournalEntry odd = entry("2004/13/01", "現金", "売上高", "x", s.chart);
    odd.sortKey = "20041301101";
    s.journal.insert(odd);
    const auto followed = journalFollowingChart(s.journal, s.chart, s.changed("現金", [](Account& a) {
        a.name = "現金預金";
        a.code = "1110";
    }));
    ASSERT_TRUE(followed);
    const JournalEntry& kept = followed->journal.at(followed->journal.size() - 1);
    EXPECT_EQ(kept.description, "x");
    EXPECT_EQ(kept.debitAccount, "現金預金");
    EXPECT_EQ(kept.sortKey, "20041301101");
}

TEST(AccountChange, EntriesUsingCountsEachEntryOnce) {
    const Sample s;
    EXPECT_EQ(entriesUsing(s.journal, s.chart, s.chart.idAt(0)), 3u) << "d names 現金 on both sides";
    EXPECT_EQ(entriesUsing(s.journal, s.chart, s.chart.idAt(2)), 2u);
    EXPECT_EQ(entriesUsing(s.journal, s.chart, 999), 0u);
}

}  // namespace
}  // namespace morivane
