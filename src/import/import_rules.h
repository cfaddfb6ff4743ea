// The rules that give a statement row its counter account: "TEXT<TAB>ACCOUNT"
// one a line, the first rule whose text the row's description contains wins.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morivane {

struct ImportRule {
    std::string text;
    std::string account;
    friend bool operator==(const ImportRule&, const ImportRule&) = default;
};

// A rules file in UTF-8 (with or without a byte-order mark) or Shift_JIS.
// Blank lines are skipped; a line without exactly one tab, an empty text or
// an empty account is refused with a message naming the line.
std::variant<std::vector<ImportRule>, std::string> parseRules(std::string_view bytes);

// The file as this program writes it: UTF-8, one rule a line.
std::string rulesText(const std::vector<ImportRule>& rules);

// The first rule that matches, or nullptr. Width and letter case do not
// count: "ﾃﾞﾝｷ" in a statement matches a rule "デンキ".
const ImportRule* matchRule(const std::vector<ImportRule>& rules, std::string_view description);

// The file the windows keep the rules in, inside the working folder.
inline constexpr std::string_view kRulesFileName = "torikomi-rules.tsv";

}  // namespace morivane
