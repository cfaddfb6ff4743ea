// The book check (帳簿の点検): what in a book's accounts, opening balances
// and journal breaks the rules the rest of the program relies on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/book.h"
#include "reports/report_table.h"

namespace morivane {

inline constexpr std::string_view kNoProblemsMessage = "問題は見つかりませんでした。";

struct CheckFinding {
    std::string location;  // 勘定科目 N, 期首残高 or 仕訳 N (1-based)
    std::string code;      // e.g. duplicate-code
    std::string message;   // Japanese
};

// Which order the positions, "an earlier account" and "the previous entry"
// follow.
enum class CheckOrder {
    Stored,  // the order the rows arrived in: for a book just read, its file's records
    Listed,  // the order the lists keep them in, as the windows show them
};

// Accounts by position, then the opening balances, then entries by position.
std::vector<CheckFinding> checkBook(const Book& book, CheckOrder order);

// 場所, コード, 内容; no caption.
const std::vector<ReportColumn>& checkColumns();
ReportTable checkTable(const std::vector<CheckFinding>& findings);

}  // namespace morivane
