/*
 * Checks a typed account and returns either the first fault or the account ready for the chart.
 * New and changed accounts share the form check and the final adjustment; only new ones are
 * compared with the chart in between.
 */
#include "model/account_checks.h"

#include "model/amount.h"
#include "model/classification.h"

namespace morivane {

namespace {

CheckedAccount fault(AccountCheck check, AccountField field) { return {AccountFault{check, field}, {}}; }

std::optional<AccountFault> formFault(const Account& t) {
    // The third class may stay empty: not every section has subsections.
    const std::pair<const std::string*, AccountField> required[] = {
        {&t.code, AccountField::Code},
        {&t.name, AccountField::Name},
        {&t.category, AccountField::Category},
        {&t.section, AccountField::Section},
        {&t.openingBalance, AccountField::OpeningBalance},
    };
    // Emptiness is checked for all five fields before any digits: code "12a" with an empty name
    // faults the name.
    for (const auto& [text, field] : required)
        if (text->empty()) return AccountFault{AccountCheck::AllFilled, field};
    if (!Amount::isNumber(t.code)) return AccountFault{AccountCheck::DigitsOnly, AccountField::Code};
    if (!Amount::isNumber(t.openingBalance)) return AccountFault{AccountCheck::DigitsOnly, AccountField::OpeningBalance};
    return std::nullopt;
}

CheckedAccount accepted(const Account& typed) {
    CheckedAccount checked{std::nullopt, typed};
    // Comes after the form check, so even a balance about to be replaced must be filled in and
    // numeric.
    if (openingBalanceFixedAtZero(checked.account.category)) checked.account.openingBalance = "0";
    return checked;
}

}  // namespace

CheckedAccount checkNewAccount(const Account& typed, const AccountList& chart) {
    if (const auto f = formFault(typed)) return {f, {}};
    // The earliest clashing row decides; within a row the code is compared before the name.
    for (const Account& a : chart) {
        if (a.code == typed.code) return fault(AccountCheck::Unique, AccountField::Code);
        if (a.name == typed.name) return fault(AccountCheck::Unique, AccountField::Name);
    }
    return accepted(typed);
}

CheckedAccount checkChangedAccount(const Account& typed) {
    if (const auto f = formFault(typed)) return {f, {}};
    return accepted(typed);
}

// Goes by name alone, without the chart, so accounts sharing a name all count as in use.
bool accountInUse(std::string_view name, const JournalList& journal) {
    for (const JournalEntry& e : journal)
        if (e.debitAccount == name || e.creditAccount == name) return true;
    return false;
}

}  // namespace morivane
