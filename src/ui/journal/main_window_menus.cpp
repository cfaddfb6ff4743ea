// The main window's menus and toolbar, and the commands they run.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoStack>

#include "ui/about/about_box.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/book_session.h"
#include "ui/books/carry_forward_dialog.h"
#include "ui/books/new_book_wizard.h"
#include "ui/books/statement_import_dialog.h"
#include "ui/journal/main_window.h"
#include "ui/output/ledger_batch_output.h"
#include "ui/output/report_output.h"
#include "ui/reports/report_settings_dialog.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/twips.h"

namespace morivane {

// Each action is a child of the window, not of its menu, so the window owns it and a menu merely
// shows it. The kept pointers stay valid as long as the window does.
void MainWindow::buildMenus() {
    // The slot is a template parameter, so an entry can pass a member function pointer or a
    // lambda. Passing this to connect as the context also ends a lambda's connection when the
    // window is destroyed.
    auto item = [this](QMenu* menu, const char* name, const char* caption, QKeySequence shortcut,
                       auto slot) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, slot);
        menu->addAction(a);
        return a;
    };
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        // The menu and its own action share one name, so a findChild for it has to give the type,
        // QMenu or QAction, to tell them apart.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu("fileMenu", "ファイル(&F)");
    newAction = item(file, "newAction", "新規作成", QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::newBook);
    openAction =
        item(file, "openAction", "ファイルを開く", QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openBookDialog);
    file->addSeparator();
    saveAction = item(file, "saveAction", "上書き保存", QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::overwriteSave);
    // Ctrl+A, like Ctrl+Z, Ctrl+X and Ctrl+V elsewhere in these menus, is also a standard editing
    // key. An editable QLineEdit that has the focus claims such a key first, and the menu action
    // then does not fire.
    saveAsAction =
        item(file, "saveAsAction", "名前をつけて保存", QKeySequence(Qt::CTRL | Qt::Key_A), &MainWindow::saveAs);
    // An empty QKeySequence leaves the entry without a shortcut.
    importStatementAction = item(file, "importStatementAction", "明細の取り込み", QKeySequence(), [this] {
        // The check runs when the command is chosen, because the action itself stays enabled with
        // no book in use.
        if (!session_.book().inUse()) {
            messenger().tell(this, QString::fromUtf8("帳簿を開いてから明細を取り込んでください。"), MessageIcon::None);
            return;
        }
        (new StatementImportDialog(session_, windows_.workingFolder(), this))->show();
    });
    file->addSeparator();
    carryForwardAction = item(file, "carryForwardAction", "次年度の帳簿を作成", QKeySequence(),
                              [this] { showCarryForwardDialog(windows_, session_, this); });
    file->addSeparator();
    // Quitting goes through close(), so closeEvent puts the same questions as it does for the
    // title bar's button.
    quitAction = item(file, "quitAction", "終了", QKeySequence(Qt::CTRL | Qt::Key_X), &MainWindow::close);

    QMenu* edit = menu("editMenu", "編集(&E)");
    // The stack is asked for when the command runs, not when the menu is built, so no pointer to
    // it is held here. QUndoStack ignores undo and redo when there is no step to take.
    undoAction = item(edit, "undoAction", "元に戻す", QKeySequence(Qt::CTRL | Qt::Key_Z),
                      [this] { session_.undoStack()->undo(); });
    redoAction = item(edit, "redoAction", "やり直し", QKeySequence(Qt::CTRL | Qt::Key_Y),
                      [this] { session_.undoStack()->redo(); });

    QMenu* reports = menu("reportsMenu", "表示・印刷・Excel保存(&P)");
    reportSettingsAction = item(reports, "reportSettingsAction", "表示・印刷・Excel保存",
                                QKeySequence(Qt::CTRL | Qt::Key_P), &MainWindow::showReportSettings);
    ledgerWorkbookAction = item(reports, "ledgerWorkbookAction", "総勘定元帳をExcel形式で保存",
                                QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::saveLedgerWorkbook);
    reports->addSeparator();
    printAllLedgersAction =
        item(reports, "printAllLedgersAction", "全科目を全ページ印刷", QKeySequence(), &MainWindow::printAllLedgers);

    QMenu* settings = menu("settingsMenu", "設定(&O)");
    basicInfoAction = item(settings, "basicInfoAction", "基礎情報設定", QKeySequence(Qt::CTRL | Qt::Key_B),
                           &MainWindow::editBasicInfo);
    accountsAction =
        item(settings, "accountsAction", "勘定科目設定", QKeySequence(Qt::CTRL | Qt::Key_K), &MainWindow::editAccounts);

    QMenu* help = menu("helpMenu", "ヘルプ(&H)");
    aboutAction =
        item(help, "aboutAction", "バージョン情報", QKeySequence(Qt::CTRL | Qt::Key_V), &MainWindow::showAbout);
}

// These are separate QAction objects from the menu entries that run the same slots. Disabling or
// renaming saveAction or openAction does not touch its toolbar twin, so a change of state has to
// be made on both.
void MainWindow::buildToolbar() {
    toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->setIconSize(QSize(20, 20));
    toolbar->setFixedHeight(twips(420));
    // QMainWindow offers this action in its context menu; disabled, it cannot be used there to
    // hide the toolbar.
    toolbar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, toolbar);

    // The Japanese key serves as text, object name, data and tooltip at once. It needs fromUtf8
    // even for the name, where the menu entries use Latin-1, and rewording it changes what a
    // lookup by name must ask for.
    auto button = [this](const char* key, const char* icon, auto slot) {
        auto* a = new QAction(QIcon(QString::fromLatin1(icon)), QString::fromUtf8(key), this);
        a->setObjectName(QString::fromUtf8(key));
        a->setData(QString::fromUtf8(key));
        a->setToolTip(QString::fromUtf8(key));
        connect(a, &QAction::triggered, this, slot);
        toolbar->addAction(a);
        return a;
    };
    toolbarSaveAction = button("上書き保存", ":/icons/overwrite-save.svg", &MainWindow::overwriteSave);
    toolbarOpenAction = button("ファイルを開く", ":/icons/open-book.svg", &MainWindow::openBookDialog);
}

// The wizard can start by two routes: from the last line here, or from startNewBook handed to
// askToSaveFirst for a save that finishes in the save dialog. That is why the steps sit in a
// lambda.
void MainWindow::newBook() {
    // Once saved through the save dialog there is nothing left to discard: no second question.
    const auto startNewBook = [this] {
        // Kept aside: cancelling the wizard gives it back unchanged.
        session_.beginWizard();
        // Comes after beginWizard, so the open book is already put aside when the wizard appears.
        showNewBookWizard(windows_, session_, this);
    };
    switch (askToSaveFirst(session_, windows_, QString::fromUtf8("帳簿に保存されていない変更があります。保存してから新規作成しますか？"), this, this,
                           startNewBook)) {
    case SaveFirst::Stop: return;
    case SaveFirst::Go: break;
    case SaveFirst::NotAsked:
        // Reached only when askToSaveFirst put no question of its own; the user still has to agree
        // before the wizard replaces what is being edited.
        if (!messenger().ask(this, QString::fromUtf8("編集中のデータが破棄されますが新規作成しますか？"), MessageIcon::Question, false))
            return;
        break;
    }
    startNewBook();
}

void MainWindow::openBookDialog() { showBookFileDialog(windows_, session_, BookFileDialogMode::Open, this); }

// The namespace is spelled out because the member of the same name hides the free function inside
// this class.
void MainWindow::overwriteSave() { morivane::overwriteSave(session_, windows_, this); }

void MainWindow::saveAs() { showBookFileDialog(windows_, session_, BookFileDialogMode::Save, this); }

void MainWindow::showReportSettings() {
    // The registry gets a function that builds the dialog, not a finished one, so nothing is
    // constructed unless the registry calls it.
    windows_.show<ReportSettingsDialog>([this] { return new ReportSettingsDialog(session_, windows_, this); });
}

// The save dialog's save for the ledger workbook goes on to its period dialog, which saves it.
void MainWindow::saveLedgerWorkbook() { reportOutput().openSaveDialog(PendingSave::ledgerWorkbook(), this); }

void MainWindow::printAllLedgers() {
    // A yes does not start printing yet: runPrintAllLedgers first shows the printer choice, which
    // can still be cancelled.
    if (!messenger().ask(this, QString::fromUtf8(kPrintAllQuestion), MessageIcon::Warning, false)) return;
    runPrintAllLedgers(session_, windows_, this, reportOutput().engine());
}

void MainWindow::editBasicInfo() { showBasicInfoDialog(windows_, session_, BasicInfoMode::Settings, this); }

void MainWindow::editAccounts() { showAccountEditor(windows_, session_, AccountEditorMode::Settings, this); }

void MainWindow::showAbout() { windows_.show<AboutBox>([this] { return new AboutBox(this); }); }

}  // namespace morivane
