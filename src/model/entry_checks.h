// The checks a typed journal entry passes before it is stored, as data: the
// windows turn a fault into their message and move the focus to its field.
#pragma once

#include <optional>
#include <string>

#include "model/book.h"

namespace morivane {

// The fields of an entry as typed, in the order the windows show them.
struct TypedEntry {
    std::string date;
    std::string debitAccount;
    std::string debitAmount;
    std::string creditAccount;
    std::string creditAmount;
    std::string description;
};

enum class EntryField { Date, DebitAccount, DebitAmount, CreditAccount, CreditAmount, Description };

// The checks in the order they run; the first that fails is the fault.
enum class EntryCheck {
    AllFilled,       // every field has text
    AccountKnown,    // both account names are in the chart (when asked for)
    AmountIsNumber,  // both amounts follow the number rule
    DateValid,       // the date is a real day
    AmountsEqual,    // debit and credit amounts are the same text
};

struct EntryFault {
    EntryCheck check;
    // The field to correct: the first empty one, the debit side before the
    // credit side, and the credit amount for amounts that differ.
    EntryField field;

    friend bool operator==(const EntryFault&, const EntryFault&) = default;
};

// Whether the account names must be accounts of the chart.
enum class AccountNames { MustBeKnown, AsTyped };

// Either what is wrong, or the entry to store: the date in its slashed form
// and the sort key from the chart.
struct CheckedEntry {
    std::optional<EntryFault> fault;
    JournalEntry entry;  // meaningful only without a fault

    explicit operator bool() const { return !fault; }
};

CheckedEntry checkEntry(const TypedEntry& typed, const AccountList& accounts, AccountNames names);

}  // namespace morivane
