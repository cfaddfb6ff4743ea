// Form2: the account editor.
#include "ui/accounts/account_editor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "model/account_checks.h"
#include "ui/accounts/account_change_dialog.h"
#include "ui/widgets/amount_field.h"
#include "ui/books/basic_info_window.h"
#include "ui/books/book_session.h"
#include "ui/accounts/classification_fields.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/focus_hooks.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/single_window_slot.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_font.h"

namespace morivane {

namespace {

SessionWindowSlot<Form2>& editorWindow() {
    static SessionWindowSlot<Form2> slot;
    return slot;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* numberField(QWidget* parent, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setMaxLength(maxLength);
    return field;
}

QComboBox* choiceList(QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setEditable(false);
    return list;
}

}  // namespace

Form2::Form2(BookSession& session, QWidget* parent)
    : QDialog(parent),
      Frame1(new QGroupBox(QStringLiteral("仕訳帳"), this)),
      ListView1(new QTableWidget(Frame1)),
      Frame2(new QGroupBox(QStringLiteral("勘定科目追加・変更"), this)),
      Label1(new QLabel(QStringLiteral("コード（4桁まで、英字不可）"), Frame2)),
      Text3(numberField(Frame2, 4)),
      Label2(new QLabel(QStringLiteral("勘定科目"), Frame2)),
      Text4(new QLineEdit(Frame2)),
      Label3(new QLabel(QStringLiteral("所属1"), Frame2)),
      Combo1(choiceList(Frame2)),
      Label4(new QLabel(QStringLiteral("所属2"), Frame2)),
      Combo2(choiceList(Frame2)),
      Label5(new QLabel(QStringLiteral("所属3"), Frame2)),
      Combo3(choiceList(Frame2)),
      Label6(new QLabel(QStringLiteral("期首残高"), Frame2)),
      Text1(new AmountField(Frame2)),
      Command4(new QPushButton(QStringLiteral("追加(&A)"), Frame2)),
      Command3(new QPushButton(QStringLiteral("変更(&H)"), Frame2)),
      Command6(new QPushButton(QStringLiteral("削除(&D)"), Frame2)),
      Command7(new QPushButton(QStringLiteral("戻る(&B)"), this)),
      Command5(new QPushButton(QStringLiteral("完了(&E)"), this)),
      Command1(new QPushButton(QStringLiteral("閉じる(&S)"), this)),
      Command2(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      session_(session),
      working_(session.book().accounts) {
    setWindowTitle(QStringLiteral("勘定科目追加"));
    setFixedDialogFrame(this, 11355, 6120);

    Frame1->setGeometry(8, 4, 552, 350);
    ListView1->setGeometry(8, 20, 536, 322);
    ListView1->setFont(fieldFont());
    ListView1->setColumnCount(Account::kColumns);
    ListView1->setHorizontalHeaderLabels({QStringLiteral("コード"), QStringLiteral("勘定科目名"),
                                          QStringLiteral("所属1"), QStringLiteral("所属2"),
                                          QStringLiteral("所属３"), QStringLiteral("残高")});
    const int widths[] = {800, 1700, 1000, 1000, 1000, 1440};
    for (int c = 0; c < Account::kColumns; ++c) ListView1->setColumnWidth(c, twips(widths[c]));
    ListView1->horizontalHeaderItem(5)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(ListView1->fontMetrics().height() + 6);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);

    Frame2->setGeometry(568, 4, 181, 350);
    int y = 18;
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{Label1, Text3}, {Label2, Text4}, {Label3, Combo1},
                                {Label4, Combo2}, {Label5, Combo3}, {Label6, Text1}}) {
        label->setGeometry(8, y, 165, 16);
        field->setGeometry(8, y + 17, 165, 24);
        y += 45;
    }
    Text4->setMaxLength(15);
    Command4->setGeometry(8, 300, 53, 28);
    Command3->setGeometry(64, 300, 53, 28);
    Command6->setGeometry(120, 300, 53, 28);
    Command4->setDefault(true);

    fillCategoryList(Combo1);
    Text1->setText(QStringLiteral("0"));
    onFocusOut(Combo1, [this] { fillSections(); });
    onFocusOut(Combo2, [this] { fillSubsections(); });

    connect(Command4, &QPushButton::clicked, this, &Form2::addClicked);
    connect(Command3, &QPushButton::clicked, this, &Form2::changeClicked);
    connect(ListView1, &QTableWidget::cellDoubleClicked, this, &Form2::changeClicked);
    connect(Command6, &QPushButton::clicked, this, &Form2::deleteClicked);
    connect(Command1, &QPushButton::clicked, this, &Form2::commit);
    connect(Command5, &QPushButton::clicked, this, &Form2::commit);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command7, &QPushButton::clicked, this, &Form2::back);

    // The fields come first: the window opens ready for a code.
    QWidget* order[] = {Text3, Text4, Combo1, Combo2, Combo3, Text1, Command4, Command3,
                        Command6, ListView1, Command7, Command5, Command1, Command2};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    Text3->setFocus();

    showWorkingList();
    setMode(AccountEditorMode::Settings);
}

void Form2::setMode(AccountEditorMode mode) {
    mode_ = mode;
    const bool wizard = mode == AccountEditorMode::Wizard;
    Command7->setVisible(wizard);
    Command5->setVisible(wizard);
    Command1->setVisible(!wizard);
    // The visible bottom buttons stand together at the right.
    int x = width() - 8;
    for (QPushButton* b : {Command2, Command1, Command5, Command7}) {
        if (b->isHidden()) continue;
        x -= 96;
        b->setGeometry(x + 6, 364, 90, 30);
    }
}

bool Form2::replaceAccount(RowId id, Account account) {
    const auto selected = selectedRow();
    if (!working_.replace(id, std::move(account))) return false;
    showWorkingList();
    if (selected) selectRow(*selected);
    return true;
}

std::optional<RowId> Form2::selectedRow() const {
    const auto rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    const int r = rows.front().row();
    if (r < 0 || static_cast<std::size_t>(r) >= shownRows_.size()) return std::nullopt;
    return shownRows_[static_cast<std::size_t>(r)];
}

void Form2::selectRow(RowId id) {
    for (std::size_t i = 0; i < shownRows_.size(); ++i)
        if (shownRows_[i] == id) ListView1->selectRow(static_cast<int>(i));
}

Form8* Form2::changeDialog() const { return changeDialog_; }

void Form2::showWorkingList() {
    ListView1->clearSelection();
    ListView1->setRowCount(static_cast<int>(working_.size()));
    shownRows_.clear();
    shownRows_.reserve(working_.size());
    for (std::size_t i = 0; i < working_.size(); ++i) {
        shownRows_.push_back(working_.idAt(i));
        const Account& a = working_.at(i);
        for (int c = 0; c < Account::kColumns; ++c) {
            auto* cell = new QTableWidgetItem(q(a.column(c)));
            if (c == 5) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ListView1->setItem(static_cast<int>(i), c, cell);
        }
    }
}

void Form2::fillSections() { fillSectionList(Combo1, Combo2, Text1); }

void Form2::fillSubsections() { fillSubsectionList(Combo2, Combo3); }

void Form2::addClicked() {
    // Enter presses 追加 without leaving the field: read it as leaving would.
    Text1->reformat();
    auto checked = checkNewAccount(typedAccount(Text3, Text4, Combo1, Combo2, Combo3, Text1), working_);
    if (checked.fault) {
        static const char* const kMessages[] = {
            "未入力があります。すべて入力してください。",
            "コードと金額は半角数字のみを使って入力してください。",
            "同じコードならびに勘定科目名は使えません。",
        };
        messenger().tell(this, QString::fromUtf8(kMessages[static_cast<int>(checked.fault->check)]),
                         MessageIcon::None);
        return;
    }
    const auto selected = selectedRow();
    working_.insert(std::move(checked.account));
    showWorkingList();
    if (selected) selectRow(*selected);

    Text1->setText(QStringLiteral("0"));
    Text3->clear();
    Text4->clear();
    Text3->setFocus();
}

void Form2::changeClicked() {
    const auto row = selectedRow();
    if (!row) {
        messenger().tell(this, QStringLiteral("リストから変更したいアイテムを選択してください。"),
                         MessageIcon::None);
        return;
    }
    if (changeDialog_) changeDialog_->close();
    changeDialog_ = new Form8(*this, *row);
    changeDialog_->setAttribute(Qt::WA_DeleteOnClose);
    changeDialog_->show();
}

void Form2::deleteClicked() {
    const auto row = selectedRow();
    if (!row) {
        messenger().tell(this, QStringLiteral("リストから削除したいアイテムを選択してください。"),
                         MessageIcon::None);
        return;
    }
    const std::string name = working_.find(*row)->name;
    if (!messenger().ask(this, q(name) + QStringLiteral("を削除してもよろしいでしょうか"), MessageIcon::None,
                         true))
        return;
    if (accountInUse(name, session_.book().journal)) {
        messenger().tell(this, q(name) + QStringLiteral("は仕訳で使用されているので削除できません"),
                         MessageIcon::Error);
        return;
    }
    working_.remove(*row);
    showWorkingList();
}

void Form2::commit() {
    session_.setAccounts(working_);
    committed_ = true;
    close();
}

void Form2::back() {
    showBasicInfoWindow(session_, BasicInfoMode::Wizard, parentWidget());
    hide();
}

void Form2::closeEvent(QCloseEvent* event) {
    // A closed editor is gone: the next showing copies the chart afresh.
    editorWindow().release(this);
    // Cancelling the wizard at its last step leaves an empty book, as at its first.
    if (mode_ == AccountEditorMode::Wizard && !committed_) session_.replaceBook(Book{});
    event->accept();
}

void Form2::reject() { Command2->click(); }

Form2* showAccountEditor(BookSession& session, AccountEditorMode mode, QWidget* parent) {
    return editorWindow().show(session, mode, parent);
}

Form2* accountEditor(BookSession& session) { return editorWindow().of(session); }

void closeAccountEditor(BookSession& session) { editorWindow().close(session); }

}  // namespace morivane
