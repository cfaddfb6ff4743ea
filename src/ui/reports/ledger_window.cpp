#include "ui/reports/ledger_window.h"

#include "reports/ledger.h"
#include "ui/widgets/twips.h"

namespace morivane {

namespace {
QPointer<Form6> loaded;
}

Form6::Form6(QWidget* owner)
    : ReportWindow(ReportKind::Ledger, QString::fromUtf8("集計結果"), 11190, 8160, ledgerColumns(),
                   owner) {
    setObjectName(QStringLiteral("Form6"));
}

Form6* Form6::reuse(QWidget* owner) { return ReportWindow::reuse(loaded, owner); }

Form6* Form6::current() { return loaded; }

}  // namespace morivane
