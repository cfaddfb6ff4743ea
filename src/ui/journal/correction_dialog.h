// The dialog that changes or deletes one journal entry, modeless; it
// holds the entry by its identity, so changes around it do not mislead it.
#pragma once

#include <optional>

#include <QDialog>

#include "model/keyed_list.h"

class QLineEdit;
class QPushButton;

namespace morivane {

class AccountSelector;
class AmountField;
class BookSession;

class CorrectionDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the entry's fields; the dialog deletes itself when closed.
    CorrectionDialog(BookSession& session, RowId entry, QWidget* parent = nullptr);

    QLineEdit* dateEdit;
    AccountSelector* debitAccountBox;
    AmountField* debitAmountEdit;
    AccountSelector* creditAccountBox;
    AmountField* creditAmountEdit;
    QLineEdit* descriptionEdit;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QPushButton* cancelButton;

public slots:
    void changeEntry();
    void deleteEntry();

private:
    void loadEntry();
    // False, after saying so and closing, when the entry no longer exists.
    bool entryStillThere();

    BookSession& session_;
    std::optional<RowId> entry_;
};

}  // namespace morivane
