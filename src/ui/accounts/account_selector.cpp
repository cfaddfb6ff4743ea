/*
 * Fills an editable combo box with account names, so that row n is the nth account of the list
 * passed in.
 */
#include "ui/accounts/account_selector.h"

#include <QStringList>

#include "ui/widgets/window_font.h"

namespace morivane {

AccountSelector::AccountSelector(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // setEditable installs a completer by default, so this has to come after it.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setFont(fieldFont());
    setMaxVisibleItems(20);
}

void AccountSelector::fillFrom(const AccountList& accounts) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(accounts.size()));
    for (const Account& a : accounts) names.push_back(QString::fromStdString(a.name));
    clear();
    addItems(names);
    // addItems on an empty box makes the first name current; this undoes it.
    setCurrentIndex(-1);
    setEditText(QString());
}

int AccountSelector::indexOfExact(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text) return i;
    return -1;
}

}  // namespace morivane
