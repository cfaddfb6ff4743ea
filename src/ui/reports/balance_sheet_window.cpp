#include "ui/reports/balance_sheet_window.h"

#include "reports/balance_sheet.h"

namespace morivane {

namespace {
QPointer<Form10> loaded;
}

Form10::Form10(QWidget* owner)
    : ReportWindow(ReportKind::BalanceSheet, QString::fromUtf8("貸借対照表"), 9780, 8580,
                   balanceSheetColumns(), owner) {
    setObjectName(QStringLiteral("Form10"));
}

Form10* Form10::reuse(QWidget* owner) { return ReportWindow::reuse(loaded, owner); }

Form10* Form10::current() { return loaded; }

}  // namespace morivane
