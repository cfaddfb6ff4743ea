/*
 * Checks the text forms of import rules and import profiles, both ways, and the matching of a
 * description to a rule. parseRules yields either the rules or one message naming the bad line,
 * whereas parseProfiles passes over lines it can't read and keeps the rest.
 */
#include <gtest/gtest.h>

#include "import/import_profiles.h"
#include "import/import_rules.h"
#include "model/cp932.h"

using namespace morivane;

TEST(ImportRules, FileFormsAndRefusals) {
    // The CRLF, the empty line and the space after the last account all have to vanish in parsing.
    const std::string text = "ﾃﾞﾝｷ\t水道光熱費\r\n\nNTT\t通信費 \n";
    const std::vector<ImportRule> expected = {{"ﾃﾞﾝｷ", "水道光熱費"}, {"NTT", "通信費"}};
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, *utf8ToCp932(text)}) {
        const auto rules = parseRules(bytes);
        ASSERT_TRUE(std::holds_alternative<std::vector<ImportRule>>(rules));
        EXPECT_EQ(std::get<std::vector<ImportRule>>(rules), expected);
    }
    EXPECT_EQ(std::get<std::vector<ImportRule>>(parseRules(rulesText(expected))), expected);

    const struct {
        const char* text;
        std::string message;
    } bad[] = {
        {"a\tb\nno tab\n", "ルールの 2 行目: 「文字列<タブ>勘定科目」の形にしてください。"},
        {"a\tb\tc\n", "ルールの 1 行目: 「文字列<タブ>勘定科目」の形にしてください。"},
        {"\tb\n", "ルールの 1 行目: 文字列がありません。"},
        {"a\t \n", "ルールの 1 行目: 勘定科目がありません。"},
    };
    for (const auto& b : bad) EXPECT_EQ(std::get<std::string>(parseRules(b.text)), b.message) << b.text;
}

TEST(ImportRules, FirstMatchWinsWhateverTheWidth) {
    const std::vector<ImportRule> rules = {{"デンキ", "水道光熱費"}, {"ntt", "通信費"}, {"ﾃﾞ", "雑費"}};
    // This description contains both デンキ and ﾃﾞ once widths are folded; the earlier rule decides,
    // so the result isn't 雑費.
    EXPECT_EQ(matchRule(rules, "ﾄｳｷｮｳﾃﾞﾝｷ")->account, "水道光熱費");
    EXPECT_EQ(matchRule(rules, "ＮＴＴ東日本")->account, "通信費");
    EXPECT_EQ(matchRule(rules, "デパート")->account, "雑費");
    EXPECT_EQ(matchRule(rules, "ガス"), nullptr);
}

TEST(ImportProfiles, RoundTripAndDamagedLines) {
    const std::vector<ImportProfile> profiles = {
        {"みどり銀行", TextEncoding::ShiftJis, {0, 1, 2, 3, -1}, "普通預金"},
        {"カード", TextEncoding::Auto, {0, 1, -1, -1, 2}, "未払金", 12},
    };
    // Columns count from 0 in ColumnMap and from 1 in the text, and a -1 is left out: {0, 1, -1,
    // -1, 2} becomes date=1,description=2,amount=3.
    const std::string text = profilesText(profiles);
    // A profile without lines to skip is written as before they could be kept.
    EXPECT_EQ(text, "みどり銀行\tshift_jis\tdate=1,description=2,withdrawal=3,deposit=4\t普通預金\n"
                    "カード\tauto\tdate=1,description=2,amount=3\t未払金\t12\n");
    EXPECT_EQ(parseProfiles(text), profiles);
    // An unknown encoding, missing columns, a negative and an empty skip count, and too few
    // fields: each costs its own line only.
    const std::string damaged = "x\tebcdic\tdate=1,description=2,amount=3\ta\n"
                                "y\tutf-8\tdate=1\ta\n"
                                "s\tutf-8\tdate=1,description=2,amount=3\ta\t-1\n"
                                "t\tutf-8\tdate=1,description=2,amount=3\ta\t\n"
                                "z\tutf-8\n\n" + text;
    EXPECT_EQ(parseProfiles(damaged), profiles);
}
