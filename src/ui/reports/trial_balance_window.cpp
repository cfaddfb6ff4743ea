/*
 * Lists the trial balance and, when its last row is a difference row, turns that row red and shows
 * a note beside the buttons.
 */
#include "ui/reports/trial_balance_window.h"

#include <QLabel>
#include <QPushButton>

#include "reports/trial_balance.h"
#include "ui/widgets/twips.h"

namespace morivane {

TrialBalanceWindow::TrialBalanceWindow(QWidget* owner)
    : ReportWindow(ReportKind::TrialBalance, QString::fromUtf8("合計残高試算表"), 9780, 8580,
                   trialBalanceColumns(), owner) {
    setObjectName(QStringLiteral("TrialBalanceWindow"));
    differenceNote = new QLabel(
        QString::fromUtf8("貸借が一致しません。期首残高の貸借、勘定科目のリストにない科目の仕訳、"
                          "所属１が資産・負債・資本・収益・費用のどれでもない科目を確かめてください。"),
        this);
    differenceNote->setObjectName(QStringLiteral("differenceNote"));
    differenceNote->setWordWrap(true);
    differenceNote->setStyleSheet(QStringLiteral("color: red;"));
    const int margin = twips(120);
    // The base constructor has already placed the buttons, so their positions can be read here.
    // The note ends one margin left of the print button and reaches 60 twips above and below the
    // row.
    differenceNote->setGeometry(margin, closeButton->y() - twips(60), printButton->x() - 2 * margin,
                                closeButton->height() + twips(120));
    differenceNote->hide();
}

void TrialBalanceWindow::tableShown(const ReportTable& table) {
    // The check for rows comes first because back() on an empty list is undefined.
    const bool differs = !table.rows.empty() && isTrialBalanceDifference(table.rows.back());
    std::vector<int> red;
    if (differs) red.push_back(static_cast<int>(table.rows.size()) - 1);
    setHighlightedRows(std::move(red));
    differenceNote->setVisible(differs);
}

}  // namespace morivane
