// Form6, "集計結果": the ledger of one account, its name on the frame.
#pragma once

#include "ui/reports/report_window.h"

namespace morivane {

class Form6 : public ReportWindow {
    Q_OBJECT
public:
    explicit Form6(QWidget* owner = nullptr);
    // The ledger window left open or hidden by an earlier run, else a new one.
    static Form6* reuse(QWidget* owner);
    // The open or hidden ledger window; nullptr when there is none.
    static Form6* current();
};

}  // namespace morivane
