#include <gtest/gtest.h>
#include <iconv.h>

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

namespace {

// iconv over a whole text, the way the conversion is defined.
std::optional<std::string> iconvWhole(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    std::string out(in.size() * 4 + 8, '\0');
    char* i = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* o = out.data();
    std::size_t outLeft = out.size();
    const bool ok = iconv(cd, &i, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string utf8Of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

// The conversion remembers each character's answer; it must be iconv's answer.
TEST(Cp932, AgreesWithIconvOnEveryCharacter) {
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        const std::string single(1, static_cast<char>(lead));
        if (const auto whole = iconvWhole("UTF-8", "CP932", single)) {
            ASSERT_EQ(cp932ToUtf8(single), *whole) << std::hex << lead;
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFF; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            if (const auto whole = iconvWhole("UTF-8", "CP932", pair))
                ASSERT_EQ(cp932ToUtf8(pair), *whole) << std::hex << lead << " " << trail;
            else
                ASSERT_EQ(cp932ToUtf8(pair).substr(0, 3), "\uFFFD") << std::hex << lead << " " << trail;
        }
    }
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string text = utf8Of(cp);
        ASSERT_EQ(utf8ToCp932(text), iconvWhole("CP932", "UTF-8", text)) << std::hex << static_cast<unsigned>(cp);
    }
}
