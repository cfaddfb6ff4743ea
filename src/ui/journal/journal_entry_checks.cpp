/*
 * Links the widgets of an entry form to the entry checks. typed() copies the six texts out for
 * checking, and a fault found in them leads back to its widget through field() and focus(), while
 * tellEntryFault chooses the message. Nothing here keeps state: EntryForm merely borrows its
 * widgets, which must be alive during each call. The order of EntryField matters, because its
 * value indexes the column headings.
 */
#include "ui/journal/journal_entry_checks.h"

#include <QComboBox>
#include <QLineEdit>

#include "model/book_rows.h"
#include "ui/widgets/messenger.h"

namespace morivane {

TypedEntry EntryForm::typed() const {
    return TypedEntry{date->text().toStdString(),          debitAccount->currentText().toStdString(),
                      debitAmount->text().toStdString(),   creditAccount->currentText().toStdString(),
                      creditAmount->text().toStdString(),  description->text().toStdString()};
}

QWidget* EntryForm::field(EntryField f) const {
    switch (f) {
    case EntryField::Date: return date;
    case EntryField::DebitAccount: return debitAccount;
    case EntryField::DebitAmount: return debitAmount;
    case EntryField::CreditAccount: return creditAccount;
    case EntryField::CreditAmount: return creditAmount;
    case EntryField::Description: return description;
    }
    // Reached only by a value without a case above; returning the date keeps the result usable for
    // focus().
    return date;
}

void EntryForm::focus(EntryField f) const {
    QWidget* w = field(f);
    w->setFocus(Qt::OtherFocusReason);
    // A combo box keeps its typed text in an inner line edit, so the selection is made there. A
    // box that is not editable has none, and the next cast then yields null and selects nothing.
    if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

QString notInListMessage(const std::string& accountName) {
    return QString::fromStdString(accountName) +
           QStringLiteral("は勘定科目のリストにありません。リストに追加するか、違う勘定科目で処理してください。");
}

// The fields stand in the order of the entry's columns.
static_assert(static_cast<int>(EntryField::Description) == 5 && static_cast<int>(EntryField::DebitAmount) == 2);

void tellEntryFault(QWidget* parent, const TypedEntry& typed, const EntryFault& fault) {
    Messenger& m = messenger();
    switch (fault.check) {
    case EntryCheck::AllFilled:
        // The first empty field by its name, as the list heads its column.
        m.tell(parent,
               QString::fromUtf8(JournalEntry::kHeadings[static_cast<int>(fault.field)]) +
                   QStringLiteral("を入力してください。"),
               MessageIcon::None);
        return;
    // The fault carries no name, so its field decides which typed account the message quotes.
    case EntryCheck::AccountKnown:
        m.tell(parent,
               notInListMessage(fault.field == EntryField::DebitAccount ? typed.debitAccount : typed.creditAccount),
               MessageIcon::Error);
        return;
    case EntryCheck::AmountIsNumber:
        m.tell(parent, QStringLiteral("金額は半角数字で入力してください。"), MessageIcon::None);
        return;
    case EntryCheck::DateValid:
        m.tell(parent, QStringLiteral("正しい日付を入力してください。"), MessageIcon::None);
        return;
    case EntryCheck::AmountsEqual:
        m.tell(parent, QStringLiteral("借方と貸方の金額が異なります。"), MessageIcon::Error);
        return;
    }
}

}  // namespace morivane
