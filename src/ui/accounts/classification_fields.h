// The classification fields of the account windows: three drop-down lists
// without typing, each filled from the choice above it, and the opening
// balance they fix at "0" for revenue and expense accounts.
#pragma once

#include "model/book_rows.h"

class QComboBox;
class QLineEdit;

namespace morivane {

// The five categories, nothing chosen.
void fillCategoryList(QComboBox* category);
// The sections of the chosen category with the first chosen; empty with no
// category. Revenue and expense fix the opening balance at "0" and disable
// its field; the other categories enable it.
void fillSectionList(const QComboBox* category, QComboBox* section, QLineEdit* openingBalance);
// The subsections of the chosen section with the first chosen, or none.
void fillSubsectionList(const QComboBox* section, QComboBox* subsection);

// The account as its fields hold it, for the account checks.
Account typedAccount(const QLineEdit* code, const QLineEdit* name, const QComboBox* category,
                     const QComboBox* section, const QComboBox* subsection, const QLineEdit* openingBalance);

}  // namespace morivane
