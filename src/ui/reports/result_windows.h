// Which window lists which report: the windows of their own, and a plain
// result window for a report that has none yet. Each is kept one at a time
// in the registry.
#pragma once

#include "reports/report_table.h"

class QWidget;

namespace morivane {

class ReportWindow;
class WindowRegistry;

// The report's window left open or hidden by an earlier run, else a new one.
ReportWindow* resultWindowFor(WindowRegistry& windows, ReportKind kind, QWidget* owner);
// The report's window, open or hidden; nullptr when there is none.
ReportWindow* keptResultWindow(WindowRegistry& windows, ReportKind kind);

}  // namespace morivane
