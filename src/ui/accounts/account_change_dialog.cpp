// Form8: the account change dialog.
#include "ui/accounts/account_change_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/account_checks.h"
#include "model/classification.h"
#include "ui/accounts/account_editor.h"
#include "ui/widgets/amount_field.h"
#include "ui/accounts/classification_fields.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/focus_hooks.h"
#include "ui/widgets/messenger.h"

namespace morivane {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

void showOne(QComboBox* list, const std::string& text) {
    list->clear();
    list->addItem(q(text));
    list->setCurrentIndex(0);
}

}  // namespace

Form8::Form8(Form2& editor, RowId row)
    : QDialog(&editor),
      Frame1(new QGroupBox(QStringLiteral("勘定科目追加・変更"), this)),
      Label1(new QLabel(QStringLiteral("コード（4桁まで、英字不可）"), Frame1)),
      Text3(new QLineEdit(Frame1)),
      Label2(new QLabel(QStringLiteral("勘定科目"), Frame1)),
      Text4(new QLineEdit(Frame1)),
      Label3(new QLabel(QStringLiteral("所属1"), Frame1)),
      Combo1(new QComboBox(Frame1)),
      Label4(new QLabel(QStringLiteral("所属2"), Frame1)),
      Combo2(new QComboBox(Frame1)),
      Label5(new QLabel(QStringLiteral("所属3"), Frame1)),
      Combo3(new QComboBox(Frame1)),
      Label6(new QLabel(QStringLiteral("期首残高"), Frame1)),
      Text1(new AmountField(Frame1)),
      Command1(new QPushButton(QStringLiteral("変更(&H)"), this)),
      Command2(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      editor_(editor),
      row_(row) {
    setWindowTitle(QStringLiteral("勘定科目変更"));
    setFixedDialogFrame(this, 3405, 5535);

    Frame1->setGeometry(8, 4, 211, 316);
    int y = 18;
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{Label1, Text3}, {Label2, Text4}, {Label3, Combo1},
                                {Label4, Combo2}, {Label5, Combo3}, {Label6, Text1}}) {
        label->setGeometry(8, y, 195, 16);
        field->setGeometry(8, y + 17, 195, 24);
        y += 48;
    }
    Text3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text3->setMaxLength(4);
    Text4->setMaxLength(15);
    for (QComboBox* list : {Combo1, Combo2, Combo3}) list->setEditable(false);
    Command1->setGeometry(8, 328, 102, 30);
    Command2->setGeometry(117, 328, 102, 30);
    Command1->setDefault(true);

    if (const Account* a = editor_.workingList().find(row_)) {
        Text3->setText(q(a->code));
        Text4->setText(q(a->name));
        Text1->setText(q(a->openingBalance));
        showOne(Combo1, a->category);
        showOne(Combo2, a->section);
        showOne(Combo3, a->subsection);
        if (openingBalanceFixedAtZero(a->category)) {
            Text1->setText(QStringLiteral("0"));
            Text1->setEnabled(false);
        }
    }

    // Each list is rebuilt from the one above as the focus passes through.
    onFocusIn(Combo1, [this] { fillCategoryList(Combo1); });
    onFocusOut(Combo1, [this] { fillSectionList(Combo1, Combo2, Text1); });
    onFocusIn(Combo2, [this] { fillSectionList(Combo1, Combo2, Text1); });
    onFocusOut(Combo2, [this] { fillSubsectionList(Combo2, Combo3); });
    onFocusIn(Combo3, [this] { fillSubsectionList(Combo2, Combo3); });

    connect(Command1, &QPushButton::clicked, this, &Form8::changeClicked);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Combo1);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Combo3);
    setTabOrder(Combo3, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
}

void Form8::changeClicked() {
    Text1->reformat();
    const auto checked = checkChangedAccount(typedAccount(Text3, Text4, Combo1, Combo2, Combo3, Text1));
    if (checked.fault) {
        messenger().tell(this,
                         checked.fault->check == AccountCheck::AllFilled
                             ? QStringLiteral("未入力があります。すべて入力してください。")
                             : QStringLiteral("コードは半角数字のみを使って入力してください。"),
                         MessageIcon::None);
        return;
    }
    if (!editor_.replaceAccount(row_, checked.account))
        messenger().tell(this, QStringLiteral("この勘定科目は一覧から削除されているため変更できません。"),
                         MessageIcon::Error);
    close();
}

void Form8::closeEvent(QCloseEvent* event) { event->accept(); }

void Form8::reject() { Command2->click(); }

}  // namespace morivane
