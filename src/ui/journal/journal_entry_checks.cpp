#include "ui/journal/journal_entry_checks.h"

#include "model/amount.h"
#include "model/date.h"
#include "ui/widgets/messenger.h"

namespace morivane {

bool checkAllFilled(QWidget* parent, const TypedEntry& t) {
    if (!t.date.isEmpty() && !t.debitAccount.isEmpty() && !t.debitAmount.isEmpty() &&
        !t.creditAccount.isEmpty() && !t.creditAmount.isEmpty() && !t.description.isEmpty())
        return true;
    messenger().tell(parent, QStringLiteral("すべての項目を入力してください。"), MessageIcon::None);
    return false;
}

std::optional<JournalEntry> checkedJournalEntry(QWidget* parent, const TypedEntry& t,
                                                const AccountList& accounts) {
    Messenger& m = messenger();
    if (!Amount::isNumber(t.debitAmount.toStdString()) || !Amount::isNumber(t.creditAmount.toStdString())) {
        m.tell(parent, QStringLiteral("金額は半角数字で入力してください。"), MessageIcon::None);
        return std::nullopt;
    }
    const auto day = Date::parse(t.date.toStdString());
    if (!day) {
        m.tell(parent, QStringLiteral("正しい日付を入力してください。"), MessageIcon::None);
        return std::nullopt;
    }
    if (t.debitAmount != t.creditAmount) {
        m.tell(parent, QStringLiteral("借方と貸方の金額が異なります。"), MessageIcon::Error);
        return std::nullopt;
    }
    JournalEntry e;
    e.date = day->slashed();
    e.debitAccount = t.debitAccount.toStdString();
    e.debitAmount = t.debitAmount.toStdString();
    e.creditAccount = t.creditAccount.toStdString();
    e.creditAmount = t.creditAmount.toStdString();
    e.description = t.description.toStdString();
    e.sortKey = buildSortKey(day->compact(), e.debitAccount, accounts);
    return e;
}

}  // namespace morivane
