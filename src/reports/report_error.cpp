/*
 * Turns the book's stored texts into amounts and dates, or into a message that names the entry or
 * account at fault. Each reader returns either the value or the error, so a report can stop at the
 * first bad text and hand the message on.
 */
#include "reports/report_error.h"

namespace morivane {
namespace {

std::string describeEntry(const JournalEntry& e) {
    return "仕訳（日付「" + e.date + "」、借方「" + e.debitAccount + "」、貸方「" + e.creditAccount +
           "」、適用「" + e.description + "」）";
}

}  // namespace

// The entry serves just to word the message; text is the side being read. Parsing comes first, and
// isNumber then tells a number too large to hold from a text that is no number.
ReportResult<Amount> readEntryAmount(const JournalEntry& entry, const std::string& text) {
    if (const auto a = Amount::parse(text)) return *a;
    if (Amount::isNumber(text))
        return ReportError{describeEntry(entry) + "の金額「" + text + "」は計算できる範囲を超えています。"};
    return ReportError{describeEntry(entry) + "の金額「" + text + "」は数値ではありません。"};
}

ReportResult<Amount> readOpeningBalance(const Account& account) {
    const std::string& text = account.openingBalance;
    if (text.empty()) return Amount{};  // an unset balance counts as 0
    if (const auto a = Amount::parse(text)) return *a;
    if (Amount::isNumber(text))
        return ReportError{"勘定科目「" + account.name + "」の期首残高「" + text + "」は計算できる範囲を超えています。"};
    return ReportError{"勘定科目「" + account.name + "」の期首残高「" + text + "」は数値ではありません。"};
}

ReportResult<Date> readEntryDate(const JournalEntry& entry) {
    if (const auto d = Date::parse(entry.date)) return *d;
    return ReportError{describeEntry(entry) + "の日付「" + entry.date + "」は日付ではありません。"};
}

ReportError sumOutOfRange(std::string_view accountName) {
    return ReportError{"勘定科目「" + std::string(accountName) + "」の集計が計算できる範囲を超えました。"};
}

}  // namespace morivane
