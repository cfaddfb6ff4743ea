#include <gtest/gtest.h>

#include "model/cp932.h"

using namespace morivane;

namespace {

struct Mapping {
    const char* utf8;
    const char* cp932;
};

// Characters where the JIS variants of Shift-JIS, or other tables, differ
// from Microsoft's: each must map to exactly these bytes and back.
const Mapping kMicrosoftTable[] = {
    {"\\", "\x5C"},            // backslash, not a yen sign
    {"~", "\x7E"},             // tilde, not an overline
    {"①", "\x87\x40"},         // NEC row 13
    {"～", "\x81\x60"},        // U+FF5E fullwidth tilde
    {"∥", "\x81\x61"},         // U+2225
    {"－", "\x81\x7C"},        // U+FF0D fullwidth hyphen-minus
    {"￢", "\x81\xCA"},        // U+FFE2
    {"髙", "\xFB\xFC"},        // IBM extension, last cell of row 0xFB
    {"ⅰ", "\xFA\x40"},         // IBM small roman numeral
    {"ｱ", "\xB1"},             // half-width katakana is one byte
    {"会社名 ABC", "\x89\xEF\x8E\xD0\x96\xBC ABC"},
};

}  // namespace

TEST(Cp932, MicrosoftTableBothWays) {
    for (const Mapping& m : kMicrosoftTable) {
        SCOPED_TRACE(m.utf8);
        EXPECT_EQ(utf8ToCp932(m.utf8), std::optional<std::string>(m.cp932));
        EXPECT_EQ(cp932ToUtf8(m.cp932), m.utf8);
    }
}

TEST(Cp932, TextOutsideThePageIsRefusedAndNamed) {
    for (const char* text : {"😀", "é", "€", "お茶€代", "\xFF"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(utf8ToCp932(text), std::nullopt);
    }
    EXPECT_EQ(firstUnencodableCharacter("お茶€代😀"), "€");
    EXPECT_EQ(firstUnencodableCharacter("お茶代"), "");
}

TEST(Cp932, InvalidBytesBecomeReplacementCharacters) {
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\x80", "\uFFFD"},
        {"\xA0", "\uFFFD"},
        {"\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD"},
        {"A\x81", "A\uFFFD"},                  // lead byte cut off at the end
        {"\x81\x20" "B", "\uFFFD B"},          // lead byte followed by no valid second byte
        {"\xFF\x82\xA0", "\uFFFDあ"},          // conversion carries on after the bad byte
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(cp932ToUtf8(c.bytes), c.utf8);
    }
}
