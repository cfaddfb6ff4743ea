// The main window, with the basic information, journal entry, balance
// query and the journal; it lives for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>

#include "model/keyed_list.h"
#include "ui/widgets/window_registry.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSessionManager;
class QTableView;
class QToolBar;

namespace morivane {

class LengthCounter;

class AccountSelector;
class AmountField;
class BookSession;
class JournalFilterProxy;
class JournalSearchBar;
class ReportOutput;
class RecoveryCopy;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The working folder holds the auto-load file, the recovery copy and the
    // import rules; the program's start decides which folder that is.
    MainWindow(BookSession& session, QString workingFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    BookSession& session() const { return session_; }
    // The windows kept one at a time, which belong to this window.
    WindowRegistry& windows() { return windows_; }
    // The print and save of the report windows, installed as their exporter
    // while the window lives.
    ReportOutput& reportOutput() const { return *reportOutput_; }

    // The window's load: today's date into the two date fields, then a
    // recovery copy left by an earlier run if the user takes it, else the book
    // named on the command line or else by the auto-load file of the working
    // folder, if any.
    void startUp(const std::string& bookPath = {});
    // The desktop session is ending: unsaved changes are kept as the recovery
    // copy without a question; else the same question as closing the window.
    void commitSession(QSessionManager& manager);
    // The session end's part without a question: with unsaved changes, keeps
    // them as the recovery copy and ends the program (true); else nothing.
    bool keepChangesForSessionEnd();
    RecoveryCopy& recoveryCopy() const { return *recovery_; }

    // Basic information and journal entry.
    QLabel* companyNameLabel;
    QLabel* closingPeriodLabel;
    QLabel* fiscalYearLabel;
    QLineEdit* dateEdit;
    AccountSelector* debitAccountBox;
    AmountField* debitAmountEdit;
    AccountSelector* creditAccountBox;
    AmountField* creditAmountEdit;
    QLineEdit* descriptionEdit;
    LengthCounter* descriptionCounter;  // "28 / 30"
    QPushButton* addButton;
    QPushButton* correctButton;
    // Balance query.
    AccountSelector* balanceAccountBox;
    QLineEdit* balanceDateEdit;
    QPushButton* showBalanceButton;
    QLabel* balanceAccountLabel;
    QLabel* balanceDateLabel;
    QLabel* balanceLabel;
    // Journal and book path.
    QTableView* journalView;
    QLabel* bookPathLabel;
    QToolBar* toolbar;
    // The journal search (Ctrl+F), hidden until asked for; the list shows
    // the journal through the proxy whether a search is on or not.
    JournalSearchBar* searchBar = nullptr;
    JournalFilterProxy* journalProxy = nullptr;
    QAction* searchAction;

    // Menu items.
    QAction* newAction;
    QAction* openAction;
    QAction* saveAction;
    QAction* saveAsAction;
    QAction* importStatementAction;
    QAction* carryForwardAction;
    QAction* quitAction;
    QAction* undoAction;
    QAction* redoAction;
    QAction* reportSettingsAction;
    QAction* ledgerWorkbookAction;
    QAction* printAllLedgersAction;
    QAction* basicInfoAction;
    QAction* accountsAction;
    QAction* aboutAction;
    // Toolbar buttons, keyed "上書き保存" and "ファイルを開く".
    QAction* toolbarSaveAction;
    QAction* toolbarOpenAction;

public slots:
    // Menu commands.
    void newBook();
    void openBookDialog();
    void overwriteSave();
    void saveAs();
    void showReportSettings();
    void saveLedgerWorkbook();
    void printAllLedgers();
    void editBasicInfo();
    void editAccounts();
    void showAbout();
    // Buttons.
    void addEntry();
    // Also a double-click on the journal.
    void correctSelectedEntry();
    void showBalance();
    // Ctrl+F shows the search bar; Esc there empties it and hides it.
    void showSearch();
    void hideSearch();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    QWidget* buildBasicInfo(QWidget* parent);
    QWidget* buildEntry(QWidget* parent);
    QWidget* buildBalance(QWidget* parent);
    QWidget* buildJournal(QWidget* parent);
    void buildSearch(QWidget* journal);
    void applySearch();
    void showSearchCount();
    // The entry of the selected list row, whatever the search lists.
    std::optional<RowId> selectedEntryId() const;
    void selectEntryAt(std::size_t journalPosition);

    void showInfo();
    void showPath();
    void fillAccountSelectors();
    // Asks the quit question, or with unsaved changes whether to save first;
    // when the program may end, writes the auto-load file.
    bool confirmQuit();
    void finishQuit();
    bool offerRecovery();
    void showTitle();
    void showUndoSteps();

    BookSession& session_;
    WindowRegistry windows_;
    std::unique_ptr<ReportOutput> reportOutput_;
    RecoveryCopy* recovery_;
    bool quitConfirmed_ = false;
};

}  // namespace morivane
