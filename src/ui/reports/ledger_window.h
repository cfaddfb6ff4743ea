// "集計結果": the ledger of one account, its name on the frame.
#pragma once

#include "reports/report_period.h"
#include "ui/reports/report_window.h"

class QLabel;

namespace morivane {

class LedgerWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit LedgerWindow(QWidget* owner = nullptr);

    // "期間：2004/04/01～2004/04/30": the from-date of 任意の期間 (期首 for the
    // other periods) and the last day taken.
    static QString periodText(const PeriodRange& range);
    // Shows the period beside the buttons; none hides it.
    void periodTaken(const PeriodRange* range) override;

    QLabel* periodLabel;
};

}  // namespace morivane
