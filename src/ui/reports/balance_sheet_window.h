// Form10, "貸借対照表": the balance sheet, the date line on the frame.
#pragma once

#include "ui/reports/report_window.h"

namespace morivane {

class Form10 : public ReportWindow {
    Q_OBJECT
public:
    explicit Form10(QWidget* owner = nullptr);
    // The balance sheet window left open or hidden by an earlier run, else a new one.
    static Form10* reuse(QWidget* owner);
    static Form10* current();
};

}  // namespace morivane
