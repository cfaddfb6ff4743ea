#include "ui/reports/income_statement_window.h"

#include "reports/income_statement.h"

namespace morivane {

namespace {
QPointer<Form9> loaded;
}

Form9::Form9(QWidget* owner)
    : ReportWindow(ReportKind::IncomeStatement, QString::fromUtf8("損益計算書"), 9300, 8445,
                   incomeStatementColumns(), owner) {
    setObjectName(QStringLiteral("Form9"));
}

Form9* Form9::reuse(QWidget* owner) { return ReportWindow::reuse(loaded, owner); }

Form9* Form9::current() { return loaded; }

}  // namespace morivane
