// The one book in memory: basic information, chart of accounts, journal, and
// the path it was last opened from or saved to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/book_rows.h"
#include "model/keyed_list.h"
#include "model/tax_settings.h"

namespace morivane {

// Ordered by code, compared as text: 100 before 20 before 3.
class AccountList : public KeyedList<Account, &Account::code> {
public:
    // First account whose name equals the text exactly; nullptr when none does.
    const Account* findByName(std::string_view name) const;
};

// Ordered by sort key, compared as text; equal keys keep their arrival order.
class JournalList : public KeyedList<JournalEntry, &JournalEntry::sortKey> {};

struct Book {
    BookInfo info;
    AccountList accounts;
    JournalList journal;
    std::optional<TaxSettings> taxSettings;  // none: the book knows nothing of consumption tax
    std::string path;

    // A book with no company name counts as no book in use.
    bool inUse() const { return !info.companyName.empty(); }
};

// The date as "yyyymmdd" and the first three characters of the debited
// account's code; the date alone when no account bears that name.
std::string buildSortKey(std::string_view compactDate, std::string_view debitAccountName,
                         const AccountList& accounts);

// The first n characters (not bytes) of a UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t n);

}  // namespace morivane
