// Form2: the account editor, which works on its own copy of the chart of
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
class Form8;

enum class AccountEditorMode {
    Settings,  // from the menu: 閉じる and キャンセル
    Wizard,    // last step of a new book: 戻る, 完了 and キャンセル
};

class Form2 : public QDialog {
    Q_OBJECT
public:
    Form2(BookSession& session, QWidget* parent);

    void setMode(AccountEditorMode mode);
    AccountEditorMode mode() const { return mode_; }
    BookSession& session() const { return session_; }

    const AccountList& workingList() const { return working_; }
    // Replaces a row of the working list by its identity, which it keeps; false
    // when that row is no longer there.
    bool replaceAccount(RowId id, Account account);

    // The working list's row selected in ListView1.
    std::optional<RowId> selectedRow() const;
    void selectRow(RowId id);
    // The change dialog now open for one of the rows, if any.
    Form8* changeDialog() const;

    QGroupBox* Frame1;  // the working list
    QTableWidget* ListView1;
    QGroupBox* Frame2;  // the fields of one account
    QLabel* Label1;
    QLineEdit* Text3;  // code
    QLabel* Label2;
    QLineEdit* Text4;  // name
    QLabel* Label3;
    QComboBox* Combo1;  // category
    QLabel* Label4;
    QComboBox* Combo2;  // section
    QLabel* Label5;
    QComboBox* Combo3;  // subsection
    QLabel* Label6;
    AmountField* Text1;  // opening balance
    QPushButton* Command4;  // 追加
    QPushButton* Command3;  // 変更
    QPushButton* Command6;  // 削除
    QPushButton* Command7;  // 戻る
    QPushButton* Command5;  // 完了
    QPushButton* Command1;  // 閉じる
    QPushButton* Command2;  // キャンセル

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

    BookSession& session_;
    AccountEditorMode mode_ = AccountEditorMode::Settings;
    bool committed_ = false;
    AccountList working_;
    std::vector<RowId> shownRows_;
    QPointer<Form8> changeDialog_;
};

// Shows the account editor in the mode; an editor already open or hidden for
// the book is shown again as it was.
Form2* showAccountEditor(BookSession& session, AccountEditorMode mode, QWidget* parent);
// The editor of the book, open or hidden; nullptr when there is none.
Form2* accountEditor(BookSession& session);
// Closes the book's editor, if any, without taking its copy.
void closeAccountEditor(BookSession& session);

}  // namespace morivane
