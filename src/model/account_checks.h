// The checks an account typed in the account editor passes before it joins
// the working chart, as data: the windows turn a fault into their message.
#pragma once

#include <optional>
#include <string_view>

#include "model/book.h"

namespace morivane {

// The fields of an account, in the order the editor shows them.
enum class AccountField { Code, Name, Category, Section, Subsection, OpeningBalance };

// The checks in the order they run; the first that fails is the fault.
enum class AccountCheck {
    AllFilled,   // code, name, the first two classes and the balance have text
    DigitsOnly,  // code and opening balance follow the number rule
    Unique,      // no other account has the code or the name (new accounts)
};

struct AccountFault {
    AccountCheck check;
    // The field to correct: the first empty one in the editor's order, the
    // code before the balance, the code before the name for a clash.
    AccountField field;

    friend bool operator==(const AccountFault&, const AccountFault&) = default;
};

struct CheckedAccount {
    std::optional<AccountFault> fault;
    // Meaningful only without a fault: revenue and expense open at "0"
    // whatever the balance field holds.
    Account account;

    explicit operator bool() const { return !fault; }
};

// A new account for the chart: every check, uniqueness against all its rows.
CheckedAccount checkNewAccount(const Account& typed, const AccountList& chart);
// A changed account: the same checks without uniqueness, which a change has
// never been held to.
CheckedAccount checkChangedAccount(const Account& typed);

// Whether a journal entry debits or credits the account of that name, which
// then cannot be removed.
bool accountInUse(std::string_view name, const JournalList& journal);

}  // namespace morivane
