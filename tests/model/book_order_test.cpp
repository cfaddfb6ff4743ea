#include <gtest/gtest.h>

#include "model/book.h"

using namespace morivane;

namespace {

Account account(std::string code, std::string name) {
    Account a;
    a.code = std::move(code);
    a.name = std::move(name);
    return a;
}

JournalEntry entry(std::string key, std::string description) {
    JournalEntry e;
    e.sortKey = std::move(key);
    e.description = std::move(description);
    return e;
}

std::vector<std::string> descriptions(const JournalList& j) {
    std::vector<std::string> out;
    for (const auto& e : j) out.push_back(e.description);
    return out;
}

}  // namespace

TEST(AccountOrder, CodesCompareAsText) {
    AccountList list;
    for (const char* c : {"3", "100", "20"}) list.insert(account(c, c));
    EXPECT_EQ(list.at(0).code, "100");
    EXPECT_EQ(list.at(1).code, "20");
    EXPECT_EQ(list.at(2).code, "3");
}

TEST(AccountLookup, FirstExactMatchOnly) {
    AccountList list;
    list.insert(account("1", "現金"));
    list.insert(account("2", "現金"));
    list.insert(account("3", "ＡＢＣ"));
    EXPECT_EQ(list.findByName("現金")->code, "1");
    EXPECT_EQ(list.findByName("現金 "), nullptr);
    EXPECT_EQ(list.findByName("ABC"), nullptr);
}

TEST(JournalOrder, EqualKeysKeepArrivalOrderAndEarlierDatesGoFirst) {
    JournalList j;
    j.insert(entry("20040110101", "a"));
    j.insert(entry("20040110101", "b"));
    j.insert(entry("20040105", "c"));
    j.insert(entry("20040110101", "d"));
    j.insert(entry("20040110100", "e"));
    EXPECT_EQ(descriptions(j), (std::vector<std::string>{"c", "e", "a", "b", "d"}));

    JournalList loaded;
    loaded.assign({entry("2", "x"), entry("1", "y"), entry("2", "z"), entry("1", "w")});
    EXPECT_EQ(descriptions(loaded), (std::vector<std::string>{"y", "w", "x", "z"}));
}

TEST(JournalIdentity, SurvivesInsertionsRemovalsAndChanges) {
    JournalList j;
    j.insert(entry("20040301", "march"));
    const RowId march = j.idAt(0);
    j.insert(entry("20040101", "january"));
    j.insert(entry("20040201", "february"));
    EXPECT_EQ(*j.positionOf(march), 2u);
    ASSERT_TRUE(j.remove(j.idAt(0)));
    EXPECT_EQ(j.find(march)->description, "march");

    // A change moves the row to its new place and keeps its identity.
    EXPECT_EQ(*j.replace(march, entry("20040115", "moved")), 0u);
    EXPECT_EQ(j.find(march)->description, "moved");
    ASSERT_TRUE(j.remove(march));
    EXPECT_EQ(j.find(march), nullptr);
    EXPECT_FALSE(j.replace(march, entry("1", "gone")));

    // A copy keeps identities, so a working copy can find the original's rows.
    const RowId feb = j.idAt(0);
    JournalList copy = j;
    EXPECT_EQ(copy.find(feb)->description, "february");
}

// Undo puts a row back where it stood among rows of the same key, with its
// identity; a place its key no longer fits falls back to the ordinary one.
TEST(JournalIdentity, RowsPutBackKeepTheirPlaceAmongEqualKeys) {
    JournalList j;
    for (const char* d : {"a", "b", "c"}) j.insert(entry("20040110", d));
    j.insert(entry("20040120", "z"));
    const RowId b = j.idAt(1);
    ASSERT_TRUE(j.remove(b));
    EXPECT_EQ(j.restore(b, entry("20040110", "b"), 1), 1u);
    EXPECT_EQ(descriptions(j), (std::vector<std::string>{"a", "b", "c", "z"}));
    EXPECT_EQ(*j.positionOf(b), 1u);

    // A change moved it behind its equals; undoing it asks for its old place.
    EXPECT_EQ(*j.replace(b, entry("20040110", "b2")), 2u);
    EXPECT_EQ(*j.replace(b, entry("20040110", "b"), 1), 1u);
    EXPECT_EQ(descriptions(j), (std::vector<std::string>{"a", "b", "c", "z"}));

    // Places that would break the order are not taken.
    EXPECT_EQ(*j.replace(b, entry("20040115", "b3"), 0), 2u);
    EXPECT_EQ(descriptions(j), (std::vector<std::string>{"a", "c", "b3", "z"}));
    const RowId z = j.idAt(3);
    ASSERT_TRUE(j.remove(z));
    EXPECT_EQ(j.restore(z, entry("20040120", "z"), 0), 3u);
    EXPECT_EQ(j.find(z)->description, "z");
    // Identities given later are still new ones.
    j.insert(entry("20040130", "new"));
    EXPECT_GT(j.idAt(4), z);
}

TEST(SortKey, DateAndFirstThreeCharactersOfTheDebitCode) {
    AccountList accounts;
    accounts.insert(account("1010", "現金"));
    accounts.insert(account("5", "預金"));
    accounts.insert(account("ｱｲｳｴ", "外来"));
    EXPECT_EQ(buildSortKey("20040110", "現金", accounts), "20040110101");
    EXPECT_EQ(buildSortKey("20040110", "預金", accounts), "200401105");
    EXPECT_EQ(buildSortKey("20040110", "不明", accounts), "20040110");
    EXPECT_EQ(buildSortKey("20040110", "外来", accounts), "20040110ｱｲｳ");
}

// A view announces a change before it happens: the list tells it the place it
// is about to use, with the table still as it was.
TEST(KeyedListAnnouncement, PlacesAreToldBeforeTheChange) {
    JournalList list;
    for (const char* k : {"1", "3", "3", "5"}) list.insert(entry(k, k));
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const std::size_t at = list.insert(entry("3", "new"), [&](std::size_t p) { told.emplace_back(p, list.size()); });
    EXPECT_EQ(at, 3u);
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{3, 4}}));

    const RowId id = list.idAt(0);
    std::optional<std::pair<std::size_t, std::size_t>> moved;
    const auto to = list.replace(id, entry("4", "moved"), {}, [&](std::size_t from, std::size_t place) {
        moved.emplace(from, place);
        EXPECT_EQ(list.at(0).description, "1") << "not yet moved";
    });
    ASSERT_TRUE(to);
    EXPECT_EQ(moved, (std::pair<std::size_t, std::size_t>{0, *to}));
    EXPECT_EQ(list.at(*to).description, "moved");
}
