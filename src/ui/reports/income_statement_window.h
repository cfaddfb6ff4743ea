// "損益計算書": the income statement, the period line on the frame.
#pragma once

#include "ui/reports/report_window.h"

namespace morivane {

class IncomeStatementWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit IncomeStatementWindow(QWidget* owner = nullptr);
};

}  // namespace morivane
