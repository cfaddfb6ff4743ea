/*
 * Changes or deletes one journal entry through the session, holding the entry's identity and
 * looking it up afresh at each use. The constructor builds the fields and fills them from the
 * book; changeEntry puts the typed texts through the entry checks and replaces the entry, while
 * deleteEntry asks first and then removes it. Both test entryStillThere before they act, since the
 * book can change while this modeless window is open. The window closes once the work is done and
 * stays open after a failed check or a declined question.
 */
#include "ui/journal/correction_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/amount.h"
#include "model/book_rows.h"
#include "model/date.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/widgets/half_width_digits.h"
#include "ui/books/book_session.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/journal/journal_entry_checks.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/window_font.h"

namespace morivane {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CorrectionDialog::CorrectionDialog(BookSession& session, RowId entry, QWidget* parent)
    : QDialog(parent), session_(session), entry_(entry) {
    // Closing destroys the dialog, so a plain pointer to it must not be used after that. The
    // session is held by reference and has to outlive the dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(u8("仕訳訂正"));

    auto* frame = new QGroupBox(u8("仕訳訂正"), this);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setVerticalSpacing(5);
    dateEdit = new QLineEdit(frame);
    dateEdit->setMaxLength(11);  // 平成31年12月31日
    takeFullWidthDigits(dateEdit);
    dateEdit->setFont(fieldFont());
    debitAccountBox = new AccountSelector(frame);
    debitAmountEdit = new AmountField(frame);
    debitAmountEdit->setFont(fieldFont());
    creditAccountBox = new AccountSelector(frame);
    creditAmountEdit = new AmountField(frame);
    creditAmountEdit->setFont(fieldFont());
    descriptionEdit = new QLineEdit(frame);
    descriptionEdit->setMaxLength(30);
    descriptionEdit->setFont(fieldFont());
    // The fields of an entry in its columns' order, labelled by their headings.
    QWidget* fields[] = {dateEdit,         debitAccountBox,  debitAmountEdit,
                         creditAccountBox, creditAmountEdit, descriptionEdit};
    // The date field takes column 1 alone, leaving column 2 of its row for the example added
    // below; the other five fields span both columns.
    for (int r = 0; r < 6; ++r) {
        grid->addWidget(new QLabel(u8(JournalEntry::kHeadings[r]), frame), r, 0);
        grid->addWidget(fields[r], r, 1, 1, r == 0 ? 1 : 2);
    }
    grid->addWidget(new QLabel(u8("例：2004/01/10"), frame), 0, 2);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);

    changeButton = new QPushButton(u8("変更(&H)"), this);
    deleteButton = new QPushButton(u8("削除(&D)"), this);
    cancelButton = new QPushButton(u8("キャンセル(&C)"), this);
    changeButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(changeButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    setFixedDialogFrame(this, 5370, 4170);

    connect(changeButton, &QPushButton::clicked, this, &CorrectionDialog::changeEntry);
    connect(deleteButton, &QPushButton::clicked, this, &CorrectionDialog::deleteEntry);
    // Esc rejects the dialog, which closes it like this button.
    connect(cancelButton, &QPushButton::clicked, this, &CorrectionDialog::reject);
    // Another book has other entries whose identities may repeat this one's.
    connect(&session_, &BookSession::bookReplaced, this, [this] { entry_.reset(); });

    // Runs last: it needs the fields built and dereferences entry_ without testing it, which holds
    // as long as no book replacement has emptied it.
    loadEntry();
}

void CorrectionDialog::loadEntry() {
    const JournalEntry* e = session_.book().journal.find(*entry_);
    // An entry already gone leaves the fields empty; the change and delete buttons then report it
    // through entryStillThere.
    if (!e) return;
    dateEdit->setText(qs(e->date));
    debitAmountEdit->setText(qs(e->debitAmount));
    creditAmountEdit->setText(qs(e->creditAmount));
    descriptionEdit->setText(qs(e->description));
    debitAccountBox->fillFrom(session_.book().accounts);
    creditAccountBox->fillFrom(session_.book().accounts);
    // The entry's own account goes in at index 0 and is selected below, so it shows even when the
    // chart no longer has that name. changeEntry still demands a known account before it saves.
    debitAccountBox->insertItem(0, qs(e->debitAccount));
    creditAccountBox->insertItem(0, qs(e->creditAccount));
    debitAccountBox->setCurrentIndex(0);
    creditAccountBox->setCurrentIndex(0);
}

bool CorrectionDialog::entryStillThere() {
    // entry_ is tested before it is dereferenced, because replacing the book empties it.
    if (entry_ && session_.book().journal.find(*entry_)) return true;
    messenger().tell(this, u8("この仕訳はすでに削除されているため、変更も削除もできません。"), MessageIcon::Warning);
    // Deletion on close is deferred to the event loop, so this method and its caller can still
    // return normally; callers must do nothing more than that.
    close();
    return false;
}

void CorrectionDialog::changeEntry() {
    // As in the main window: Enter leaves the focus in the amount field.
    if (auto* amount = qobject_cast<AmountField*>(focusWidget())) amount->reformat();
    if (!entryStillThere()) return;

    const EntryForm form{dateEdit,         debitAccountBox,  debitAmountEdit,
                         creditAccountBox, creditAmountEdit, descriptionEdit};
    const TypedEntry typed = form.typed();
    // Accounts must be in the chart, as for a new entry: a name outside it
    // would count in neither statement.
    auto checked = checkEntry(typed, session_.book().accounts, AccountNames::MustBeKnown);
    // The dialog stays open with the typed texts untouched, and the focus goes to the field at
    // fault.
    if (checked.fault) {
        tellEntryFault(this, typed, *checked.fault);
        form.focus(checked.fault->field);
        return;
    }
    session_.replaceEntry(*entry_, std::move(checked.entry));
    close();
}

void CorrectionDialog::deleteEntry() {
    if (!entryStillThere()) return;
    // The entry named on a second line: the list row selected may not be the one meant.
    const JournalEntry& e = *session_.book().journal.find(*entry_);
    // Amounts are compared as texts and shown once when equal: 500 and 500 give "500", while 500
    // and 300 give "500 / 300".
    QString amount = qs(e.debitAmount);
    if (e.creditAmount != e.debitAmount) amount += u8(" / ") + qs(e.creditAmount);
    // One arg call with five texts fills all places in a single pass, so a "%1" inside a
    // description is not taken for a place.
    const QString named = u8("%1　借方 %2　貸方 %3　%4　%5")
                              .arg(qs(e.date), qs(e.debitAccount), qs(e.creditAccount), amount, qs(e.description));
    // The reference e must not be read after this question, as its entry may be gone by then;
    // named already holds copies of the texts.
    if (!messenger().ask(this, u8("選択項目を削除してもよろしいでしょうか\n") + named, MessageIcon::Question, true))
        return;
    // The question may have been open while the book changed underneath.
    if (!entryStillThere()) return;
    session_.removeEntry(*entry_);
    close();
}

}  // namespace morivane
