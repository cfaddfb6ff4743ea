// "月次推移": the monthly trend, with a chart of the year's three totals
// per month above the table.
#pragma once

#include "ui/reports/report_window.h"

class QChartView;

namespace morivane {

class MonthlyTrendWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit MonthlyTrendWindow(QWidget* owner = nullptr);

    QChartView* chartView;

protected:
    void tableShown(const ReportTable& table) override;
    void arrange() override;
};

}  // namespace morivane
