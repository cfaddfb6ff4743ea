// Any bytes as a statement and as a rules file: reading never crashes, the
// text taken in holds no control character, and every row either names what
// is wrong with it or becomes an entry a book file can hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "import/statement_file.h"
#include "import/statement_import.h"
#include "model/visible_text.h"
#include "model/cp932.h"
#include "model/long_description.h"

namespace {

using namespace morivane;

const AccountList& chart() {
    static const AccountList accounts = [] {
        AccountList a;
        a.insert({"111", "普通預金", "資産", "流動資産", "当座資産", "0"});
        a.insert({"211", "未払金", "負債", "流動負債", "", "0"});
        a.insert({"711", "雑費", "費用", "販売費及び一般管理費", "", "0"});
        return a;
    }();
    return accounts;
}

void check(const ImportSource& source, const Account& account, const std::vector<ImportRule>& rules) {
    JournalList journal;
    journal.insert({"2024/04/01", "雑費", "1", "普通預金", "1", "x", "20240401711"});
    for (const ImportRow& r : readStatementRows(source, account, rules, journal)) {
        if (r.kind != RowKind::Transaction || !r.error.empty()) continue;
        if (!(r.amount > Amount()) || !Date::isValid(r.date.year, r.date.month, r.date.day)) std::abort();
        const JournalEntry e = importEntry(r, account.name, chart());
        if (!Amount::parse(e.debitAmount) || !Date::parse(e.date) || !utf8ToCp932(e.description)) std::abort();
        if (hasControlCharacter(e.description)) std::abort();
        // What is shown is what a book keeps.
        if (keptDescription(e.description) != e.description) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<ImportRule> rules = {{"ﾃﾞﾝｷ", "雑費"}, {"a", "雑費"}};
    if (auto parsed = parseRules(bytes); auto* own = std::get_if<std::vector<ImportRule>>(&parsed)) {
        for (const ImportRule& r : *own)
            if (r.text.empty() || r.account.empty()) std::abort();
        own->insert(own->end(), rules.begin(), rules.end());
        rules = std::move(*own);
    }
    for (const TextEncoding encoding : {TextEncoding::Auto, TextEncoding::Utf8, TextEncoding::ShiftJis}) {
        const auto taken = statementText(bytes, encoding);
        if (!std::holds_alternative<StatementText>(taken)) {
            // Refused only without a choice, or for a line too long.
            if (encoding != TextEncoding::Auto && std::get<std::string>(taken).find("長すぎます") == std::string::npos)
                std::abort();
            continue;
        }
        const StatementText& text = std::get<StatementText>(taken);
        if (!isUtf8(text.utf8) || hasControlCharacter(text.utf8, "\r\n")) std::abort();
        // Without a choice, what is read in was valid there: no stray byte became U+FFFD.
        if (encoding == TextEncoding::Auto && text.utf8.find("\xEF\xBF\xBD") != std::string::npos &&
            std::string_view(bytes).find("\xEF\xBF\xBD") == std::string_view::npos)
            std::abort();
        for (const std::optional<ColumnMap>& columns :
             {std::optional<ColumnMap>(), std::optional<ColumnMap>(ColumnMap{0, 1, 2, 3, -1}),
              std::optional<ColumnMap>(ColumnMap{2, 0, -1, -1, 1})}) {
            // A few skipped lines too, as many as the input decides.
            const auto source = statementSource(text.utf8, columns, size % 3);
            const auto* s = std::get_if<ImportSource>(&source);
            if (!s) continue;
            for (const Account& a : chart()) check(*s, a, rules);
        }
        if (encoding == TextEncoding::Auto) (void)foldWidth(text.utf8);
    }
    return 0;
}
