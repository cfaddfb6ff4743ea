// The option parser the report commands share, for a command's own options.
#include <gtest/gtest.h>

#include "app/command_options.h"

namespace morivane::cli {
namespace {

// What is not named keeps its default; the tests below rely on --csv, --from and --to being
// allowed that way.
const OptionRules kRules{.operands = 1, .valueOptions = {"--months"}, .flagOptions = {"--detail"}};

std::optional<CommandOptions> parse(std::vector<std::string> args, const OptionRules& rules = kRules) {
    return parseCommandOptions(args, rules);
}

TEST(CommandOptions, OwnOptionsBesideTheSharedOnes) {
    // The operand stands between options, so its place does not matter. --to without --from means
    // a period from the start, and its date is kept as typed, neither checked nor padded.
    const auto o = parse({"--months", "3", "BOOK", "--detail", "--to", "2004/3/31", "--csv"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->operands, std::vector<std::string>{"BOOK"});
    ASSERT_TRUE(o->value("--months"));
    EXPECT_EQ(*o->value("--months"), "3");
    EXPECT_TRUE(o->flag("--detail"));
    EXPECT_TRUE(o->csv);
    EXPECT_EQ(o->period().kind, ReportPeriod::Kind::FromStart);
    EXPECT_EQ(o->period().toText, "2004/3/31");

    const auto plain = parse({"BOOK"});
    ASSERT_TRUE(plain);
    // An option that was not given yields a null pointer, so callers must test value() before they
    // dereference it.
    EXPECT_EQ(plain->value("--months"), nullptr);
    EXPECT_FALSE(plain->flag("--detail"));
    EXPECT_EQ(plain->period().kind, ReportPeriod{}.kind);
}

TEST(CommandOptions, EverythingAfterTheEndOfOptionsIsAnOperand) {
    const auto named = parse({"--csv", "--", "--detail"});
    ASSERT_TRUE(named);
    EXPECT_EQ(named->operands, std::vector<std::string>{"--detail"});
    EXPECT_TRUE(named->csv);
    EXPECT_FALSE(named->flag("--detail"));
    // Only the first -- ends the options; the second is an ordinary operand.
    const auto dashes = parse({"--", "--"});
    ASSERT_TRUE(dashes);
    EXPECT_EQ(dashes->operands, std::vector<std::string>{"--"});
    EXPECT_FALSE(parse({"BOOK", "--", "--csv"})) << "two operands";
}

TEST(CommandOptions, WrongCommandLines) {
    const std::vector<std::vector<std::string>> wrong{
        {"BOOK", "--months"},                    // no value
        {"BOOK", "--months", "1", "--months", "2"},
        {"BOOK", "--detail", "--detail"},
        {"BOOK", "--other"},
        {"BOOK", "--from", "2004/4/1"},          // no period without its end
        {"BOOK", "--save", "a.xls", "--print"},
        {"BOOK", "SECOND"},
        {},
    };
    // The empty list fails as well, since the rules ask for exactly one operand.
    for (const auto& args : wrong) EXPECT_FALSE(parse(args)) << testing::PrintToString(args);
    // An option the command does not take is as wrong as an unknown one.
    EXPECT_FALSE(parse({"BOOK", "--csv"}, {.operands = 1, .csv = false}));
    // The same period would be complete with --from allowed, so the refusal comes from the rule
    // alone.
    EXPECT_FALSE(parse({"BOOK", "--from", "2004/4/1", "--to", "2004/5/1"}, {.operands = 1, .from = false}));
}

}  // namespace
}  // namespace morivane::cli
