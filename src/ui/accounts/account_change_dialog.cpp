/*
 * Edits one account of the account editor's working list, found by its row identity and not by its
 * position. The constructor fills the fields from that row and ties the three classification lists
 * to the focus. The change button checks the typed account, asks about entries that use the old
 * name and hands the result to the editor's replaceAccount; the book itself is only read here. The
 * editor is both the parent and a kept reference, so the dialog does not outlive it.
 */
#include "ui/accounts/account_change_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/account_change.h"
#include "model/account_checks.h"
#include "model/classification.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/book_session.h"
#include "ui/widgets/amount_field.h"
#include "ui/accounts/classification_fields.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/focus_hooks.h"
#include "ui/widgets/messenger.h"

namespace morivane {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Shows the account's stored value as the only choice; the full set of choices comes in when the
// focus reaches the lists.
void showOne(QComboBox* list, const std::string& text) {
    list->clear();
    list->addItem(q(text));
    list->setCurrentIndex(0);
}

}  // namespace

// Members are initialised in the order the class declares them, so fieldsGroup must stay declared
// ahead of the widgets that take it as parent.
AccountChangeDialog::AccountChangeDialog(AccountEditor& editor, RowId row)
    : QDialog(&editor),
      fieldsGroup(new QGroupBox(QStringLiteral("勘定科目追加・変更"), this)),
      codeLabel(new QLabel(QStringLiteral("コード（4桁まで、英字不可）"), fieldsGroup)),
      codeEdit(new QLineEdit(fieldsGroup)),
      nameLabel(new QLabel(QStringLiteral("勘定科目"), fieldsGroup)),
      nameEdit(new QLineEdit(fieldsGroup)),
      categoryLabel(new QLabel(QStringLiteral("所属1"), fieldsGroup)),
      categoryBox(new QComboBox(fieldsGroup)),
      sectionLabel(new QLabel(QStringLiteral("所属2"), fieldsGroup)),
      sectionBox(new QComboBox(fieldsGroup)),
      subsectionLabel(new QLabel(QStringLiteral("所属3"), fieldsGroup)),
      subsectionBox(new QComboBox(fieldsGroup)),
      openingBalanceLabel(new QLabel(QStringLiteral("期首残高"), fieldsGroup)),
      openingBalanceEdit(new AmountField(fieldsGroup)),
      changeButton(new QPushButton(QStringLiteral("変更(&H)"), this)),
      cancelButton(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      editor_(editor),
      row_(row) {
    setWindowTitle(QStringLiteral("勘定科目変更"));
    setFixedDialogFrame(this, 3405, 5535);

    fieldsGroup->setGeometry(8, 4, 211, 316);
    int y = 18;
    // Each pair takes 48 pixels, so the labels stand at 18, 66 and on to 258. The last field ends
    // at 258 + 17 + 24 = 299, inside the group's height of 316.
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{codeLabel, codeEdit},
                                {nameLabel, nameEdit},
                                {categoryLabel, categoryBox},
                                {sectionLabel, sectionBox},
                                {subsectionLabel, subsectionBox},
                                {openingBalanceLabel, openingBalanceEdit}}) {
        label->setGeometry(8, y, 195, 16);
        field->setGeometry(8, y + 17, 195, 24);
        y += 48;
    }
    codeEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    codeEdit->setMaxLength(4);
    nameEdit->setMaxLength(15);
    for (QComboBox* list : {categoryBox, sectionBox, subsectionBox}) list->setEditable(false);
    changeButton->setGeometry(8, 328, 102, 30);
    cancelButton->setGeometry(117, 328, 102, 30);
    changeButton->setDefault(true);

    // If the row is no longer in the list, the fields stay empty.
    if (const Account* a = editor_.workingList().find(row_)) {
        codeEdit->setText(q(a->code));
        nameEdit->setText(q(a->name));
        openingBalanceEdit->setText(q(a->openingBalance));
        showOne(categoryBox, a->category);
        showOne(sectionBox, a->section);
        showOne(subsectionBox, a->subsection);
        // This follows the stored balance, so for such a category 0 replaces whatever the row held
        // and cannot be typed over.
        if (openingBalanceFixedAtZero(a->category)) {
            openingBalanceEdit->setText(QStringLiteral("0"));
            openingBalanceEdit->setEnabled(false);
        }
    }

    // Each list is rebuilt from the one above as the focus passes through.
    onFocusIn(categoryBox, [this] { fillCategoryList(categoryBox); });
    onFocusOut(categoryBox, [this] { fillSectionList(categoryBox, sectionBox, openingBalanceEdit); });
    // Filled on entry as well as on leaving the list above: a click can come straight here, while
    // the list still holds only the stored value.
    onFocusIn(sectionBox, [this] { fillSectionList(categoryBox, sectionBox, openingBalanceEdit); });
    onFocusOut(sectionBox, [this] { fillSubsectionList(sectionBox, subsectionBox); });
    onFocusIn(subsectionBox, [this] { fillSubsectionList(sectionBox, subsectionBox); });

    connect(changeButton, &QPushButton::clicked, this, &AccountChangeDialog::changeClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(codeEdit, nameEdit);
    setTabOrder(nameEdit, categoryBox);
    setTabOrder(categoryBox, sectionBox);
    setTabOrder(sectionBox, subsectionBox);
    setTabOrder(subsectionBox, openingBalanceEdit);
    setTabOrder(openingBalanceEdit, changeButton);
    setTabOrder(changeButton, cancelButton);
}

void AccountChangeDialog::changeClicked() {
    // Enter presses the default button without taking the focus from the amount field, so the text
    // is put in form here before it is read.
    openingBalanceEdit->reformat();
    const auto checked = checkChangedAccount(
        typedAccount(codeEdit, nameEdit, categoryBox, sectionBox, subsectionBox, openingBalanceEdit));
    if (checked.fault) {
        messenger().tell(this,
                         checked.fault->check == AccountCheck::AllFilled
                             ? QStringLiteral("未入力があります。すべて入力してください。")
                             : QStringLiteral("コードは半角数字のみを使って入力してください。"),
                         MessageIcon::None);
        return;
    }
    // A No returns before anything is replaced, and the dialog stays open with what was typed.
    if (!entriesMayFollow(checked.account)) return;
    // This fails when the row was deleted from the working list while the dialog stood open. The
    // dialog closes in either case.
    if (!editor_.replaceAccount(row_, checked.account))
        messenger().tell(this, QStringLiteral("この勘定科目は一覧から削除されているため変更できません。"),
                         MessageIcon::Error);
    close();
}

bool AccountChangeDialog::entriesMayFollow(const Account& changed) {
    // The entries name the account as the book knows it; they take the new
    // name when the editor hands its chart back.
    const Book& book = editor_.session().book();
    const Account* known = book.accounts.find(row_);
    // The new name is compared with the book's, not with the working list's. An account added
    // since the editor opened is not in the book, so there is nothing to ask. If the book has A
    // and the list already B, changing back to A asks nothing either.
    if (!known || known->name == changed.name) return true;
    const std::size_t entries = entriesUsing(book.journal, book.accounts, row_);
    if (entries == 0) return true;
    return messenger().ask(
        this, QStringLiteral("この勘定科目を使っている仕訳 %1 件の科目名も変更します。よろしいですか？").arg(entries),
        MessageIcon::Question, true);
}

// QDialog's own closeEvent calls reject, which here clicks the cancel button and so asks to close
// again; accepting the event directly breaks that circle.
void AccountChangeDialog::closeEvent(QCloseEvent* event) { event->accept(); }

// Escape arrives here. Going through the cancel button makes it a real close, the same way out as
// the button's own.
void AccountChangeDialog::reject() { cancelButton->click(); }

}  // namespace morivane
