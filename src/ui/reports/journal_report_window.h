// The journal report window, "仕訳帳": the entries of the period with their
// totals, the period line on the frame.
#pragma once

#include "ui/reports/report_window.h"

namespace morivane {

class JournalReportWindow : public ReportWindow {
    Q_OBJECT
public:
    explicit JournalReportWindow(QWidget* owner = nullptr);
    // The journal report window left open or hidden by an earlier run, else a new one.
    static JournalReportWindow* reuse(QWidget* owner);
    static JournalReportWindow* current();
};

}  // namespace morivane
