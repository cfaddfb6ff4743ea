/*
 * Runs entries made of typed text through matches() and checks whether a journal filter shows
 * them. The first test holds one sale fixed and varies the filter, so a case's result rests on the
 * conditions its own setter writes. The second holds a filter and varies the entry, with dates and
 * amounts that are loosely typed or unreadable. Both treat a condition left unset as no
 * restriction and a bound as part of its range.
 */
#include <gtest/gtest.h>

#include "model/journal_filter.h"

namespace morivane {
namespace {

JournalEntry entry(const char* date, const char* debit, const char* debitAmount, const char* credit,
                   const char* creditAmount, const char* description) {
    return JournalEntry{date, debit, debitAmount, credit, creditAmount, description, ""};
}

Amount yen(std::int64_t y) { return Amount::fromYen(y); }

TEST(JournalFilter, EachConditionAndTheirCombination) {
    // The amounts carry a thousands comma, so the bounds below, given as plain yen such as 12000,
    // also check that the typed text is read as a number.
    const JournalEntry sale = entry("2025/04/15", "現金", "12,000", "売上高", "12,000", "店頭売上（Ａ社）");
    using Side = JournalFilter::Side;
    using F = JournalFilter&;
    // The setter is a plain function pointer, so the lambdas in the table must capture nothing.
    struct Case { const char* name; void (*set)(F); bool shown; };
    const Case cases[] = {
        {"no condition", [](F) {}, true},
        {"from the day itself", [](F f) { f.from = Date{2025, 4, 15}; }, true},
        {"from the day after", [](F f) { f.from = Date{2025, 4, 16}; }, false},
        {"to the day itself", [](F f) { f.to = Date{2025, 4, 15}; }, true},
        {"to the day before", [](F f) { f.to = Date{2025, 4, 14}; }, false},
        {"within a month", [](F f) { f.from = Date{2025, 4, 1}; f.to = Date{2025, 4, 30}; }, true},
        {"debit side under either", [](F f) { f.account = "現金"; }, true},
        {"credit side under either", [](F f) { f.account = "売上高"; }, true},
        {"debit only, debit account", [](F f) { f.account = "現金"; f.side = Side::Debit; }, true},
        {"debit only, credit account", [](F f) { f.account = "売上高"; f.side = Side::Debit; }, false},
        {"credit only, credit account", [](F f) { f.account = "売上高"; f.side = Side::Credit; }, true},
        {"credit only, debit account", [](F f) { f.account = "現金"; f.side = Side::Credit; }, false},
        {"a name is whole, not a part", [](F f) { f.account = "現"; }, false},
        {"another account", [](F f) { f.account = "普通預金"; }, false},
        {"amount at its lower bound", [](F f) { f.minAmount = yen(12000); }, true},
        {"amount below the lower bound", [](F f) { f.minAmount = yen(12001); }, false},
        {"amount at its upper bound", [](F f) { f.maxAmount = yen(12000); }, true},
        {"amount above the upper bound", [](F f) { f.maxAmount = yen(11999); }, false},
        {"text in the middle", [](F f) { f.text = "売上（"; }, true},
        {"full-width letters as typed", [](F f) { f.text = "Ａ社"; }, true},
        {"half-width letters are other letters", [](F f) { f.text = "A社"; }, false},
        {"all conditions hold",
         [](F f) { f = {Date{2025, 4, 1}, Date{2025, 4, 30}, "売上高", Side::Credit, yen(10000), yen(20000), "売上"}; },
         true},
        {"all but the text hold",
         [](F f) { f = {Date{2025, 4, 1}, Date{2025, 4, 30}, "売上高", Side::Credit, yen(10000), yen(20000), "仕入"}; },
         false},
    };
    for (const Case& c : cases) {
        // A new filter for each case; a shared one would carry conditions over from the case
        // before.
        JournalFilter filter;
        c.set(filter);
        EXPECT_EQ(matches(filter, sale), c.shown) << c.name;
    }
}

TEST(JournalFilter, EntriesOfBooksMadeElsewhere) {
    // Dates in another typed form still compare by day; an amount that is no
    // number matches no amount range, yet the other side's amount may.
    JournalFilter april;
    // Compared as text, "2025/4/5" would sort after "2025/04/30", because '4' is greater than '0'
    // at the month's first place, and the first entry below would be missed.
    april.from = Date{2025, 4, 1};
    april.to = Date{2025, 4, 30};
    EXPECT_TRUE(matches(april, entry("2025/4/5", "現金", "1", "売上高", "1", "")));
    EXPECT_FALSE(matches(april, entry("2025/5/1", "現金", "1", "売上高", "1", "")));
    // A date that cannot be read falls outside a range with bounds.
    EXPECT_FALSE(matches(april, entry("不明", "現金", "1", "売上高", "1", "")));
    JournalFilter cheap;
    // Only an upper bound is set, so an unreadable amount taken as 0 would wrongly pass; with "50"
    // on the credit side, that side alone satisfies it.
    cheap.maxAmount = Amount::fromYen(100);
    EXPECT_FALSE(matches(cheap, entry("2025/04/01", "現金", "abc", "売上高", "abc", "")));
    EXPECT_TRUE(matches(cheap, entry("2025/04/01", "現金", "abc", "売上高", "50", "")));
    EXPECT_TRUE(matches(JournalFilter{}, entry("", "", "", "", "", "")));
}

}  // namespace
}  // namespace morivane
