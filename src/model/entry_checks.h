// The checks a typed journal entry passes before it is stored, as data: the
// windows turn a fault into their message and move the focus to its field.
#pragma once

#include <optional>
#include <string>

#include "model/tax_settings.h"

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

// The 税区分 typed beside an entry, checked once checkEntry found nothing.
enum class TaxEntryField { Category, TaxAmount, BusinessType, Use };

// The checks in the order they run; the first that fails is the fault.
enum class TaxEntryCheck {
    KindRate,     // the kind and the rate fit (and the rest of the combination rules)
    RateDate,     // the rate is valid on the entry's date
    PercentDate,  // the percent fits the date
    NotAllowed,   // a 事業区分, 用途区分 or percent only where the kind takes one
    TaxAmountIsNumber,  // the 消費税額 is whole yen in half-width digits, or empty
};

struct TaxEntryFault {
    TaxEntryCheck check;
    TaxEntryField field;
    int percent = 0;  // PercentDate: the date's percent, for the message

    // The window's message: "税区分と税率の組み合わせが正しくありません。", ...
    std::string message() const;
    friend bool operator==(const TaxEntryFault&, const TaxEntryFault&) = default;
};

struct CheckedTax {
    std::optional<TaxEntryFault> fault;
    TaxCategory category;  // meaningful only without a fault: with the typed 消費税額

    explicit operator bool() const { return !fault; }
};

// `taxAmount` is the 消費税額 field as typed ("1,000"; empty: computed).
CheckedTax checkEntryTax(const TaxCategory& typed, const std::string& taxAmount, const Date& date);

// The warning line under the 消費税額 field when a typed tax is more than
// 1 yen from the one computed from the amount; the tax is kept as typed.
std::optional<std::string> taxAmountWarning(const JournalEntry& e, TaxRounding rounding);

}  // namespace morivane
