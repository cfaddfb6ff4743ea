#include "model/entry_checks.h"

#include "model/amount.h"
#include "model/date.h"

namespace morivane {

namespace {

CheckedEntry fault(EntryCheck check, EntryField field) { return CheckedEntry{EntryFault{check, field}, {}}; }

}  // namespace

CheckedEntry checkEntry(const TypedEntry& t, const AccountList& accounts, AccountNames names) {
    const std::pair<const std::string*, EntryField> fields[] = {
        {&t.date, EntryField::Date},
        {&t.debitAccount, EntryField::DebitAccount},
        {&t.debitAmount, EntryField::DebitAmount},
        {&t.creditAccount, EntryField::CreditAccount},
        {&t.creditAmount, EntryField::CreditAmount},
        {&t.description, EntryField::Description},
    };
    for (const auto& [text, field] : fields)
        if (text->empty()) return fault(EntryCheck::AllFilled, field);

    if (names == AccountNames::MustBeKnown) {
        if (!accounts.findByName(t.debitAccount)) return fault(EntryCheck::AccountKnown, EntryField::DebitAccount);
        if (!accounts.findByName(t.creditAccount)) return fault(EntryCheck::AccountKnown, EntryField::CreditAccount);
    }
    if (!Amount::isNumber(t.debitAmount)) return fault(EntryCheck::AmountIsNumber, EntryField::DebitAmount);
    if (!Amount::isNumber(t.creditAmount)) return fault(EntryCheck::AmountIsNumber, EntryField::CreditAmount);
    const auto day = Date::parse(t.date);
    if (!day) return fault(EntryCheck::DateValid, EntryField::Date);
    if (t.debitAmount != t.creditAmount) return fault(EntryCheck::AmountsEqual, EntryField::CreditAmount);

    CheckedEntry checked;
    JournalEntry& e = checked.entry;
    e.date = day->slashed();
    e.debitAccount = t.debitAccount;
    e.debitAmount = t.debitAmount;
    e.creditAccount = t.creditAccount;
    e.creditAmount = t.creditAmount;
    e.description = t.description;
    e.sortKey = buildSortKey(day->compact(), e.debitAccount, accounts);
    return checked;
}

}  // namespace morivane
