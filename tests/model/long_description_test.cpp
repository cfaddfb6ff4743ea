// The continuation of long descriptions in the entry record's unused field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "model/book_file.h"
#include "model/cp932.h"

using namespace morivane;

namespace {

constexpr std::size_t kEntryRecordAt = 1000 * kRecordLength;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string fileWith(const std::string& description) {
    Book b;
    JournalEntry e;
    e.date = "2004/01/10";
    e.debitAccount = "現金";
    e.creditAccount = "売上高";
    e.debitAmount = e.creditAmount = "1";
    e.description = description;
    e.sortKey = "20040110";
    b.journal.insert(e);
    return std::get<std::string>(bookFileBytes(b));
}

std::string readDescription(const std::string& bytes) {
    return std::get<Book>(readBookBytes(bytes)).journal.at(0).description;
}

std::string field(const std::string& bytes, std::size_t offset, std::size_t width) {
    return bytes.substr(kEntryRecordAt + offset, width);
}

std::string padded(const std::string& utf8, std::size_t width) {
    const std::string b = *utf8ToCp932(utf8);
    return b + std::string(width - b.size(), ' ');
}

}  // namespace

TEST(LongDescription, RoundTripsWithThePlainFieldFirst) {
    const struct {
        const char* name;
        std::string description, plainField;
    } cases[] = {
        {"fits exactly", repeat("x", 30), repeat("x", 30)},
        {"one byte more", repeat("x", 31), repeat("x", 30)},
        {"thirty double-byte characters", repeat("あ", 30), repeat("あ", 15)},
        {"odd cut leaves a blank", "a" + repeat("あ", 29), "a" + repeat("あ", 14)},
        {"blanks at the cut", repeat("x", 28) + "  続き", repeat("x", 28) + "  "},
        {"trailing blanks after the cut", repeat("x", 30) + "y  ", repeat("x", 30)},
        {"half-width kana", repeat("ｱ", 25) + repeat("い", 5), repeat("ｱ", 25) + "いい"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = fileWith(c.description);
        EXPECT_EQ(readDescription(bytes), c.description);
        EXPECT_EQ(field(bytes, 111, 30), padded(c.plainField, 30));
        // The record's last 48 bytes stay blank, and a description that fits
        // leaves the whole unused field as the plain format has it.
        EXPECT_EQ(field(bytes, 204, 48), std::string(48, ' '));
        if (utf8ToCp932(c.description)->size() <= 30) {
            EXPECT_EQ(field(bytes, 152, 100), std::string(100, ' '));
        }
    }
}

TEST(LongDescription, LayoutOfTheContinuation) {
    const std::string bytes = fileWith("a" + repeat("あ", 16));
    const std::string ours = field(bytes, 152, 52);
    EXPECT_EQ(ours.substr(0, 8), "MVD12904");  // 29 bytes in the field, 4 here
    EXPECT_EQ(ours.substr(8, 40), padded("ああ", 40));
    EXPECT_EQ(ours.find_first_not_of("0123456789ABCDEF", 48), std::string::npos);
}

TEST(LongDescription, BeyondItsTwoPlacesIsCutAtACharacter) {
    // 30 + 40 bytes hold 35 double-byte characters; the odd cut holds one less byte.
    EXPECT_EQ(readDescription(fileWith(repeat("あ", 40))), repeat("あ", 35));
    EXPECT_EQ(readDescription(fileWith("a" + repeat("あ", 40))), "a" + repeat("あ", 34));
}

TEST(LongDescription, BytesThatAreNotOursReadAsThePlainFormat) {
    const std::string whole = "a" + repeat("あ", 20);
    const auto at = [](std::size_t offset) { return kEntryRecordAt + offset; };
    const struct {
        const char* name;
        std::function<void(std::string&)> change;
        std::string expected = "a" + repeat("あ", 14);
    } cases[] = {
        {"another mark", [&](std::string& b) { b[at(152 + 3)] = '2'; }},
        {"head length not a number", [&](std::string& b) { b[at(152 + 4)] = 'x'; }},
        {"head length not the writer's cut", [&](std::string& b) { b.replace(at(152 + 4), 2, "28"); }},
        {"no continued bytes", [&](std::string& b) { b.replace(at(152 + 6), 2, "00"); }},
        {"too many continued bytes", [&](std::string& b) { b.replace(at(152 + 6), 2, "41"); }},
        {"a continued byte changed", [&](std::string& b) { b[at(152 + 9)] ^= 1; }},
        {"check digit changed", [&](std::string& b) { b[at(152 + 51)] = b[at(152 + 51)] == '0' ? '1' : '0'; }},
        {"something past the continued bytes", [&](std::string& b) { b[at(152 + 47)] = 'z'; }},
        // Another program of the plain format changed the description and left the rest.
        {"description field rewritten",
         [&](std::string& b) { b.replace(at(111), 30, padded("a" + repeat("い", 14), 30)); },
         "a" + repeat("い", 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = fileWith(whole);
        ASSERT_EQ(readDescription(bytes), whole);
        c.change(bytes);
        EXPECT_EQ(readDescription(bytes), c.expected);
    }
}
