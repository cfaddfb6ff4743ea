/*
 * Edits a copy of the book's chart of accounts, shown in a table with entry fields beside it.
 * Adding, changing and deleting touch only that copy, and after each of them showWorkingList
 * rebuilds the table together with the row identities that tie table rows to accounts. Only commit
 * hands the copy to the session; closing without it drops the changes. In wizard mode closeEvent
 * also ends or cancels the session's wizard, depending on whether commit ran first. The mode
 * decides which of the bottom buttons are shown.
 */
#include "ui/accounts/account_editor.h"

#include <algorithm>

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
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_session.h"
#include "ui/accounts/classification_fields.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/focus_hooks.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_font.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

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

// The widgets take listGroup, fieldsGroup or the window as parent, so the class must declare each
// group ahead of its contents. The working list starts from the session's chart and is not
// refreshed from it while the editor lives.
AccountEditor::AccountEditor(BookSession& session, WindowRegistry& windows, QWidget* parent)
    : QDialog(parent),
      listGroup(new QGroupBox(QStringLiteral("勘定科目一覧"), this)),
      accountsView(new QTableWidget(listGroup)),
      fieldsGroup(new QGroupBox(QStringLiteral("勘定科目追加・変更"), this)),
      codeLabel(new QLabel(QStringLiteral("コード（4桁まで、英字不可）"), fieldsGroup)),
      codeEdit(numberField(fieldsGroup, 4)),
      nameLabel(new QLabel(QStringLiteral("勘定科目"), fieldsGroup)),
      nameEdit(new QLineEdit(fieldsGroup)),
      categoryLabel(new QLabel(QStringLiteral("所属1"), fieldsGroup)),
      categoryBox(choiceList(fieldsGroup)),
      sectionLabel(new QLabel(QStringLiteral("所属2"), fieldsGroup)),
      sectionBox(choiceList(fieldsGroup)),
      subsectionLabel(new QLabel(QStringLiteral("所属3"), fieldsGroup)),
      subsectionBox(choiceList(fieldsGroup)),
      openingBalanceLabel(new QLabel(QStringLiteral("期首残高"), fieldsGroup)),
      openingBalanceEdit(new AmountField(fieldsGroup)),
      addButton(new QPushButton(QStringLiteral("追加(&A)"), fieldsGroup)),
      changeButton(new QPushButton(QStringLiteral("変更(&H)"), fieldsGroup)),
      deleteButton(new QPushButton(QStringLiteral("削除(&D)"), fieldsGroup)),
      backButton(new QPushButton(QStringLiteral("戻る(&B)"), this)),
      finishButton(new QPushButton(QStringLiteral("完了(&E)"), this)),
      closeButton(new QPushButton(QStringLiteral("閉じる(&S)"), this)),
      cancelButton(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      session_(session),
      windows_(windows),
      working_(session.book().accounts) {
    setWindowTitle(QStringLiteral("勘定科目追加"));
    setFixedDialogFrame(this, 11355, 6120);

    listGroup->setGeometry(8, 4, 552, 350);
    accountsView->setGeometry(8, 20, 536, 322);
    accountsView->setFont(fieldFont());
    accountsView->setColumnCount(Account::kColumns);
    accountsView->setHorizontalHeaderLabels({QStringLiteral("コード"), QStringLiteral("勘定科目名"),
                                             QStringLiteral("所属1"), QStringLiteral("所属2"), QStringLiteral("所属３"),
                                             QStringLiteral("残高")});
    // The header items exist only once the labels are set, so this has to come after them.
    accountsView->horizontalHeaderItem(5)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    accountsView->verticalHeader()->hide();
    // The row height is taken from the font set above; setting the font later would leave rows
    // sized for the old one.
    accountsView->verticalHeader()->setDefaultSectionSize(accountsView->fontMetrics().height() + 6);
    accountsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    accountsView->setSelectionMode(QAbstractItemView::SingleSelection);
    accountsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    accountsView->setShowGrid(true);
    accountsView->setWordWrap(false);

    fieldsGroup->setGeometry(568, 4, 181, 350);
    int y = 18;
    // Each pair takes 45 pixels, so the last label stands at 18 + 5 * 45 = 243 and its field ends
    // at 284, above the buttons at 300.
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{codeLabel, codeEdit},
                                {nameLabel, nameEdit},
                                {categoryLabel, categoryBox},
                                {sectionLabel, sectionBox},
                                {subsectionLabel, subsectionBox},
                                {openingBalanceLabel, openingBalanceEdit}}) {
        label->setGeometry(8, y, 165, 16);
        field->setGeometry(8, y + 17, 165, 24);
        y += 45;
    }
    nameEdit->setMaxLength(15);
    addButton->setGeometry(8, 300, 53, 28);
    changeButton->setGeometry(64, 300, 53, 28);
    deleteButton->setGeometry(120, 300, 53, 28);
    addButton->setDefault(true);

    // Only the category list is filled at the start; the two lists below it are filled as the
    // focus leaves the one above.
    fillCategoryList(categoryBox);
    openingBalanceEdit->setText(QStringLiteral("0"));
    onFocusOut(categoryBox, [this] { fillSections(); });
    onFocusOut(sectionBox, [this] { fillSubsections(); });

    connect(addButton, &QPushButton::clicked, this, &AccountEditor::addClicked);
    connect(changeButton, &QPushButton::clicked, this, &AccountEditor::changeClicked);
    // The signal's row and column are dropped: the double click has already selected the row, and
    // changeClicked looks up the selection itself.
    connect(accountsView, &QTableWidget::cellDoubleClicked, this, &AccountEditor::changeClicked);
    connect(deleteButton, &QPushButton::clicked, this, &AccountEditor::deleteClicked);
    // The close button saves just as the finish button does; the cancel button is the one that
    // leaves the book's chart alone.
    connect(closeButton, &QPushButton::clicked, this, &AccountEditor::commit);
    connect(finishButton, &QPushButton::clicked, this, &AccountEditor::commit);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(backButton, &QPushButton::clicked, this, &AccountEditor::back);

    // The fields come first: the window opens ready for a code.
    QWidget* order[] = {codeEdit,           nameEdit,     categoryBox,  sectionBox,   subsectionBox,
                        openingBalanceEdit, addButton,    changeButton, deleteButton, accountsView,
                        backButton,         finishButton, closeButton,  cancelButton};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    codeEdit->setFocus();

    showWorkingList();
    // A starting mode, so that mode_ and the visible buttons agree from the outset;
    // showAccountEditor passes on the mode that is wanted.
    setMode(AccountEditorMode::Settings);
}

void AccountEditor::setMode(AccountEditorMode mode) {
    mode_ = mode;
    const bool wizard = mode == AccountEditorMode::Wizard;
    backButton->setVisible(wizard);
    finishButton->setVisible(wizard);
    closeButton->setVisible(!wizard);
    // The visible bottom buttons stand together at the right.
    int x = width() - 8;
    // Placed from right to left, 90 wide with a gap of 6: the first button starts at x - 96 + 6
    // and ends at x, which is 8 short of the window's edge.
    for (QPushButton* b : {cancelButton, closeButton, finishButton, backButton}) {
        // isHidden tells only what setVisible(false) did. isVisible would be false for every
        // button until the window itself is shown, and none would be placed.
        if (b->isHidden()) continue;
        x -= 96;
        b->setGeometry(x + 6, 364, 90, 30);
    }
}

// Called by the change dialog. The rebuild clears the selection, so the selected identity is taken
// before it and selected again after it, wherever that account now stands. When the identity is
// gone, false comes back and the table is left as it was.
bool AccountEditor::replaceAccount(RowId id, Account account) {
    const auto selected = selectedRow();
    if (!working_.replace(id, std::move(account))) return false;
    showWorkingList();
    if (selected) selectRow(*selected);
    return true;
}

// The table knows only positions, which shift as accounts come and go. shownRows_ turns the
// position into an identity that stays with the account; no selection, or a position beyond the
// list, gives nullopt.
std::optional<RowId> AccountEditor::selectedRow() const {
    const auto rows = accountsView->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    const int r = rows.front().row();
    if (r < 0 || static_cast<std::size_t>(r) >= shownRows_.size()) return std::nullopt;
    return shownRows_[static_cast<std::size_t>(r)];
}

// An identity that is no longer shown selects nothing.
void AccountEditor::selectRow(RowId id) {
    for (std::size_t i = 0; i < shownRows_.size(); ++i)
        if (shownRows_[i] == id) accountsView->selectRow(static_cast<int>(i));
}

AccountChangeDialog* AccountEditor::changeDialog() const { return changeDialog_; }

void AccountEditor::showWorkingList() {
    // A selection belongs to a position, so one left standing would pass to whichever account
    // lands on that row.
    accountsView->clearSelection();
    accountsView->setRowCount(static_cast<int>(working_.size()));
    shownRows_.clear();
    shownRows_.reserve(working_.size());
    for (std::size_t i = 0; i < working_.size(); ++i) {
        // Pushed in step with the table rows, so index i means the same account in both;
        // selectedRow and selectRow depend on this.
        shownRows_.push_back(working_.idAt(i));
        const Account& a = working_.at(i);
        for (int c = 0; c < Account::kColumns; ++c) {
            // setItem hands the new item to the table, which deletes the one it replaces, so
            // nothing here needs freeing.
            auto* cell = new QTableWidgetItem(q(a.column(c)));
            if (c == 5) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            accountsView->setItem(static_cast<int>(i), c, cell);
        }
    }
    fitColumns();
}

void AccountEditor::fitColumns() {
    // Each column at least its own width and as wide as its longest text; the
    // room left over goes to the names.
    static constexpr int kWidths[Account::kColumns] = {800, 1700, 1000, 1000, 1000, 1440};
    int total = 0;
    for (int c = 0; c < Account::kColumns; ++c) {
        accountsView->resizeColumnToContents(c);
        // The kWidths value is a lower bound in twips: a column whose contents need more room
        // takes the wider figure.
        const int width = std::max(twips(kWidths[c]), accountsView->columnWidth(c));
        accountsView->setColumnWidth(c, width);
        total += width;
    }
    // With 400 pixels of columns in a view of 520, the name column gains 120. When the columns are
    // wider than the view, nothing shrinks and the table scrolls sideways.
    const int spare = accountsView->viewport()->width() - total;
    if (spare > 0) accountsView->setColumnWidth(1, accountsView->columnWidth(1) + spare);
}

void AccountEditor::fillSections() { fillSectionList(categoryBox, sectionBox, openingBalanceEdit); }

void AccountEditor::fillSubsections() { fillSubsectionList(sectionBox, subsectionBox); }

void AccountEditor::addClicked() {
    // Enter presses 追加 without leaving the field: read it as leaving would.
    openingBalanceEdit->reformat();
    // The check runs against the working list and not the book, so it also sees accounts added
    // here and not yet committed.
    auto checked = checkNewAccount(
        typedAccount(codeEdit, nameEdit, categoryBox, sectionBox, subsectionBox, openingBalanceEdit), working_);
    if (checked.fault) {
        // Indexed by the number of the failed check, so these messages must keep the order of the
        // AccountCheck values, and a further check needs a message here.
        static const char* const kMessages[] = {
            "未入力があります。すべて入力してください。",
            "コードと金額は半角数字のみを使って入力してください。",
            "同じコードならびに勘定科目名は使えません。",
        };
        messenger().tell(this, QString::fromUtf8(kMessages[static_cast<int>(checked.fault->check)]),
                         MessageIcon::None);
        return;
    }
    // Taken before the rebuild clears it. The selection stays with the account that had it and
    // does not move to the new one.
    const auto selected = selectedRow();
    working_.insert(std::move(checked.account));
    showWorkingList();
    if (selected) selectRow(*selected);

    // The three classification lists keep their choice, so several accounts of one class can be
    // entered in a row. After a failed check this is not reached, and the typed values remain.
    openingBalanceEdit->setText(QStringLiteral("0"));
    codeEdit->clear();
    nameEdit->clear();
    codeEdit->setFocus();
}

void AccountEditor::changeClicked() {
    const auto row = selectedRow();
    if (!row) {
        messenger().tell(this, QStringLiteral("リストから変更したいアイテムを選択してください。"),
                         MessageIcon::None);
        return;
    }
    // One change dialog at a time: an open one is closed, and its unsaved input dropped, before
    // the next opens for the selected row.
    if (changeDialog_) changeDialog_->close();
    changeDialog_ = new AccountChangeDialog(*this, *row);
    changeDialog_->setAttribute(Qt::WA_DeleteOnClose);
    // show returns at once, so the list can change while the dialog is open; the dialog is
    // therefore given the row's identity and not its position.
    changeDialog_->show();
}

void AccountEditor::deleteClicked() {
    const auto row = selectedRow();
    if (!row) {
        messenger().tell(this, QStringLiteral("リストから削除したいアイテムを選択してください。"),
                         MessageIcon::None);
        return;
    }
    // The identity comes from shownRows_, which is rebuilt after each change to the working list,
    // so find has a row to return. The name is copied because the questions below need it on its
    // own.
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

void AccountEditor::commit() {
    session_.setAccounts(working_);
    // This must be set before close, because closeEvent reads it to choose between ending and
    // cancelling the wizard.
    committed_ = true;
    close();
}

void AccountEditor::back() {
    // The editor is hidden and not closed, so closeEvent does not run: the wizard goes on, and the
    // uncommitted working list stays with this window.
    showBasicInfoDialog(windows_, session_, BasicInfoMode::Wizard, parentWidget());
    hide();
}

void AccountEditor::closeEvent(QCloseEvent* event) {
    // A closed editor is gone: the next showing copies the chart afresh.
    windows_.release(this);
    // Cancelling the wizard at its last step gives back the book before it, as at its first.
    if (mode_ == AccountEditorMode::Wizard) {
        // The cancel button, Escape and the window frame's close all arrive with committed_ false,
        // so each of them cancels the wizard.
        if (committed_)
            session_.endWizard();
        else
            session_.cancelWizard();
    }
    event->accept();
}

// QDialog's own reject would hide the window without reaching closeEvent, and the release and the
// wizard's end would be skipped. Clicking the cancel button takes Escape through close.
void AccountEditor::reject() { cancelButton->click(); }

AccountEditor* showAccountEditor(WindowRegistry& windows, BookSession& session, AccountEditorMode mode,
                                 QWidget* parent) {
    // Building the editor and setting its mode are separate steps, so the mode can also be set on
    // an editor that already exists.
    return windows.show<AccountEditor>([&] { return new AccountEditor(session, windows, parent); },
                                       [mode](AccountEditor& editor) { editor.setMode(mode); });
}

}  // namespace morivane
