// A bank statement of n rows (Shift_JIS, with its header), its rules, and a
// book of 500 accounts and 10,000 entries to import it into.
#pragma once

#include <string>
#include <vector>

#include "model/book.h"
#include "model/cp932.h"
#include "model/date.h"

namespace morivane::bench {

// Builds matching inputs for a statement import: the CSV bytes, the rules and the book agree
// through shared text. Each rule's pattern is all or part of one of the words below, and the
// accounts the rules name, 勘定科目1 to 勘定科目7, are among those the book creates. Changing a word or an
// account name on one side breaks that match.
inline constexpr const char* kStatementWords[] = {"ﾃﾞﾝｷﾀﾞｲ", "ｽｲﾄﾞｳ", "NTT", "ｶ)ﾔﾏﾀﾞ", "ｷﾕｳﾖ", "ﾃｽｳﾘﾖｳ", "ﾔﾁﾝ"};

inline std::string statementBytes(int rows) {
    std::string csv = "日付,摘要,お引出し,お預入れ,残高\r\n";
    unsigned seed = 4711;
    // Unsigned arithmetic wraps by definition, and the shift drops the low bits, whose cycles are
    // the shortest.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    for (int i = 0; i < rows; ++i) {
        const Date d{2024, 1 + i % 12, 1 + i % 28};
        // The second group starts at 100, so it needs no zero padding: 11 and 345 give 11,345.
        // That comma is why the amounts are quoted below.
        const std::string amount = std::to_string(1 + next() % 200) + "," + std::to_string(100 + next() % 900);
        const bool deposit = next() % 3 == 0;
        csv += d.slashed() + "," + kStatementWords[next() % 7] + " " + std::to_string(i) + ",\"" +
               (deposit ? "" : amount) + "\",\"" + (deposit ? amount : "") + "\",0\r\n";
    }
    return *utf8ToCp932(csv);
}

inline std::string statementRules() {
    return "ﾃﾞﾝｷ\t勘定科目1\nｽｲﾄﾞｳ\t勘定科目2\nNTT\t勘定科目3\nﾔﾏﾀﾞ\t勘定科目4\nｷﾕｳﾖ\t勘定科目5\n"
           "ﾃｽｳﾘﾖｳ\t勘定科目6\nﾔﾁﾝ\t勘定科目7\n";
}

inline Book statementBook() {
    Book b;
    b.info = {"株式会社サンプル商事", "3月期末", "2024年度"};
    std::vector<Account> accounts = {{"100", "普通預金", "資産", "流動資産", "当座資産", "1,000,000"}};
    for (int i = 1; i < 500; ++i)
        accounts.push_back({std::to_string(1000 + i), "勘定科目" + std::to_string(i), "費用", "販売費及び一般管理費", "", "0"});
    b.accounts.assign(accounts);
    std::vector<JournalEntry> journal;
    for (int j = 0; j < 10000; ++j) {
        const Date d{2023, 1 + j % 12, 1 + j % 28};
        const std::string debit = "勘定科目" + std::to_string(1 + j % 499);
        // The key is built from b.accounts, so the chart must be assigned before this loop.
        journal.push_back({d.slashed(), debit, "1,000", "普通預金", "1,000", "既存 " + std::to_string(j),
                           buildSortKey(d.compact(), debit, b.accounts)});
    }
    b.journal.assign(std::move(journal));
    return b;
}

}  // namespace morivane::bench
