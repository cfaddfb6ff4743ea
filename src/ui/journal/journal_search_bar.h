// The conditions of a journal search, above the journal list: dates, account
// and side, amounts and a text of the description. Each change is announced
// at once, so the list narrows as the user types.
#pragma once

#include <QWidget>

#include "model/book.h"
#include "model/journal_filter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morivane {

class AccountSelector;

class JournalSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit JournalSearchBar(QWidget* parent = nullptr);

    // The conditions as typed; a date or amount that cannot be read yet (a
    // half-typed one) sets no condition and is shown in red.
    JournalFilter filter() const;
    // Empties every field; announces one change.
    void clear();
    void fillAccounts(const AccountList& accounts);
    // "N 件 / 全 M 件".
    void showCount(int shown, int all);

    QLineEdit* dateFrom;
    QLineEdit* dateTo;
    AccountSelector* account;
    QComboBox* side;  // 借方・貸方, 借方のみ, 貸方のみ
    QLineEdit* amountFrom;
    QLineEdit* amountTo;
    QLineEdit* text;
    QLabel* count;
    QPushButton* clearButton;

signals:
    void changed();
    // Esc in the window while the bar is shown.
    void dismissed();

private:
    void fieldEdited();

    bool clearing_ = false;
};

}  // namespace morivane
