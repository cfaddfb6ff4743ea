/*
 * Checks that control characters in a text are replaced by a backslash, an x and two hex digits,
 * while other text passes unchanged. The yes-or-no test for such characters must agree with the
 * replacement in every case of the table.
 */
#include <gtest/gtest.h>

#include "model/visible_text.h"

using namespace morivane;

TEST(VisibleText, ControlCharactersAreShownByTheirCodes) {
    // The length 3 keeps the text from ending at its null byte, and the split literal stops the
    // hex escape before the digits 31.
    const struct {
        std::string text, shown;
    } cases[] = {
        {"お茶代", "お茶代"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1B[2Jclear", "\\x1B[2Jclear"},
        {"tab\tand\nline", "tab\\x09and\\x0Aline"},
        {"del\x7F", "del\\x7F"},
        {"c1\xC2\x9B" "31m", "c1\\x9B31m"},   // U+009B, a terminal's CSI
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},    // U+00A0 is text
        {"\\x41", "\\x41"},                  // a backslash stays itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(visibleText(c.text), c.shown);
        EXPECT_EQ(hasControlCharacter(c.text), c.shown != c.text) << c.shown;
    }
    std::string out;
    // The last argument names control characters to let through: the tab stays, while byte 1 is
    // still written out.
    appendVisible(out, "a\tb\x01", "\t");
    EXPECT_EQ(out, "a\tb\\x01");
    EXPECT_FALSE(hasControlCharacter("a\tb", "\t"));
}
