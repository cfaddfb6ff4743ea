// Form9, "損益計算書": the income statement, the period line on the frame.
#pragma once

#include "ui/reports/report_window.h"

namespace morivane {

class Form9 : public ReportWindow {
    Q_OBJECT
public:
    explicit Form9(QWidget* owner = nullptr);
    // The income statement window left open or hidden by an earlier run, else a new one.
    static Form9* reuse(QWidget* owner);
    static Form9* current();
};

}  // namespace morivane
