/*
 * Checks how statementText turns the raw bytes of a statement into UTF-8 text or into a refusal
 * message. The result is a variant, so the tests find out which of the two it holds before taking
 * it with std::get. With TextEncoding::Auto a byte that can't be decoded leads to a refusal; with
 * UTF-8 chosen it is replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "import/statement_file.h"
#include "model/cp932.h"

using namespace morivane;

// How a statement's bytes are taken in without an encoding chosen: read in
// the one they look like, or refused naming the line that is not valid in it.
TEST(StatementIntake, TheEncodingItLooksLikeOrARefusalNamingTheLine) {
    const std::string utf8 = "日付,摘要\n2024/4/1,電気代\n2024/4/2,ガス代\n";
    const std::string sjis = *utf8ToCp932(utf8);
    const struct {
        const char* what;
        std::string bytes;
        std::variant<TextEncoding, std::string> read;  // the encoding read in, or the refusal
    } cases[] = {
        {"UTF-8", utf8, TextEncoding::Utf8},
        {"Shift_JIS", sjis, TextEncoding::ShiftJis},
        {"ASCII", "a,b\n", TextEncoding::Utf8},
        {"UTF-8 with a stray byte", utf8 + "2024/4/3,水\xE6\n", "明細の 4 行目に、UTF-8 として読めないバイトがあります。"},
        {"UTF-8 cut inside its last character", utf8.substr(0, utf8.size() - 5), "明細の 3 行目に、UTF-8 として読めないバイトがあります。"},
        {"a byte-order mark makes it UTF-8", "\xEF\xBB\xBF" + sjis, "明細の 1 行目に、UTF-8 として読めないバイトがあります。"},
        {"Shift_JIS with a lead byte alone", sjis + "x\x81\n", "明細の 4 行目に、Shift_JIS として読めないバイトがあります。"},
        {"Shift_JIS with a byte no character has", "\xA0" + sjis, "明細の 1 行目に、Shift_JIS として読めないバイトがあります。"},
        {"UTF-16", std::string("\xFF\xFE" "a\0,\0b\0\n\0", 10), "明細の 1 行目に、Shift_JIS として読めないバイトがあります。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto text = statementText(c.bytes, TextEncoding::Auto);
        if (const auto* refusal = std::get_if<std::string>(&c.read)) {
            ASSERT_TRUE(std::holds_alternative<std::string>(text));
            EXPECT_EQ(std::get<std::string>(text), *refusal);
        } else {
            // The streamed std::get runs only when the assertion fails, and then the variant does
            // hold the message.
            ASSERT_TRUE(std::holds_alternative<StatementText>(text)) << std::get<std::string>(text);
            EXPECT_EQ(std::get<StatementText>(text).encoding, std::get<TextEncoding>(c.read));
            EXPECT_EQ(std::get<StatementText>(text).utf8.find("\xEF\xBF\xBD"), std::string::npos);
        }
    }
    // Chosen, it is read that way whatever it holds; a stray byte is U+FFFD.
    const auto forced = statementText(utf8 + "x\xE6\n", TextEncoding::Utf8);
    ASSERT_TRUE(std::holds_alternative<StatementText>(forced));
    EXPECT_NE(std::get<StatementText>(forced).utf8.find("x\xEF\xBF\xBD\n"), std::string::npos);
}

TEST(StatementIntake, ControlCharactersAreRemovedWithTheirLines) {
    const std::string bytes = std::string("a,b\r\nc\x01,d") + '\0' + "\r\ne\tf,g\n\x1B[2Jh,\xC2\x85i\n";
    const auto text = statementText(bytes, TextEncoding::Auto);
    ASSERT_TRUE(std::holds_alternative<StatementText>(text));
    const StatementText& t = std::get<StatementText>(text);
    EXPECT_EQ(t.utf8, "a,b\r\nc,d\r\ne f,g\n[2Jh,i\n");
    EXPECT_EQ(t.controlCharacterLines, (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(statementLinesLabel({2, 4}), "明細の 2、4 行目");
    // Five numbers are written out and the rest is counted: 7 - 5 = 2.
    EXPECT_EQ(statementLinesLabel({1, 2, 3, 4, 5, 6, 7}), "明細の 1、2、3、4、5 行目ほか 2 行");
}

TEST(StatementIntake, ALineIsBounded) {
    const std::string fits(kMaxStatementLineBytes, 'x');
    EXPECT_TRUE(std::holds_alternative<StatementText>(statementText("a\n" + fits + "\n", TextEncoding::Auto)));
    // One byte over the limit is refused, with a chosen encoding too. The newline isn't counted,
    // as the line without the extra x passes above.
    const auto refused = statementText("a\n" + fits + "x\n", TextEncoding::ShiftJis);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused));
    EXPECT_EQ(std::get<std::string>(refused), "明細の 2 行目が長すぎます（1 行 16384 バイトまで）。");
}
