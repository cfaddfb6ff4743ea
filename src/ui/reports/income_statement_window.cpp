#include "ui/reports/income_statement_window.h"

#include "reports/income_statement.h"

namespace morivane {

namespace {
QPointer<IncomeStatementWindow> loaded;
}

IncomeStatementWindow::IncomeStatementWindow(QWidget* owner)
    : ReportWindow(ReportKind::IncomeStatement, QString::fromUtf8("損益計算書"), 9300, 8445, incomeStatementColumns(),
                   owner) {
    setObjectName(QStringLiteral("IncomeStatementWindow"));
}

IncomeStatementWindow* IncomeStatementWindow::reuse(QWidget* owner) { return ReportWindow::reuse(loaded, owner); }

IncomeStatementWindow* IncomeStatementWindow::current() { return loaded; }

}  // namespace morivane
