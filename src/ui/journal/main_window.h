// Form1: the main window, with the basic information, journal entry, balance
// query and the journal; it lives for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QMainWindow>

#include "model/keyed_list.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSessionManager;
class QTableView;
class QToolBar;

namespace morivane {

class AccountSelector;
class AmountField;
class BookSession;
class JournalFilterProxy;
class JournalSearchBar;
class Module2;
class RecoveryCopy;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(BookSession& session, QWidget* parent = nullptr);
    ~Form1() override;

    BookSession& session() const { return session_; }
    // The print and save of the report windows, installed as their exporter
    // while the window lives.
    Module2& reportOutput() const { return *reportOutput_; }

    // The window's load: today's date into the two date fields, then a
    // recovery copy left by an earlier run if the user takes it, else the book
    // named on the command line or else by the auto-load file of the current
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
    QLabel* Label14;  // company name
    QLabel* Label16;  // closing period
    QLabel* Label18;  // fiscal year
    QLineEdit* Text1;
    AccountSelector* Combo1;
    AmountField* Text2;
    AccountSelector* Combo2;
    AmountField* Text3;
    QLineEdit* Text4;
    QPushButton* Command5;
    QPushButton* Command6;
    // Balance query.
    AccountSelector* Combo3;
    QLineEdit* Text5;
    QPushButton* Command1;
    QLabel* Label12;  // account shown
    QLabel* Label11;  // date shown
    QLabel* Label9;   // balance shown
    // Journal and book path.
    QTableView* ListView1;
    QLabel* Label23;
    QToolBar* Toolbar1;
    // The journal search (Ctrl+F), hidden until asked for; the list shows
    // the journal through the proxy whether a search is on or not.
    JournalSearchBar* searchBar = nullptr;
    JournalFilterProxy* journalProxy = nullptr;
    QAction* searchAction;

    // Menu items by their names.
    QAction* newAction;
    QAction* openAction;
    QAction* uwagakiAction;
    QAction* namehozonAction;
    QAction* torikomiAction;  // 明細の取り込み
    QAction* jinendoAction;  // 次年度の帳簿を作成
    QAction* endAction;
    QAction* undoAction;
    QAction* redoAction;
    QAction* hyoujiAction;
    QAction* sokanjouexcelAction;
    QAction* allinsatsuAction;
    QAction* kisoAction;
    QAction* kamokuAction;
    QAction* varsionAction;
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
    void exportLedgerWorkbook();
    void printAllLedgers();
    void editBasicInfo();
    void editAccounts();
    void showAbout();
    // Buttons.
    void addEntry();          // Command5
    void editSelectedEntry(); // Command6 and a double-click on the journal
    void queryBalance();      // Command1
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
    std::unique_ptr<Module2> reportOutput_;
    RecoveryCopy* recovery_;
    bool quitConfirmed_ = false;
};

}  // namespace morivane
