/*
 * Maps a column number to the matching text field of an account or journal entry, so callers can
 * walk a row by index.
 */
#include "model/book_rows.h"

#include <stdexcept>

namespace morivane {

const std::string& Account::column(int c) const {
    // The cast only borrows the switch below, which hands back a reference and changes nothing.
    return const_cast<Account*>(this)->column(c);
}

std::string& Account::column(int c) {
    switch (c) {
    case 0: return code;
    case 1: return name;
    case 2: return category;
    case 3: return section;
    case 4: return subsection;
    case 5: return openingBalance;
    }
    // Negative numbers and those from kColumns up end here.
    throw std::out_of_range("Account column");
}

const std::string& JournalEntry::column(int c) const {
    return const_cast<JournalEntry*>(this)->column(c);
}

std::string& JournalEntry::column(int c) {
    switch (c) {
    case 0: return date;
    case 1: return debitAccount;
    case 2: return debitAmount;
    case 3: return creditAccount;
    case 4: return creditAmount;
    case 5: return description;
    case 6: return sortKey;
    }
    throw std::out_of_range("JournalEntry column");
}

}  // namespace morivane
