// "次年度の帳簿を作成": the next business year's book from this one. It shows
// the year's profit, the capital account that receives it and the new fiscal
// year, and on 作成 puts the new book in place of this one, unsaved and
// without a path, so that it is saved under a name of its own.
#pragma once

#include <QDialog>

#include "model/amount.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morivane {

class BookSession;
class WindowRegistry;

class CarryForwardDialog : public QDialog {
    Q_OBJECT
public:
    CarryForwardDialog(BookSession& session, WindowRegistry& windows, Amount profit, QWidget* owner);

    QLabel* profitLabel;
    QComboBox* accountBox;   // the capital accounts, in chart order
    QLineEdit* fiscalYearBox;
    QPushButton* createButton;
    QPushButton* cancelButton;

private:
    void create();

    BookSession& session_;
    WindowRegistry& windows_;
};

// The menu command: tells why when the book cannot be carried (no capital
// account, a text that is no figure), else shows the dialog. Returns it, or
// nullptr.
CarryForwardDialog* showCarryForwardDialog(WindowRegistry& windows, BookSession& session, QWidget* owner);

}  // namespace morivane
