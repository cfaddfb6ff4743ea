/*
 * Checks the steps that turn the bytes of a bank or card statement into dates, amounts and
 * columns. Bytes are decoded to UTF-8, the text is split into rows of cells, a heading row yields
 * a ColumnMap, and cells are then read as dates or amounts. The tests call these steps separately
 * and share no state; only the header test chains two, passing parseCsv's rows to findHeader. A
 * ColumnMap counts columns from 0 and marks an absent one with -1, while its option text counts
 * from 1.
 */
#include <gtest/gtest.h>

#include "import/statement.h"
#include "model/cp932.h"

using namespace morivane;

TEST(StatementText, EncodingsAreDetectedAndCanBeForced) {
    const std::string utf8 = "日付,摘要\n";
    const std::string sjis = *utf8ToCp932(utf8);
    const struct {
        const char* what;
        std::string bytes;
        TextEncoding choice;
        // ASCII bytes read the same in both encodings, and Auto must then report UTF-8.
        TextEncoding used;
        std::string text;
    } cases[] = {
        {"UTF-8", utf8, TextEncoding::Auto, TextEncoding::Utf8, utf8},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + utf8, TextEncoding::Auto, TextEncoding::Utf8, utf8},
        {"Shift_JIS", sjis, TextEncoding::Auto, TextEncoding::ShiftJis, utf8},
        {"ASCII", "a,b", TextEncoding::Auto, TextEncoding::Utf8, "a,b"},
        {"Shift_JIS forced over UTF-8", utf8, TextEncoding::ShiftJis, TextEncoding::ShiftJis,
         cp932ToUtf8(utf8)},
        {"UTF-8 forced over Shift_JIS", "a\x93\xFA", TextEncoding::Utf8, TextEncoding::Utf8,
         "a\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedText d = decodeText(c.bytes, c.choice);
        EXPECT_EQ(d.encoding, c.used);
        EXPECT_EQ(d.utf8, c.text);
        // Even a wrongly forced encoding must give valid UTF-8: the two stray bytes in the last
        // case each become U+FFFD.
        EXPECT_TRUE(isUtf8(d.utf8));
    }
}

TEST(StatementCsv, CellsQuotesAndLines) {
    const auto rows = parseCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n\"two\nlines\",x\n,\nlast");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
    EXPECT_EQ(rows[0].line, 1u);
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"two\nlines", "x"}));
    EXPECT_EQ(rows[1].line, 3u);
    EXPECT_EQ(rows[2].cells, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(rows[2].line, 5u);
    EXPECT_EQ(rows[3].cells, (std::vector<std::string>{"last"}));
    EXPECT_EQ(rows[3].line, 6u);
    EXPECT_TRUE(parseCsv("").empty());
    // An unclosed quote runs to the end rather than losing the text.
    EXPECT_EQ(parseCsv("\"open,x\ny").at(0).cells, (std::vector<std::string>{"open,x\ny"}));
}

TEST(StatementHeader, UsualHeadingsMakeTheMap) {
    const struct {
        const char* what;
        std::string csv;
        std::optional<std::size_t> index;
        ColumnMap columns;
    } cases[] = {
        {"bank", "日付,摘要,お引出し,お預入れ,残高\n", 0, {0, 1, 2, 3, -1, 4}},
        {"bank with lines above", "口座番号,1234567\n\n取引日,お取引内容,出金,入金\n", 1, {0, 1, 2, 3, -1}},
        {"net bank", "取引日,摘要,出金金額,入金金額,残高,メモ\n", 0, {0, 1, 2, 3, -1, 4}},
        {"credit union", "照会日時,2025/05/01\nお取引日,お取引内容,お支払金額,お預り金額,差引残高\n", 1,
         {0, 1, 2, 3, -1, 4}},
        {"card", "ご利用日,ご利用店名,ご利用金額,支払区分,お支払金額\n", 0, {0, 1, -1, -1, 2}},
        {"yen suffix and blanks", " 日付 ,内容,出金(円),入金（円）\n", 0, {0, 1, 2, 3, -1}},
        {"one amount", "摘要,金額,日付\n", 0, {2, 0, -1, -1, 1}},
        {"withdrawal alone is not enough", "日付,摘要,出金\n", std::nullopt, {}},
        {"no header", "2024/04/01,電気代,5000\n", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto h = findHeader(parseCsv(c.csv));
        // Stops here on a mismatch, so the dereference of c.index below cannot meet an empty
        // optional.
        ASSERT_EQ(h.has_value(), c.index.has_value());
        if (!h) continue;
        EXPECT_EQ(h->index, *c.index);
        EXPECT_EQ(h->columns, c.columns);
    }
}

TEST(StatementColumns, OptionTextBothWays) {
    const auto two = parseColumns("date=1,description=2,withdrawal=3,deposit=4");
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, (ColumnMap{0, 1, 2, 3, -1}));
    EXPECT_EQ(columnsText(*two), "date=1,description=2,withdrawal=3,deposit=4");
    // Keys may come in any order, and one amount column may stand in for the withdrawal and
    // deposit pair; description=12 becomes index 11.
    const auto one = parseColumns("amount=5,date=1,description=12");
    ASSERT_TRUE(one);
    EXPECT_EQ(*one, (ColumnMap{0, 11, -1, -1, 4}));
    for (const char* bad : {"", "date=1,description=2", "date=1,description=2,amount=0",
                            "date=1,description=2,amount=3,deposit=4", "date=1,date=2,description=3,amount=4",
                            "date=1,description=2,amount=x", "date=1,description=2,amount=3,", "memo=1",
                            "date=1,description=2,withdrawal=3"})
        EXPECT_FALSE(parseColumns(bad)) << bad;
}

TEST(StatementCells, DatesAndAmountsAsStatementsWriteThem) {
    EXPECT_EQ(statementDate(" 2024/04/01 "), (Date{2024, 4, 1}));
    EXPECT_EQ(statementDate("２０２４／４／１"), (Date{2024, 4, 1}));
    EXPECT_EQ(statementDate("2024年4月1日"), (Date{2024, 4, 1}));
    EXPECT_EQ(statementDate("20240401"), (Date{2024, 4, 1}));
    // Reiwa 1 is 2019, so year 6 is 2018 + 6 = 2024.
    EXPECT_EQ(statementDate("Ｒ６．４．１"), (Date{2024, 4, 1}));
    EXPECT_FALSE(statementDate("2024/02/30"));
    EXPECT_FALSE(statementDate("残高"));

    const struct {
        const char* text;
        // Empty means the text must be refused, as for a fraction of a yen or digits beyond 64
        // bits. A backslash passes as a yen sign because Japanese encodings show byte 5C that way.
        std::optional<std::int64_t> yen;
    } amounts[] = {
        {"1,234", 1234},  {"1234円", 1234},  {"¥1,234", 1234}, {"￥１，２３４", 1234}, {"-500", -500},
        {"－５００", -500}, {"−500", -500},  {" 7 ", 7},        {"\\300", 300},       {"12.5", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& a : amounts) {
        const auto got = statementAmount(a.text);
        ASSERT_EQ(got.has_value(), a.yen.has_value()) << a.text;
        if (got) {
            EXPECT_EQ(*got, Amount::fromYen(*a.yen)) << a.text;
        }
    }
}

TEST(StatementCells, WidthFolding) {
    EXPECT_EQ(foldWidth("ﾃﾞﾝｷﾀﾞｲ ﾊﾟﾝ ｳﾞｧ"), "デンキダイ パン ヴァ");
    EXPECT_EQ(foldWidth("ＡＢｃ１　abc"), "ABC1 ABC");
    EXPECT_EQ(foldWidth("ｶﾞｷﾞﾂﾞﾃﾞﾄﾞﾎﾟ"), "ガギヅデドポ");
    EXPECT_EQ(foldWidth("ﾅﾞ"), "ナ゛");  // no voiced form: the mark stays
    // The literal is split because a hex escape would otherwise take the following "a" as another
    // digit. The invalid byte passes through while the letter is still folded.
    EXPECT_EQ(foldWidth("\xFF" "a"), "\xFF" "A");
}
