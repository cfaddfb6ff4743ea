#include "ui/reports/journal_report_window.h"

#include "reports/journal_report.h"

namespace morivane {

// As wide as the income statement, the journal list's columns inside.
JournalReportWindow::JournalReportWindow(QWidget* owner)
    : ReportWindow(ReportKind::Journal, QString::fromUtf8("仕訳帳"), 10200, 8445, journalReportColumns(), owner) {
    setObjectName(QStringLiteral("JournalReportWindow"));
}

}  // namespace morivane
