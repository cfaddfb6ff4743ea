/*
 * Parses tab-separated text, one account to a line, into an account list. The first line that does
 * not fit ends the parse with a message giving its number, counted from 1, and no partial list;
 * empty text gives a list made from no accounts.
 */
#include "model/standard_chart.h"

namespace morivane {
namespace {

constexpr std::string_view kAccountTag = "ACCOUNT";

}  // namespace

std::variant<AccountList, std::string> parseChartText(std::string_view text) {
    std::vector<Account> accounts;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++number;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Steps past the newline, so a final one starts no extra line, while a blank line between
        // others is refused for its empty tag.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        Account a;
        std::size_t cells = 0;
        std::string_view tag;
        for (std::size_t from = 0;; ++cells) {
            const std::size_t tab = line.find('\t', from);
            const std::string_view cell = line.substr(from, tab == std::string_view::npos ? tab : tab - from);
            if (cells == 0)
                tag = cell;
            else if (cells <= Account::kColumns)
                a.column(static_cast<int>(cells - 1)) = std::string(cell);
            if (tab == std::string_view::npos) break;
            from = tab + 1;
        }
        if (tag != kAccountTag || cells != Account::kColumns)
            return std::to_string(number) + " 行目は ACCOUNT の行（項目 " + std::to_string(Account::kColumns) +
                   " 個）ではありません。";
        accounts.push_back(std::move(a));
    }
    AccountList list;
    list.assign(std::move(accounts));
    return list;
}

}  // namespace morivane
