// The main window: its groups, the journal list and search, and the entry and
// balance buttons.
#include "ui/journal/main_window.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

#include <algorithm>

#include "model/date.h"
#include "reports/balance_query.h"
#include "reports/year_rules.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/widgets/half_width_digits.h"
#include "ui/widgets/length_counter.h"
#include "ui/books/book_session.h"
#include "ui/journal/cached_text_delegate.h"
#include "ui/widgets/default_button_filter.h"
#include "ui/journal/correction_dialog.h"
#include "ui/journal/journal_filter_proxy.h"
#include "ui/journal/journal_search_bar.h"
#include "ui/journal/journal_table_model.h"
#include "ui/widgets/menu_shortcut_priority.h"
#include "ui/journal/journal_entry_checks.h"
#include "ui/widgets/messenger.h"
#include "ui/books/recovery_copy.h"
#include "ui/output/report_output.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_font.h"

// Resources of a static library are registered by hand, outside any namespace.
static void registerIcons() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(about);  // the program's own icon
}

namespace morivane {

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(const std::string& text) { return QString::fromStdString(text); }

QLabel* fieldLabel(const char* text, QWidget* parent) { return new QLabel(u8(text), parent); }

QLineEdit* textField(int maxLength, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(maxLength);
    edit->setFont(fieldFont());
    return edit;
}

QLabel* resultLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(fieldFont());
    // Never lower than a line of what it shows, measured before anything is
    // shown so the window's layout is right from the start.
    label->setText(u8("現金 2004/01/10 -1,234"));
    label->setMinimumHeight(label->sizeHint().height());
    label->clear();
    return label;
}

}  // namespace

MainWindow::MainWindow(BookSession& session, QString workingFolder, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      windows_(std::move(workingFolder)),
      reportOutput_(std::make_unique<ReportOutput>(session, windows_)),
      recovery_(new RecoveryCopy(session, windows_.workingFolder(), this)) {
    registerIcons();
    setReportExporter(reportOutput_.get());
    setWindowIcon(QIcon(QStringLiteral(":/icons/morivane.svg")));

    buildMenus();
    buildToolbar();

    // The groups on the left keep their sizes; the journal takes the room of
    // a window made larger than its first size.
    auto* central = new QWidget(this);
    auto* basic = buildBasicInfo(central);
    auto* entry = buildEntry(central);
    auto* balance = buildBalance(central);
    auto* journal = buildJournal(central);
    bookPathLabel = new QLabel(central);
    bookPathLabel->setObjectName(QStringLiteral("bookPathLabel"));

    basic->setFixedSize(330, 100);
    // The balance box takes the height its three result lines need, or a
    // comma loses its tail and reads as a point; the entry box has room to give.
    balance->ensurePolished();
    const int growth = std::max(0, balance->minimumSizeHint().height() - 196);
    entry->setFixedSize(330, 262 - growth);
    balance->setFixedSize(330, 196 + growth);
    journal->setMinimumSize(664, 566);
    bookPathLabel->setFixedHeight(18);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(8, 2, 2, 1);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    for (QWidget* group : {basic, entry, balance}) left->addWidget(group);
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(journal, 0, 1);
    grid->addWidget(bookPathLabel, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);
    setStatusBar(new QStatusBar(this));

    // 15240 x 10350 twips for the whole window, frame included.
    resize(twips(15240) - 8, twips(10350) - 30);

    new DefaultButtonFilter(central, addButton);
    // Installed last, so asked first: Enter in the balance query's fields
    // shows the balance, not an entry half typed beside them.
    new DefaultButtonFilter(balance, showBalanceButton);
    new MenuShortcutPriority(this);
    // After the default button's filter: Enter in a search field adds nothing.
    buildSearch(journal);

    // Opening a book announces its accounts too, so the selectors refill once.
    connect(&session_, &BookSession::accountsChanged, this, &MainWindow::fillAccountSelectors);
    connect(&session_, &BookSession::infoChanged, this, &MainWindow::showInfo);
    connect(&session_, &BookSession::pathChanged, this, &MainWindow::showPath);
    connect(&session_, &BookSession::pathChanged, this, &MainWindow::showTitle);
    connect(&session_, &BookSession::unsavedChanged, this, &QWidget::setWindowModified);
    // A crash now would lose the work: said until a copy is written again.
    connect(recovery_, &RecoveryCopy::failed, this,
            [this](const QString& why) { statusBar()->showMessage(u8("復元用のコピーを書けません：") + why); });
    connect(recovery_, &RecoveryCopy::recovered, statusBar(), &QStatusBar::clearMessage);
    // A balance shown for a book no longer there would read as this one's.
    connect(&session_, &BookSession::bookReplaced, balanceAccountLabel, &QLabel::clear);
    connect(&session_, &BookSession::bookReplaced, balanceLabel, &QLabel::clear);
    // A book opens at its latest entries, where the day's work goes on, and
    // the entry date at the latest entry's, within the business year.
    connect(&session_, &BookSession::bookReplaced, journalView, &QAbstractItemView::scrollToBottom);
    connect(&session_, &BookSession::bookReplaced, this,
            [this] { dateEdit->setText(qs(entryDateStart(session_.book(), Date::today()).slashed())); });
    journalView->scrollToBottom();
    QUndoStack* steps = session_.undoStack();
    connect(steps, &QUndoStack::indexChanged, this, &MainWindow::showUndoSteps);
    connect(steps, &QUndoStack::cleanChanged, this, &MainWindow::showUndoSteps);
    showInfo();
    showPath();
    showTitle();
    setWindowModified(session_.hasUnsavedChanges());
    showUndoSteps();
    fillAccountSelectors();

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

MainWindow::~MainWindow() { setReportExporter(nullptr); }

QWidget* MainWindow::buildBasicInfo(QWidget* parent) {
    auto* box = new QGroupBox(u8("基礎情報"), parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setVerticalSpacing(4);
    fiscalYearLabel = resultLabel(box);
    companyNameLabel = resultLabel(box);
    closingPeriodLabel = resultLabel(box);
    grid->addWidget(fieldLabel("年度", box), 0, 0);
    grid->addWidget(fiscalYearLabel, 0, 1);
    grid->addWidget(fieldLabel("会社名", box), 1, 0);
    grid->addWidget(companyNameLabel, 1, 1);
    grid->addWidget(fieldLabel("決算期", box), 2, 0);
    grid->addWidget(closingPeriodLabel, 2, 1);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* MainWindow::buildEntry(QWidget* parent) {
    auto* box = new QGroupBox(u8("仕訳入力"), parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setVerticalSpacing(6);
    dateEdit = textField(11, box);  // 平成31年12月31日
    takeFullWidthDigits(dateEdit);
    debitAccountBox = new AccountSelector(box);
    debitAmountEdit = new AmountField(box);
    debitAmountEdit->setFont(fieldFont());
    creditAccountBox = new AccountSelector(box);
    creditAmountEdit = new AmountField(box);
    creditAmountEdit->setFont(fieldFont());
    descriptionEdit = textField(30, box);
    addButton = new QPushButton(u8("追加(&A)"), box);
    correctButton = new QPushButton(u8("選択項目編集(&C)"), box);
    addButton->setDefault(true);

    grid->addWidget(fieldLabel("日付", box), 0, 0);
    grid->addWidget(dateEdit, 0, 1);
    grid->addWidget(fieldLabel("例：2004/01/10", box), 0, 2);
    grid->addWidget(fieldLabel("借方", box), 1, 0);
    grid->addWidget(debitAccountBox, 1, 1, 1, 2);
    grid->addWidget(fieldLabel("借方金額", box), 2, 0);
    grid->addWidget(debitAmountEdit, 2, 1, 1, 2);
    grid->addWidget(fieldLabel("貸方", box), 3, 0);
    grid->addWidget(creditAccountBox, 3, 1, 1, 2);
    grid->addWidget(fieldLabel("貸方金額", box), 4, 0);
    grid->addWidget(creditAmountEdit, 4, 1, 1, 2);
    grid->addWidget(fieldLabel("適用", box), 5, 0);
    descriptionCounter = new LengthCounter(descriptionEdit, box);
    grid->addWidget(descriptionEdit, 5, 1);
    grid->addWidget(descriptionCounter, 5, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    buttons->addWidget(correctButton);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);

    connect(addButton, &QPushButton::clicked, this, &MainWindow::addEntry);
    connect(correctButton, &QPushButton::clicked, this, &MainWindow::correctSelectedEntry);
    return box;
}

QWidget* MainWindow::buildBalance(QWidget* parent) {
    auto* box = new QGroupBox(u8("総勘定元帳残高表示"), parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setVerticalSpacing(6);
    balanceAccountBox = new AccountSelector(box);
    balanceDateEdit = textField(11, box);
    takeFullWidthDigits(balanceDateEdit);
    // Alt+H opens ヘルプ: the button has a key of its own.
    showBalanceButton = new QPushButton(u8("表示(&V)"), box);
    grid->addWidget(fieldLabel("勘定科目", box), 0, 0);
    grid->addWidget(balanceAccountBox, 0, 1, 1, 2);
    grid->addWidget(fieldLabel("日付", box), 1, 0);
    grid->addWidget(balanceDateEdit, 1, 1);
    grid->addWidget(fieldLabel("例：2004/01/10", box), 1, 2);
    auto* run = new QHBoxLayout;
    run->addStretch(1);
    run->addWidget(showBalanceButton);
    grid->addLayout(run, 2, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);

    auto* result = new QGroupBox(u8("表示結果"), box);
    auto* rgrid = new QGridLayout(result);
    rgrid->setContentsMargins(8, 4, 8, 6);
    rgrid->setVerticalSpacing(3);
    balanceAccountLabel = resultLabel(result);
    balanceDateLabel = resultLabel(result);
    balanceLabel = resultLabel(result);
    balanceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rgrid->addWidget(fieldLabel("勘定科目・・・・・・・", result), 0, 0);
    rgrid->addWidget(balanceAccountLabel, 0, 1);
    rgrid->addWidget(balanceDateLabel, 1, 0, Qt::AlignRight);
    rgrid->addWidget(fieldLabel("時点の残高", result), 1, 1);
    rgrid->addWidget(fieldLabel("・・・", result), 2, 0, Qt::AlignRight);
    rgrid->addWidget(balanceLabel, 2, 1);
    rgrid->setColumnStretch(1, 1);
    grid->addWidget(result, 3, 0, 1, 3);

    connect(showBalanceButton, &QPushButton::clicked, this, &MainWindow::showBalance);
    return box;
}

QWidget* MainWindow::buildJournal(QWidget* parent) {
    auto* frame = new QGroupBox(u8("仕訳帳"), parent);
    auto* layout = new QVBoxLayout(frame);
    // Room for every column beside the vertical scroll bar.
    layout->setContentsMargins(2, 2, 2, 3);
    layout->setSpacing(2);
    journalView = new QTableView(frame);
    journalView->setObjectName(QStringLiteral("journalView"));
    layout->addWidget(journalView);
    journalProxy = new JournalFilterProxy(session_.journalModel(), this);
    journalView->setModel(journalProxy);
    journalView->setFont(fieldFont());
    journalView->setItemDelegate(new CachedTextDelegate(0, journalView));
    journalView->setSelectionBehavior(QAbstractItemView::SelectRows);
    journalView->setSelectionMode(QAbstractItemView::SingleSelection);
    journalView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    journalView->setShowGrid(true);
    journalView->setWordWrap(false);
    journalView->setCornerButtonEnabled(false);
    journalView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    journalView->verticalHeader()->hide();
    // Fixed row heights keep a journal of any length cheap to lay out.
    journalView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    journalView->verticalHeader()->setDefaultSectionSize(QFontMetrics(fieldFont()).height() + 5);
    QHeaderView* header = journalView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    for (int c = 0; c < JournalEntry::kColumns; ++c)
        header->resizeSection(c, JournalTableModel::columnWidthPixels(c));
    // The sort key stays the list's own: no clipped seventh column. The
    // description takes the room a wider window gives.
    journalView->setColumnHidden(6, true);
    header->setSectionResizeMode(5, QHeaderView::Stretch);
    connect(journalView, &QTableView::doubleClicked, this, &MainWindow::correctSelectedEntry);
    return frame;
}

void MainWindow::buildSearch(QWidget* journal) {
    searchBar = new JournalSearchBar(journal);
    searchBar->hide();
    static_cast<QBoxLayout*>(journal->layout())->insertWidget(0, searchBar);
    searchAction = new QAction(u8("仕訳の検索"), this);
    searchAction->setObjectName(QStringLiteral("searchAction"));
    searchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Under 編集 where there is one, so the command can be found.
    if (auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("editMenu"))) {
        edit->addSeparator();
        edit->addAction(searchAction);
    } else {
        addAction(searchAction);
    }
    connect(searchAction, &QAction::triggered, this, &MainWindow::showSearch);
    connect(searchBar, &JournalSearchBar::changed, this, &MainWindow::applySearch);
    connect(searchBar, &JournalSearchBar::dismissed, this, &MainWindow::hideSearch);
    // The proxy drops a removed row before the journal has lost it: the count
    // follows the journal's own signals too.
    for (QAbstractItemModel* m : {static_cast<QAbstractItemModel*>(journalProxy),
                                  static_cast<QAbstractItemModel*>(session_.journalModel())}) {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(m, signal, this, &MainWindow::showSearchCount);
        connect(m, &QAbstractItemModel::modelReset, this, &MainWindow::showSearchCount);
    }
    connect(journalProxy, &QAbstractItemModel::layoutChanged, this, &MainWindow::showSearchCount);
    showSearchCount();
}

void MainWindow::showSearch() {
    searchBar->show();
    searchBar->dateFrom->setFocus(Qt::ShortcutFocusReason);
    searchBar->dateFrom->selectAll();
}

void MainWindow::hideSearch() {
    searchBar->clear();
    searchBar->hide();
    journalView->setFocus(Qt::OtherFocusReason);
}

void MainWindow::applySearch() {
    // The selected entry stays selected, and in view, while it is listed.
    const auto selected = selectedEntryId();
    journalProxy->setFilter(searchBar->filter());
    if (!selected) return;
    if (const auto pos = session_.book().journal.positionOf(*selected)) selectEntryAt(*pos);
}

void MainWindow::showSearchCount() {
    searchBar->showCount(journalProxy->rowCount(), session_.journalModel()->rowCount());
}

std::optional<RowId> MainWindow::selectedEntryId() const {
    const QModelIndexList rows = journalView->selectionModel()->selectedRows();
    return rows.isEmpty() ? std::nullopt : journalProxy->idAt(rows.front().row());
}

void MainWindow::selectEntryAt(std::size_t journalPosition) {
    const QModelIndex row =
        journalProxy->mapFromSource(session_.journalModel()->index(static_cast<int>(journalPosition), 0));
    if (!row.isValid()) return;
    journalView->selectionModel()->setCurrentIndex(row,
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    journalView->scrollTo(row);
}

void MainWindow::showInfo() {
    const BookInfo& info = session_.book().info;
    companyNameLabel->setText(qs(info.companyName));
    closingPeriodLabel->setText(qs(info.closingPeriod));
    fiscalYearLabel->setText(qs(info.fiscalYear));
}

void MainWindow::showPath() { bookPathLabel->setText(qs(session_.book().path)); }

void MainWindow::showTitle() {
    const std::string& path = session_.book().path;
    const QString name = path.empty() ? u8("無題") : QFileInfo(qs(path)).fileName();
    setWindowTitle(name + QStringLiteral("[*] - Morivane"));
}

void MainWindow::showUndoSteps() {
    const QUndoStack* steps = session_.undoStack();
    // The step's name in full-width brackets: "元に戻す（仕訳の追加）".
    const auto caption = [](const char* verb, const QString& step) {
        return step.isEmpty() ? u8(verb) : u8(verb) + u8("（") + step + u8("）");
    };
    undoAction->setText(caption("元に戻す", steps->canUndo() ? steps->undoText() : QString()));
    redoAction->setText(caption("やり直し", steps->canRedo() ? steps->redoText() : QString()));
    undoAction->setEnabled(steps->canUndo());
    redoAction->setEnabled(steps->canRedo());
}

void MainWindow::fillAccountSelectors() {
    const AccountList& accounts = session_.book().accounts;
    // The account columns fit the longest name of the chart.
    const QFontMetrics metrics(journalView->font());
    int widest = 0;
    for (const Account& a : accounts) widest = std::max(widest, metrics.horizontalAdvance(qs(a.name)));
    for (const int c : {1, 3})
        journalView->horizontalHeader()->resizeSection(c, std::max(JournalTableModel::columnWidthPixels(c), widest + 12));
    debitAccountBox->fillFrom(accounts);
    creditAccountBox->fillFrom(accounts);
    balanceAccountBox->fillFrom(accounts);
    if (searchBar) searchBar->fillAccounts(accounts);
}

void MainWindow::addEntry() {
    // Enter presses this button without the focus leaving the amount field:
    // format it as leaving it would, so equal amounts compare equal.
    if (auto* amount = qobject_cast<AmountField*>(focusWidget())) amount->reformat();

    const EntryForm form{dateEdit,         debitAccountBox,  debitAmountEdit,
                         creditAccountBox, creditAmountEdit, descriptionEdit};
    const TypedEntry typed = form.typed();
    auto checked = checkEntry(typed, session_.book().accounts, AccountNames::MustBeKnown);
    const auto& fault = checked.fault;
    if (!fault || fault->check != EntryCheck::AllFilled) {
        // An unknown name is cleared from its list; the debit side is checked first.
        const auto unknown = [&](EntryField f) { return fault && fault->check == EntryCheck::AccountKnown && fault->field == f; };
        debitAccountBox->setEditText(unknown(EntryField::DebitAccount) ? QString() : qs(typed.debitAccount));
        if (!unknown(EntryField::DebitAccount))
            creditAccountBox->setEditText(unknown(EntryField::CreditAccount) ? QString() : qs(typed.creditAccount));
    }
    if (fault) {
        tellEntryFault(this, typed, *fault);
        form.focus(fault->field);
        return;
    }
    // A day outside the business year is taken only when the user says so.
    if (const auto day = Date::parse(checked.entry.date); day && outsideYear(session_.book().info, *day) &&
        !messenger().ask(this, qs(outsideYearQuestion(*session_.book().info.year)), MessageIcon::Question, false)) {
        form.focus(EntryField::Date);
        return;
    }
    // A search on keeps the new entry listed even when it does not match.
    journalProxy->keepNextInsertionShown();
    selectEntryAt(session_.addEntry(std::move(checked.entry)));

    // Set rather than cleared: the next entry starts with no typing of this
    // one to undo, so Ctrl+Z in a field takes the entry back.
    dateEdit->setText(dateEdit->text());
    debitAmountEdit->setText(QString());
    creditAmountEdit->setText(QString());
    descriptionEdit->setText(QString());
    // The date stays, selected: the next entry's date replaces it as typed.
    form.focus(EntryField::Date);
}

void MainWindow::correctSelectedEntry() {
    const auto id = selectedEntryId();
    if (!id) {
        messenger().tell(this, u8("リストから変更したいアイテムを選択してください。"), MessageIcon::None);
        return;
    }
    auto* dialog = new CorrectionDialog(session_, *id, this);
    dialog->show();
}

void MainWindow::showBalance() {
    const QString name = balanceAccountBox->currentText();
    if (balanceAccountBox->indexOfExact(name) < 0) {
        balanceAccountBox->setEditText(QString());
        messenger().tell(this, name + u8("は勘定科目のリストにありません。"), MessageIcon::Error);
        return;
    }
    balanceAccountBox->setEditText(name);
    const auto day = Date::parse(balanceDateEdit->text().toStdString());
    if (!day) {
        messenger().tell(this, u8("正しい日付を入力してください。"), MessageIcon::None);
        balanceDateEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    balanceAccountLabel->setText(name);
    const auto balance = balanceAt(session_.book(), name.toStdString(), *day);
    balanceDateLabel->setText(balanceDateEdit->text());
    if (const auto* error = std::get_if<ReportError>(&balance)) {
        // A book made elsewhere may hold a value no figure can come from.
        balanceLabel->clear();
        messenger().tell(this, qs(error->message), MessageIcon::Error);
        return;
    }
    balanceLabel->setText(qs(std::get<Amount>(balance).format()));
}

}  // namespace morivane
