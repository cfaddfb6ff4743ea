// The checks typed entry fields pass before an entry is stored: the same in
// the main window and in the correction dialog.
#pragma once

#include <QString>
#include <optional>

#include "model/book.h"

class QWidget;

namespace morivane {

struct TypedEntry {
    QString date;
    QString debitAccount;
    QString debitAmount;
    QString creditAccount;
    QString creditAmount;
    QString description;
};

// "すべての項目を入力してください。" when a field is empty; false after the message.
bool checkAllFilled(QWidget* parent, const TypedEntry& typed);

// The amount, date and equal-amount checks in their order, each failure told
// with its message; otherwise the entry to store, with its sort key.
std::optional<JournalEntry> checkedJournalEntry(QWidget* parent, const TypedEntry& typed,
                                                const AccountList& accounts);

}  // namespace morivane
