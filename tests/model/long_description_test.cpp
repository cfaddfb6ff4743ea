// The continuation of long descriptions in the entry record's unused field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "model/book_file.h"
#include "model/cp932.h"
#include "model/long_description.h"

using namespace morivane;

namespace {

// The one entry these tests save is record 1001, so 1000 records lie before it.
constexpr std::size_t kEntryRecordAt = 1000 * kRecordLength;

// Counts repetitions, not bytes: thirty あ are 90 bytes in UTF-8 but 60 in code page 932, which is
// what the record's widths are measured in.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Gives the bytes the real writer makes for a book of one entry. Were the save refused, std::get
// would throw and the test would fail there.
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

// Goes through the whole reader, so the result is the description field with its continuation
// joined on, if the reader accepts one.
std::string readDescription(const std::string& bytes) {
    return std::get<Book>(readBookBytes(bytes)).journal.at(0).description;
}

std::string field(const std::string& bytes, std::size_t offset, std::size_t width) {
    return bytes.substr(kEntryRecordAt + offset, width);
}

// The width counts bytes after conversion. The text must be one code page 932 can hold and must
// fit the width, since the subtraction is unsigned.
std::string padded(const std::string& utf8, std::size_t width) {
    const std::string b = *utf8ToCp932(utf8);
    return b + std::string(width - b.size(), ' ');
}

// CRC-16/CCITT-FALSE as the file format gives it.
std::uint16_t crc16(std::string_view bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const char ch : bytes) {
        // Through unsigned char first: where char is signed, a byte from 0x80 up, as double-byte
        // characters have, would otherwise extend its sign into the upper bits.
        crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(ch) << 8);
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// A record's description field and continuation written by hand, with check
// digits that hold: whatever refuses it is one of the other rules.
std::string fileWithBlock(const std::string& fieldBytes, std::size_t head, const std::string& tailBytes) {
    // Starts from a file the writer made, so only the two replaced ranges differ from its form.
    std::string bytes = fileWith("x");
    std::string field = fieldBytes + std::string(30 - fieldBytes.size(), ' ');
    std::string numbers = "MVD1";
    // Both lengths are written as two decimal digits, so 4 becomes "04"; they must stay below 100.
    for (const std::size_t n : {head, tailBytes.size()}) numbers += std::to_string(n / 10) + std::to_string(n % 10);
    char check[5];
    // The check covers the padded field, the mark with its lengths and the continued bytes, but
    // not the blanks after them.
    std::snprintf(check, sizeof check, "%04X", crc16(field + numbers + tailBytes));
    // 8 bytes of mark and lengths, 40 of continuation and 4 check digits make the 52 replaced
    // below, so nothing after them in the file moves.
    std::string ours = numbers + tailBytes + std::string(40 - tailBytes.size(), ' ') + check;
    bytes.replace(kEntryRecordAt + 111, 30, field);
    bytes.replace(kEntryRecordAt + 152, 52, ours);
    return bytes;
}

}  // namespace

// The field takes whole characters up to 30 bytes. In the kana case 25 one-byte characters leave
// room for two い, which makes 29 bytes; a blank fills the thirtieth and the other three い are
// continued. That blank must not turn up in the description when it is read back.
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
        // Measured in code page 932 bytes, as the writer's cut is, not in the UTF-8 length of the
        // string.
        if (utf8ToCp932(c.description)->size() <= 30) {
            EXPECT_EQ(field(bytes, 152, 100), std::string(100, ' '));
        }
    }
}

TEST(LongDescription, LayoutOfTheContinuation) {
    // 33 bytes in code page 932: the "a" and fourteen あ take 29, a fifteenth あ would end at byte
    // 31, so two あ are continued.
    const std::string bytes = fileWith("a" + repeat("あ", 16));
    const std::string ours = field(bytes, 152, 52);
    EXPECT_EQ(ours.substr(0, 8), "MVD12904");  // 29 bytes in the field, 4 here
    EXPECT_EQ(ours.substr(8, 40), padded("ああ", 40));
    EXPECT_EQ(ours.find_first_not_of("0123456789ABCDEF", 48), std::string::npos);
}

TEST(LongDescription, BeyondItsTwoPlacesIsCutAtACharacter) {
    // 30 + 40 bytes hold 35 double-byte characters; the odd cut holds one less byte.
    EXPECT_EQ(readDescription(fileWith(repeat("あ", 40))), repeat("あ", 35));
    // The field holds "a" and fourteen あ, the continuation twenty more: 34 in all, or 69 bytes.
    EXPECT_EQ(readDescription(fileWith("a" + repeat("あ", 40))), "a" + repeat("あ", 34));
}

TEST(LongDescription, BytesThatAreNotOursReadAsThePlainFormat) {
    // 41 bytes, split into 29 in the field and 12 continued, so continuation bytes 12 to 39 are
    // blanks.
    const std::string whole = "a" + repeat("あ", 20);
    const auto at = [](std::size_t offset) { return kEntryRecordAt + offset; };
    // The check does not cover those blanks, so a byte put among them is caught by a rule of its
    // own. It does cover the description field, so a rewritten field never gets the old
    // continuation added.
    const struct {
        const char* name;
        std::function<void(std::string&)> change;
        // What the field alone holds; a case that gives no text of its own expects this.
        std::string expected = "a" + repeat("あ", 14);
    } cases[] = {
        {"another mark", [&](std::string& b) { b[at(152 + 3)] = '2'; }},
        {"head length not a number", [&](std::string& b) { b[at(152 + 4)] = 'x'; }},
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
        // Shows that the untouched block is accepted, so the shorter text read afterwards comes
        // from the change.
        ASSERT_EQ(readDescription(bytes), whole);
        c.change(bytes);
        EXPECT_EQ(readDescription(bytes), c.expected);
    }
}

TEST(LongDescription, BlocksWithValidChecksCountOnlyInTheWritersForm) {
    // Asserted first, since with a wrong sum here the refusals below would pass for the wrong
    // reason.
    ASSERT_EQ(crc16("123456789"), 0x29B1);  // the standard check value of this CRC
    const std::string x28 = repeat("x", 28), x30 = repeat("x", 30);
    const std::string a = *utf8ToCp932("あ");
    // Field and tail are code page 932 bytes as they lie in the record; the expected text is
    // UTF-8, as the reader returns it.
    const struct {
        const char* name;
        std::string field;
        std::size_t head;
        std::string tail;
        std::string expected;
    } cases[] = {
        {"the writer's form", x30, 30, "yy", x30 + "yy"},
        {"the odd cut with its blank", "x" + repeat(a, 14), 29, a + a, "x" + repeat("あ", 16)},
        // The writer would have kept 30 bytes in the field.
        {"head length not the writer's cut", x28, 28, "yyy", x28},
        // Read, it would be a character no book can save.
        {"last byte half a double-byte character", x30, 30, a + a.substr(0, 1), x30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readDescription(fileWithBlock(c.field, c.head, c.tail)), c.expected);
    }
}

// The limit is 70 bytes, 30 and 40, less one when the first cut falls inside a double-byte
// character. After 69 x an あ would end at byte 71, so it is dropped whole.
TEST(LongDescription, WhatARecordKeepsOfADescription) {
    const struct {
        const char* name;
        std::string description, kept;
    } cases[] = {
        {"seventy bytes", repeat("x", 70), repeat("x", 70)},
        {"one more", repeat("x", 71), repeat("x", 70)},
        {"thirty-five double-byte characters", repeat("あ", 36), repeat("あ", 35)},
        {"the odd cut keeps 69", "a" + repeat("あ", 34) + "b", "a" + repeat("あ", 34)},
        {"no character split at the end", repeat("x", 69) + "あ", repeat("x", 69)},
        // Characters that code page 932 gives back as others stay as they were.
        {"the given code points", repeat("〜", 36), repeat("〜", 35)},
        {"text no book can hold is left to the checks", repeat("x", 70) + "😀", repeat("x", 70) + "😀"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptDescription(c.description), c.kept);
        // The emoji has no form in code page 932, so that case has no file to compare with.
        if (const auto bytes = utf8ToCp932(c.kept)) {
            // Saves the uncut description, so the writer's own cut must agree with
            // keptDescription(). The expected text makes the same trip through the code page,
            // which can change a code point.
            EXPECT_EQ(readDescription(fileWith(c.description)), cp932ToUtf8(*bytes)) << "as the writer keeps it";
        }
    }
}
