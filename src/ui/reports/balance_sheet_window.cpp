/*
 * Gives the shared report window the balance sheet's kind, title, size and columns; all other
 * behaviour is inherited.
 */
#include "ui/reports/balance_sheet_window.h"

#include "reports/balance_sheet.h"

namespace morivane {

BalanceSheetWindow::BalanceSheetWindow(QWidget* owner)
    : ReportWindow(ReportKind::BalanceSheet, QString::fromUtf8("貸借対照表"), 9780, 8580, balanceSheetColumns(),
                   owner) {
    setObjectName(QStringLiteral("BalanceSheetWindow"));
}

}  // namespace morivane
