// The account editor, which works on its own copy of the chart of
// accounts and hands it back to the book when closed.
#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>
#include <vector>

#include "model/book.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace morivane {

class AmountField;
class BookSession;
class AccountChangeDialog;
class WindowRegistry;

enum class AccountEditorMode {
    Settings,  // from the menu: 閉じる and キャンセル
    Wizard,    // last step of a new book: 戻る, 完了 and キャンセル
};

class AccountEditor : public QDialog {
    Q_OBJECT
public:
    AccountEditor(BookSession& session, WindowRegistry& windows, QWidget* parent);

    void setMode(AccountEditorMode mode);
    AccountEditorMode mode() const { return mode_; }
    BookSession& session() const { return session_; }

    const AccountList& workingList() const { return working_; }
    // Replaces a row of the working list by its identity, which it keeps; false
    // when that row is no longer there.
    bool replaceAccount(RowId id, Account account);

    // The working list's row selected in accountsView.
    std::optional<RowId> selectedRow() const;
    void selectRow(RowId id);
    // The change dialog now open for one of the rows, if any.
    AccountChangeDialog* changeDialog() const;

    QGroupBox* listGroup;
    QTableWidget* accountsView;
    QGroupBox* fieldsGroup;
    QLabel* codeLabel;
    QLineEdit* codeEdit;
    QLabel* nameLabel;
    QLineEdit* nameEdit;
    QLabel* categoryLabel;
    QComboBox* categoryBox;
    QLabel* sectionLabel;
    QComboBox* sectionBox;
    QLabel* subsectionLabel;
    QComboBox* subsectionBox;
    QLabel* openingBalanceLabel;
    AmountField* openingBalanceEdit;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QPushButton* backButton;
    QPushButton* finishButton;
    QPushButton* closeButton;
    QPushButton* cancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fillSections();
    void fillSubsections();
    void addClicked();
    void changeClicked();
    void deleteClicked();
    void commit();
    void back();
    void showWorkingList();
    void fitColumns();

    BookSession& session_;
    WindowRegistry& windows_;
    AccountEditorMode mode_ = AccountEditorMode::Settings;
    bool committed_ = false;
    AccountList working_;
    std::vector<RowId> shownRows_;
    QPointer<AccountChangeDialog> changeDialog_;
};

// Shows the account editor in the mode; an editor already open or hidden is
// shown again as it was. Closing it through the registry drops its copy.
AccountEditor* showAccountEditor(WindowRegistry& windows, BookSession& session, AccountEditorMode mode,
                                 QWidget* parent);

}  // namespace morivane
