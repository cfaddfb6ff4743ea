// Changes one account of the account editor's working list.
#pragma once

#include <QDialog>

#include "model/book_rows.h"
#include "model/keyed_list.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morivane {

class AmountField;
class AccountEditor;

class AccountChangeDialog : public QDialog {
    Q_OBJECT
public:
    // Opened for the row of the editor's working list with that identity; it
    // keeps to that row whatever else the editor does meanwhile.
    AccountChangeDialog(AccountEditor& editor, RowId row);

    RowId row() const { return row_; }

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
    QPushButton* changeButton;
    QPushButton* cancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void changeClicked();
    // With a new name for an account entries use: asks whether they take it
    // too; false on No, and nothing changes.
    bool entriesMayFollow(const Account& changed);

    AccountEditor& editor_;
    RowId row_;
};

}  // namespace morivane
