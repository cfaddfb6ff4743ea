// "貸借対照表": the balance sheet, the date line on the frame.
#pragma once

#include "ui/reports/report_window.h"

namespace morivane {

class BalanceSheetWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit BalanceSheetWindow(QWidget* owner = nullptr);
};

}  // namespace morivane
