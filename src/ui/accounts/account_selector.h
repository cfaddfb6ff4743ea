// An editable drop-down list of account names that compares whole texts
// exactly: no completion, and typed texts never join the list.
#pragma once

#include <vector>

#include <QComboBox>

#include "model/book.h"

namespace morivane {

class AccountSelector : public QComboBox {
    Q_OBJECT
public:
    explicit AccountSelector(QWidget* parent = nullptr);

    // Empties the list and the text, then lists every name in chart order.
    void fillFrom(const AccountList& accounts);
    // Row of the first item equal to the text, -1 when none is.
    int indexOfExact(const QString& text) const;
};

}  // namespace morivane
