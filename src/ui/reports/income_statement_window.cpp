/*
 * Gives the shared report window the income statement's kind, title, size and columns, and
 * inherits everything else it does.
 */
#include "ui/reports/income_statement_window.h"

#include "reports/income_statement.h"

namespace morivane {

IncomeStatementWindow::IncomeStatementWindow(QWidget* owner)
    : ReportWindow(ReportKind::IncomeStatement, QString::fromUtf8("損益計算書"), 9300, 8445, incomeStatementColumns(),
                   owner) {
    setObjectName(QStringLiteral("IncomeStatementWindow"));
}

}  // namespace morivane
