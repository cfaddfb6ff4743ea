/*
 * Walks the date-ordered journal for a single account, starting at its opening balance and posting
 * matching sides straight onto a running balance, which is range-checked at each posting.
 */
#include "reports/balance_query.h"

#include "model/classification.h"

namespace morivane {

ReportResult<Amount> balanceAt(const Book& book, std::string_view accountName, const Date& day) {
    const Account* account = book.accounts.findByName(accountName);
    if (!account) return Amount{};
    auto opening = readOpeningBalance(*account);
    if (auto* e = std::get_if<ReportError>(&opening)) return *e;
    Amount balance = std::get<Amount>(opening);
    const int debitSign = balanceSign(account->category, PostingSide::Debit);
    // Returning here means that no journal date or amount is read, so a malformed entry causes no
    // error for such an account.
    if (debitSign == 0) return balance;

    // The journal is in date order: the first later entry ends the walk.
    for (const JournalEntry& entry : book.journal) {
        auto date = readEntryDate(entry);
        // The date is read before the names are compared, so an unreadable date fails the query
        // even in an entry that does not name the account.
        if (auto* e = std::get_if<ReportError>(&date)) return *e;
        if (std::get<Date>(date) > day) break;
        for (const auto& [name, text, sign] :
             {std::tuple{&entry.debitAccount, &entry.debitAmount, debitSign},
              std::tuple{&entry.creditAccount, &entry.creditAmount, -debitSign}}) {
            if (*name != accountName) continue;
            auto amount = readEntryAmount(entry, *text);
            if (auto* e = std::get_if<ReportError>(&amount)) return *e;
            const auto next = sign > 0 ? balance.plus(std::get<Amount>(amount))
                                       : balance.minus(std::get<Amount>(amount));
            if (!next) return sumOutOfRange(accountName);
            balance = *next;
        }
    }
    return balance;
}

}  // namespace morivane
