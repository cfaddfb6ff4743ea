// Filling the classification lists of the account windows.
#include "ui/accounts/classification_fields.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include <span>
#include <string>
#include <string_view>

#include "model/classification.h"

namespace morivane {

namespace {

// Replaces the list's items with the texts; the first is chosen only if asked for and present,
// otherwise nothing is.
void fill(QComboBox* list, std::span<const std::string_view> texts, bool chooseFirst) {
    list->clear();
    for (std::string_view t : texts) list->addItem(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    // Qt makes the first item added to an empty box current, so the -1 must be set explicitly.
    list->setCurrentIndex(chooseFirst && list->count() > 0 ? 0 : -1);
}

}  // namespace

void fillCategoryList(QComboBox* category) { fill(category, categories(), false); }

void fillSectionList(const QComboBox* category, QComboBox* section, QLineEdit* openingBalance) {
    // Cleared before the return below, which would otherwise leave the former category's sections
    // listed. In that case the opening balance field is not touched.
    section->clear();
    const std::string chosen = category->currentText().toStdString();
    if (chosen.empty()) return;
    fill(section, sectionsOf(chosen), true);
    if (openingBalanceFixedAtZero(chosen)) {
        openingBalance->setText(QStringLiteral("0"));
        openingBalance->setEnabled(false);
    } else {
        // Only the enabled state is restored: after a switch from a fixed category the text is
        // still "0".
        openingBalance->setEnabled(true);
    }
}

void fillSubsectionList(const QComboBox* section, QComboBox* subsection) {
    fill(subsection, subsectionsOf(section->currentText().toStdString()), true);
}

Account typedAccount(const QLineEdit* code, const QLineEdit* name, const QComboBox* category,
                     const QComboBox* section, const QComboBox* subsection, const QLineEdit* openingBalance) {
    // The initializers are positional and must follow the order of Account's members. Texts are
    // passed on untrimmed.
    return Account{code->text().toStdString(),         name->text().toStdString(),
                   category->currentText().toStdString(), section->currentText().toStdString(),
                   subsection->currentText().toStdString(), openingBalance->text().toStdString()};
}

}  // namespace morivane
