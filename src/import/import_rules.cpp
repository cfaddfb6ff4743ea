/*
 * Reads and writes the rules that lead from a statement's description to an account. parseRules
 * stops at the first bad line and returns its message in place of the rules, so a caller gets the
 * whole list or none of it. matchRule walks the list in file order and folds both sides to one
 * form.
 */
#include "import/import_rules.h"

#include "import/statement.h"

namespace morivane {

std::variant<std::vector<ImportRule>, std::string> parseRules(std::string_view bytes) {
    const std::string text = decodeText(bytes).utf8;
    std::vector<ImportRule> rules;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // Blank lines count too, so the number in a message is the line's place in the file.
        ++number;
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimBlanks(line).empty()) continue;
        const std::string at = "ルールの " + std::to_string(number) + " 行目";
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
            return at + ": 「文字列<タブ>勘定科目」の形にしてください。";
        ImportRule r{std::string(line.substr(0, tab)), std::string(trimBlanks(line.substr(tab + 1)))};
        if (r.text.empty()) return at + ": 文字列がありません。";
        if (r.account.empty()) return at + ": 勘定科目がありません。";
        rules.push_back(std::move(r));
    }
    return rules;
}

std::string rulesText(const std::vector<ImportRule>& rules) {
    std::string out;
    for (const ImportRule& r : rules) out += r.text + '\t' + r.account + '\n';
    return out;
}

// The result points into rules and lasts only while that vector is unchanged. An empty text would
// match every description; parseRules refuses such a rule.
const ImportRule* matchRule(const std::vector<ImportRule>& rules, std::string_view description) {
    const std::string folded = foldWidth(description);
    for (const ImportRule& r : rules)
        if (folded.find(foldWidth(r.text)) != std::string::npos) return &r;
    return nullptr;
}

}  // namespace morivane
