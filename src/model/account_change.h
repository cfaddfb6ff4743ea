// The journal follows a change of the chart of accounts: entries that name an
// account by its former name take the new one, and entries that debit an
// account take the sort key of its code as it is now. Accounts are matched by
// their identity (a working copy of the chart keeps the book's identities);
// the entries of a name belong to the first account that bears it, as every
// lookup by name takes the first.
#pragma once

#include <cstddef>
#include <optional>

#include "model/book.h"

namespace morivane {

// How many entries name the account of that identity, on either side, by its
// name in the chart; 0 when it is not in the chart or an earlier account
// bears the same name.
std::size_t entriesUsing(const JournalList& journal, const AccountList& chart, RowId account);

struct FollowedJournal {
    JournalList journal;
    std::size_t changed = 0;  // entries with a new name or a new sort key
};

// The journal once the chart `before` has become `after`; nullopt when no
// entry changes. Unchanged entries are shared, identities kept.
std::optional<FollowedJournal> journalFollowingChart(const JournalList& journal, const AccountList& before,
                                                     const AccountList& after);

}  // namespace morivane
