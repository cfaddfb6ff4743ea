#include "ui/journal/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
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
#include <QSessionManager>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>

#include <algorithm>

#include "model/date.h"
#include "reports/balance_query.h"
#include "ui/about/about_box.h"
#include "ui/accounts/account_editor.h"
#include "ui/accounts/account_selector.h"
#include "ui/widgets/amount_field.h"
#include "ui/widgets/half_width_digits.h"
#include "ui/books/carry_forward_dialog.h"
#include "ui/books/auto_load.h"
#include "ui/books/basic_info_window.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/statement_import_dialog.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/book_session.h"
#include "ui/journal/cached_text_delegate.h"
#include "ui/widgets/default_button_filter.h"
#include "ui/journal/journal_correction_dialog.h"
#include "ui/journal/journal_filter_proxy.h"
#include "ui/journal/journal_search_bar.h"
#include "ui/journal/journal_table_model.h"
#include "ui/output/ledger_batch_output.h"
#include "ui/widgets/menu_shortcut_priority.h"
#include "ui/journal/journal_entry_checks.h"
#include "ui/widgets/messenger.h"
#include "ui/books/new_book_wizard.h"
#include "ui/books/recovery_copy.h"
#include "ui/output/report_output.h"
#include "ui/reports/report_settings_dialog.h"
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

Form1::Form1(BookSession& session, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      reportOutput_(std::make_unique<Module2>(session)),
      recovery_(new RecoveryCopy(session, QDir::currentPath(), this)) {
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
    Label23 = new QLabel(central);
    Label23->setObjectName(QStringLiteral("Label23"));

    basic->setFixedSize(330, 100);
    // The balance box takes the height its three result lines need, or a
    // comma loses its tail and reads as a point; the entry box has room to give.
    balance->ensurePolished();
    const int growth = std::max(0, balance->minimumSizeHint().height() - 196);
    entry->setFixedSize(330, 262 - growth);
    balance->setFixedSize(330, 196 + growth);
    journal->setMinimumSize(664, 566);
    Label23->setFixedHeight(18);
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
    grid->addWidget(Label23, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);
    setStatusBar(new QStatusBar(this));

    // 15240 x 10350 twips for the whole window, frame included.
    resize(twips(15240) - 8, twips(10350) - 30);

    new DefaultButtonFilter(central, Command5);
    new MenuShortcutPriority(this);
    // After the default button's filter: Enter in a search field adds nothing.
    buildSearch(journal);

    // Opening a book announces its accounts too, so the selectors refill once.
    connect(&session_, &BookSession::accountsChanged, this, &Form1::fillAccountSelectors);
    connect(&session_, &BookSession::infoChanged, this, &Form1::showInfo);
    connect(&session_, &BookSession::pathChanged, this, &Form1::showPath);
    connect(&session_, &BookSession::pathChanged, this, &Form1::showTitle);
    connect(&session_, &BookSession::unsavedChanged, this, &QWidget::setWindowModified);
    // A balance shown for a book no longer there would read as this one's.
    connect(&session_, &BookSession::bookReplaced, Label12, &QLabel::clear);
    connect(&session_, &BookSession::bookReplaced, Label9, &QLabel::clear);
    // A book opens at its latest entries, where the day's work goes on.
    connect(&session_, &BookSession::bookReplaced, ListView1, &QAbstractItemView::scrollToBottom);
    ListView1->scrollToBottom();
    QUndoStack* steps = session_.undoStack();
    connect(steps, &QUndoStack::indexChanged, this, &Form1::showUndoSteps);
    connect(steps, &QUndoStack::cleanChanged, this, &Form1::showUndoSteps);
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

Form1::~Form1() { setReportExporter(nullptr); }

void Form1::buildMenus() {
    auto item = [this](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut,
                       auto slot) {
        auto* a = new QAction(u8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, slot);
        menu->addAction(a);
        return a;
    };
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(u8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu("file", "ファイル(&F)");
    newAction = item(file, "new", "新規作成", QKeySequence(Qt::CTRL | Qt::Key_N), &Form1::newBook);
    openAction = item(file, "open", "ファイルを開く", QKeySequence(Qt::CTRL | Qt::Key_O), &Form1::openBookDialog);
    file->addSeparator()->setObjectName(QStringLiteral("kugiri0"));
    uwagakiAction = item(file, "uwagaki", "上書き保存", QKeySequence(Qt::CTRL | Qt::Key_S), &Form1::overwriteSave);
    namehozonAction = item(file, "namehozon", "名前をつけて保存", QKeySequence(Qt::CTRL | Qt::Key_A), &Form1::saveAs);
    torikomiAction = item(file, "torikomi", "明細の取り込み", QKeySequence(), [this] {
        if (!session_.book().inUse()) {
            messenger().tell(this, u8("帳簿を開いてから明細を取り込んでください。"), MessageIcon::None);
            return;
        }
        (new StatementImportDialog(session_, QDir::currentPath(), this))->show();
    });
    file->addSeparator()->setObjectName(QStringLiteral("kugiri1"));
    jinendoAction = item(file, "jinendo", "次年度の帳簿を作成", QKeySequence(),
                         [this] { showCarryForwardDialog(session_, this); });
    file->addSeparator()->setObjectName(QStringLiteral("kugiri2"));
    endAction = item(file, "end", "終了", QKeySequence(Qt::CTRL | Qt::Key_X), &Form1::close);

    QMenu* edit = menu("edit", "編集(&E)");
    undoAction = item(edit, "undo", "元に戻す", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { session_.undoStack()->undo(); });
    redoAction = item(edit, "redo", "やり直し", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { session_.undoStack()->redo(); });

    QMenu* insatsu = menu("insatsu", "表示・印刷・Excel保存(&P)");
    hyoujiAction = item(insatsu, "hyouji", "表示・印刷・Excel保存", QKeySequence(Qt::CTRL | Qt::Key_P),
                        &Form1::showReportSettings);
    sokanjouexcelAction = item(insatsu, "sokanjouexcel", "総勘定元帳をExcel形式で保存",
                               QKeySequence(Qt::CTRL | Qt::Key_E), &Form1::exportLedgerWorkbook);
    insatsu->addSeparator()->setObjectName(QStringLiteral("kugiri3"));
    allinsatsuAction = item(insatsu, "allinsatsu", "全科目を全ページ印刷", QKeySequence(), &Form1::printAllLedgers);

    QMenu* option = menu("option", "設定(&O)");
    kisoAction = item(option, "kiso", "基礎情報設定", QKeySequence(Qt::CTRL | Qt::Key_B), &Form1::editBasicInfo);
    kamokuAction = item(option, "kamoku", "勘定科目設定", QKeySequence(Qt::CTRL | Qt::Key_K), &Form1::editAccounts);

    QMenu* help = menu("help", "ヘルプ(&H)");
    varsionAction = item(help, "varsion", "バージョン情報", QKeySequence(Qt::CTRL | Qt::Key_V), &Form1::showAbout);
}

void Form1::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setIconSize(QSize(20, 20));
    Toolbar1->setFixedHeight(twips(420));
    Toolbar1->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    auto button = [this](const char* key, const char* icon, auto slot) {
        auto* a = new QAction(QIcon(QString::fromLatin1(icon)), u8(key), this);
        a->setObjectName(u8(key));
        a->setData(u8(key));
        a->setToolTip(u8(key));
        connect(a, &QAction::triggered, this, slot);
        Toolbar1->addAction(a);
        return a;
    };
    toolbarSaveAction = button("上書き保存", ":/icons/overwrite-save.svg", &Form1::overwriteSave);
    toolbarOpenAction = button("ファイルを開く", ":/icons/open-book.svg", &Form1::openBookDialog);
}

QWidget* Form1::buildBasicInfo(QWidget* parent) {
    auto* box = new QGroupBox(u8("基礎情報"), parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setVerticalSpacing(4);
    Label18 = resultLabel(box);
    Label14 = resultLabel(box);
    Label16 = resultLabel(box);
    grid->addWidget(fieldLabel("年度", box), 0, 0);
    grid->addWidget(Label18, 0, 1);
    grid->addWidget(fieldLabel("会社名", box), 1, 0);
    grid->addWidget(Label14, 1, 1);
    grid->addWidget(fieldLabel("決算期", box), 2, 0);
    grid->addWidget(Label16, 2, 1);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* Form1::buildEntry(QWidget* parent) {
    auto* box = new QGroupBox(u8("仕訳入力"), parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setVerticalSpacing(6);
    Text1 = textField(11, box);  // 平成31年12月31日
    takeFullWidthDigits(Text1);
    Combo1 = new AccountSelector(box);
    Text2 = new AmountField(box);
    Text2->setFont(fieldFont());
    Combo2 = new AccountSelector(box);
    Text3 = new AmountField(box);
    Text3->setFont(fieldFont());
    Text4 = textField(30, box);
    Command5 = new QPushButton(u8("追加(&A)"), box);
    Command6 = new QPushButton(u8("選択項目編集(&C)"), box);
    Command5->setDefault(true);

    grid->addWidget(fieldLabel("日付", box), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(fieldLabel("例：2004/01/10", box), 0, 2);
    grid->addWidget(fieldLabel("借方", box), 1, 0);
    grid->addWidget(Combo1, 1, 1, 1, 2);
    grid->addWidget(fieldLabel("借方金額", box), 2, 0);
    grid->addWidget(Text2, 2, 1, 1, 2);
    grid->addWidget(fieldLabel("貸方", box), 3, 0);
    grid->addWidget(Combo2, 3, 1, 1, 2);
    grid->addWidget(fieldLabel("貸方金額", box), 4, 0);
    grid->addWidget(Text3, 4, 1, 1, 2);
    grid->addWidget(fieldLabel("適用", box), 5, 0);
    grid->addWidget(Text4, 5, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command5);
    buttons->addWidget(Command6);
    grid->addLayout(buttons, 6, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);

    connect(Command5, &QPushButton::clicked, this, &Form1::addEntry);
    connect(Command6, &QPushButton::clicked, this, &Form1::editSelectedEntry);
    return box;
}

QWidget* Form1::buildBalance(QWidget* parent) {
    auto* box = new QGroupBox(u8("総勘定元帳残高表示"), parent);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setVerticalSpacing(6);
    Combo3 = new AccountSelector(box);
    Text5 = textField(11, box);
    takeFullWidthDigits(Text5);
    Command1 = new QPushButton(u8("表示(&H)"), box);
    grid->addWidget(fieldLabel("勘定科目", box), 0, 0);
    grid->addWidget(Combo3, 0, 1, 1, 2);
    grid->addWidget(fieldLabel("日付", box), 1, 0);
    grid->addWidget(Text5, 1, 1);
    grid->addWidget(fieldLabel("例：2004/01/10", box), 1, 2);
    auto* run = new QHBoxLayout;
    run->addStretch(1);
    run->addWidget(Command1);
    grid->addLayout(run, 2, 0, 1, 3);
    grid->setColumnMinimumWidth(0, 64);
    grid->setColumnStretch(1, 1);

    auto* result = new QGroupBox(u8("表示結果"), box);
    auto* rgrid = new QGridLayout(result);
    rgrid->setContentsMargins(8, 4, 8, 6);
    rgrid->setVerticalSpacing(3);
    Label12 = resultLabel(result);
    Label11 = resultLabel(result);
    Label9 = resultLabel(result);
    Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rgrid->addWidget(fieldLabel("勘定科目・・・・・・・", result), 0, 0);
    rgrid->addWidget(Label12, 0, 1);
    rgrid->addWidget(Label11, 1, 0, Qt::AlignRight);
    rgrid->addWidget(fieldLabel("時点の残高", result), 1, 1);
    rgrid->addWidget(fieldLabel("・・・", result), 2, 0, Qt::AlignRight);
    rgrid->addWidget(Label9, 2, 1);
    rgrid->setColumnStretch(1, 1);
    grid->addWidget(result, 3, 0, 1, 3);

    connect(Command1, &QPushButton::clicked, this, &Form1::queryBalance);
    return box;
}

QWidget* Form1::buildJournal(QWidget* parent) {
    auto* frame = new QGroupBox(u8("仕訳帳"), parent);
    auto* layout = new QVBoxLayout(frame);
    // Room for every column beside the vertical scroll bar.
    layout->setContentsMargins(2, 2, 2, 3);
    layout->setSpacing(2);
    ListView1 = new QTableView(frame);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    layout->addWidget(ListView1);
    journalProxy = new JournalFilterProxy(session_.journalModel(), this);
    ListView1->setModel(journalProxy);
    ListView1->setFont(fieldFont());
    ListView1->setItemDelegate(new CachedTextDelegate(0, ListView1));
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(true);
    ListView1->setWordWrap(false);
    ListView1->setCornerButtonEnabled(false);
    ListView1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListView1->verticalHeader()->hide();
    // Fixed row heights keep a journal of any length cheap to lay out.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->verticalHeader()->setDefaultSectionSize(QFontMetrics(fieldFont()).height() + 5);
    QHeaderView* header = ListView1->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    for (int c = 0; c < JournalEntry::kColumns; ++c)
        header->resizeSection(c, JournalTableModel::columnWidthPixels(c));
    connect(ListView1, &QTableView::doubleClicked, this, &Form1::editSelectedEntry);
    return frame;
}

void Form1::buildSearch(QWidget* journal) {
    searchBar = new JournalSearchBar(journal);
    searchBar->hide();
    static_cast<QBoxLayout*>(journal->layout())->insertWidget(0, searchBar);
    searchAction = new QAction(u8("仕訳の検索"), this);
    searchAction->setObjectName(QStringLiteral("search"));
    searchAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Under 編集 where there is one, so the command can be found.
    if (auto* edit = menuBar()->findChild<QMenu*>(QStringLiteral("edit"))) {
        edit->addSeparator();
        edit->addAction(searchAction);
    } else {
        addAction(searchAction);
    }
    connect(searchAction, &QAction::triggered, this, &Form1::showSearch);
    connect(searchBar, &JournalSearchBar::changed, this, &Form1::applySearch);
    connect(searchBar, &JournalSearchBar::dismissed, this, &Form1::hideSearch);
    // The proxy drops a removed row before the journal has lost it: the count
    // follows the journal's own signals too.
    for (QAbstractItemModel* m : {static_cast<QAbstractItemModel*>(journalProxy),
                                  static_cast<QAbstractItemModel*>(session_.journalModel())}) {
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(m, signal, this, &Form1::showSearchCount);
        connect(m, &QAbstractItemModel::modelReset, this, &Form1::showSearchCount);
    }
    connect(journalProxy, &QAbstractItemModel::layoutChanged, this, &Form1::showSearchCount);
    showSearchCount();
}

void Form1::showSearch() {
    searchBar->show();
    searchBar->dateFrom->setFocus(Qt::ShortcutFocusReason);
    searchBar->dateFrom->selectAll();
}

void Form1::hideSearch() {
    searchBar->clear();
    searchBar->hide();
    ListView1->setFocus(Qt::OtherFocusReason);
}

void Form1::applySearch() {
    // The selected entry stays selected, and in view, while it is listed.
    const auto selected = selectedEntryId();
    journalProxy->setFilter(searchBar->filter());
    if (!selected) return;
    if (const auto pos = session_.book().journal.positionOf(*selected)) selectEntryAt(*pos);
}

void Form1::showSearchCount() {
    searchBar->showCount(journalProxy->rowCount(), session_.journalModel()->rowCount());
}

std::optional<RowId> Form1::selectedEntryId() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? std::nullopt : journalProxy->idAt(rows.front().row());
}

void Form1::selectEntryAt(std::size_t journalPosition) {
    const QModelIndex row =
        journalProxy->mapFromSource(session_.journalModel()->index(static_cast<int>(journalPosition), 0));
    if (!row.isValid()) return;
    ListView1->selectionModel()->setCurrentIndex(
        row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ListView1->scrollTo(row);
}

void Form1::showInfo() {
    const BookInfo& info = session_.book().info;
    Label14->setText(qs(info.companyName));
    Label16->setText(qs(info.closingPeriod));
    Label18->setText(qs(info.fiscalYear));
}

void Form1::showPath() { Label23->setText(qs(session_.book().path)); }

void Form1::showTitle() {
    const std::string& path = session_.book().path;
    const QString name = path.empty() ? u8("無題") : QFileInfo(qs(path)).fileName();
    setWindowTitle(name + QStringLiteral("[*] - Morivane"));
}

void Form1::showUndoSteps() {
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

void Form1::fillAccountSelectors() {
    const AccountList& accounts = session_.book().accounts;
    Combo1->fillFrom(accounts);
    Combo2->fillFrom(accounts);
    Combo3->fillFrom(accounts);
    if (searchBar) searchBar->fillAccounts(accounts);
}

void Form1::startUp(const std::string& bookPath) {
    const QString today = qs(todayText());
    Text1->setText(today);
    Text5->setText(today);
    if (!offerRecovery()) {
        const std::string path =
            bookPath.empty() ? readAutoLoadPath(QDir::currentPath().toStdString()) : bookPath;
        if (!path.empty()) openBookAt(session_, path, this);
    }
    recovery_->start();
}

bool Form1::offerRecovery() {
    const QString here = QDir::currentPath();
    if (!RecoveryCopy::existsIn(here)) return false;
    if (messenger().ask(this, u8("前回保存されなかった変更があります。復元しますか？"), MessageIcon::Question, true)) {
        auto read = RecoveryCopy::readFrom(here);
        if (Book* book = std::get_if<Book>(&read)) {
            session_.replaceBook(std::move(*book));
            session_.markUnsaved();
            recovery_->adopt();
            return true;
        }
        messenger().tell(this, u8("ファイルを開けませんでした。"), MessageIcon::Error);
    }
    // Kept under another name: nothing is lost without the user saving it.
    RecoveryCopy::setAsideIn(here, QDateTime::currentDateTime());
    return false;
}

void Form1::newBook() {
    switch (askToSaveFirst(session_, u8("帳簿に保存されていない変更があります。保存してから新規作成しますか？"), this, this,
                           [this] { newBook(); })) {
    case SaveFirst::Stop: return;
    case SaveFirst::Go: break;
    case SaveFirst::NotAsked:
        if (!messenger().ask(this, u8("編集中のデータが破棄されますが新規作成しますか？"), MessageIcon::Question, false))
            return;
        break;
    }
    session_.replaceBook(Book{});
    showNewBookWizard(session_, this);
}

void Form1::openBookDialog() { showBookFileDialog(session_, BookFileDialogMode::Open, this); }
void Form1::overwriteSave() { morivane::overwriteSave(session_, this); }
void Form1::saveAs() { showBookFileDialog(session_, BookFileDialogMode::Save, this); }
void Form1::showReportSettings() { Form12::openOrRaise(session_, this); }
// Form11's save for the ledger workbook goes on to Form13, which saves it.
void Form1::exportLedgerWorkbook() { reportOutput().openSaveDialog(PendingSave::ledgerWorkbook(), this); }

void Form1::printAllLedgers() {
    if (!messenger().ask(this, QString::fromUtf8(kPrintAllQuestion), MessageIcon::Warning, false)) return;
    zenkamokuinsatsu(session_, this, reportOutput().engine());
}
void Form1::editBasicInfo() { showBasicInfoWindow(session_, BasicInfoMode::Settings, this); }
void Form1::editAccounts() { showAccountEditor(session_, AccountEditorMode::Settings, this); }
void Form1::showAbout() { showAboutBox(this); }

void Form1::addEntry() {
    // Enter presses this button without the focus leaving the amount field:
    // format it as leaving it would, so equal amounts compare equal.
    if (auto* amount = qobject_cast<AmountField*>(focusWidget())) amount->reformat();

    const EntryForm form{Text1, Combo1, Text2, Combo2, Text3, Text4};
    const TypedEntry typed = form.typed();
    auto checked = checkEntry(typed, session_.book().accounts, AccountNames::MustBeKnown);
    const auto& fault = checked.fault;
    if (!fault || fault->check != EntryCheck::AllFilled) {
        // An unknown name is cleared from its list; the debit side is checked first.
        const auto unknown = [&](EntryField f) { return fault && fault->check == EntryCheck::AccountKnown && fault->field == f; };
        Combo1->setEditText(unknown(EntryField::DebitAccount) ? QString() : qs(typed.debitAccount));
        if (!unknown(EntryField::DebitAccount))
            Combo2->setEditText(unknown(EntryField::CreditAccount) ? QString() : qs(typed.creditAccount));
    }
    if (fault) {
        tellEntryFault(this, typed, *fault);
        form.focus(fault->field);
        return;
    }
    // A search on keeps the new entry listed even when it does not match.
    journalProxy->keepNextInsertionShown();
    selectEntryAt(session_.addEntry(std::move(checked.entry)));

    Text2->clear();
    Text3->clear();
    Text4->clear();
    // The date stays, selected: the next entry's date replaces it as typed.
    form.focus(EntryField::Date);
}

void Form1::editSelectedEntry() {
    const auto id = selectedEntryId();
    if (!id) {
        messenger().tell(this, u8("リストから変更したいアイテムを選択してください。"), MessageIcon::None);
        return;
    }
    auto* dialog = new Form7(session_, *id, this);
    dialog->show();
}

void Form1::queryBalance() {
    const QString name = Combo3->currentText();
    if (Combo3->indexOfExact(name) < 0) {
        Combo3->setEditText(QString());
        messenger().tell(this, name + u8("は勘定科目のリストにありません。"), MessageIcon::Error);
        return;
    }
    Combo3->setEditText(name);
    const auto day = Date::parse(Text5->text().toStdString());
    if (!day) {
        messenger().tell(this, u8("正しい日付を入力してください。"), MessageIcon::None);
        Text5->setFocus(Qt::OtherFocusReason);
        return;
    }
    Label12->setText(name);
    const auto balance = balanceAt(session_.book(), name.toStdString(), *day);
    Label11->setText(Text5->text());
    if (const auto* error = std::get_if<ReportError>(&balance)) {
        // A book made elsewhere may hold a value no figure can come from.
        Label9->clear();
        messenger().tell(this, qs(error->message), MessageIcon::Error);
        return;
    }
    Label9->setText(qs(std::get<Amount>(balance).format()));
}

bool Form1::confirmQuit() {
    const auto quitAfterSave = [this] {
        finishQuit();
        close();
    };
    switch (askToSaveFirst(session_, u8("帳簿に保存されていない変更があります。保存してから終了しますか？"), this, this,
                           quitAfterSave)) {
    case SaveFirst::Stop: return false;
    case SaveFirst::Go: break;
    case SaveFirst::NotAsked:
        if (!messenger().ask(this, u8("終了してよろしいでしょうか"), MessageIcon::Question, true)) return false;
        break;
    }
    finishQuit();
    return true;
}

void Form1::finishQuit() {
    writeAutoLoadPath(QDir::currentPath().toStdString(), session_.book().path);
    // Saved, or given up on purpose: either way no copy is left behind.
    recovery_->discard();
    quitConfirmed_ = true;
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!quitConfirmed_ && !confirmQuit()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends at once: no other window runs its own closing steps.
    QCoreApplication::exit(0);
}

bool Form1::keepChangesForSessionEnd() {
    if (!session_.hasUnsavedChanges()) return false;
    // No time for a question: the work stays as the recovery copy, offered at the next start.
    recovery_->keepNow();
    writeAutoLoadPath(QDir::currentPath().toStdString(), session_.book().path);
    quitConfirmed_ = true;
    QCoreApplication::exit(0);
    return true;
}

void Form1::commitSession(QSessionManager& manager) {
    if (quitConfirmed_ || keepChangesForSessionEnd()) return;
    if (!manager.allowsInteraction()) return;
    const bool yes = confirmQuit();
    manager.release();
    if (!yes) {
        manager.cancel();
        return;
    }
    quitConfirmed_ = true;
    QCoreApplication::exit(0);
}

}  // namespace morivane
