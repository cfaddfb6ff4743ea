// "合計残高試算表": the trial balance, the date line on the frame; a
// difference between the balance columns is shown in red and explained.
#pragma once

#include "ui/reports/report_window.h"

class QLabel;

namespace morivane {

class TrialBalanceWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit TrialBalanceWindow(QWidget* owner = nullptr);

    QLabel* differenceNote;  // shown only with a 貸借差額 line

protected:
    void tableShown(const ReportTable& table) override;
};

}  // namespace morivane
