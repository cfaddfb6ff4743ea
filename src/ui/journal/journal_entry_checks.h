// The entry fields of the main window and the correction dialog, read for
// the entry checks, and the message each failed check is told with.
#pragma once

#include <QString>

#include "model/entry_checks.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace morivane {

// The six fields of an entry form, in the order they are shown.
struct EntryForm {
    QLineEdit* date;
    QComboBox* debitAccount;
    QLineEdit* debitAmount;
    QComboBox* creditAccount;
    QLineEdit* creditAmount;
    QLineEdit* description;

    TypedEntry typed() const;
    QWidget* field(EntryField f) const;
    // Gives the field the focus with its text selected, so typing replaces it.
    void focus(EntryField f) const;
};

// "…は勘定科目のリストにありません。…" after the account's name.
QString notInListMessage(const std::string& accountName);

// Tells the failed check's message, with its icon.
void tellEntryFault(QWidget* parent, const TypedEntry& typed, const EntryFault& fault);

}  // namespace morivane
