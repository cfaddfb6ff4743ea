/*
 * Maps each report kind to its window in the registry, either finding the one kept there or making
 * it. Both public functions go through windowOf, so looking up and making cannot disagree on which
 * class or key a kind uses. Kinds with a window class are kept by that class alone; the rest share
 * one class and are told apart by number.
 */
#include "ui/reports/result_windows.h"

#include <QString>

#include "reports/report_catalogue.h"
#include "ui/reports/balance_sheet_window.h"
#include "ui/reports/book_check_window.h"
#include "ui/reports/income_statement_window.h"
#include "ui/reports/journal_report_window.h"
#include "ui/reports/ledger_window.h"
#include "ui/reports/monthly_trend_window.h"
#include "ui/reports/trial_balance_window.h"
#include "ui/widgets/window_registry.h"

namespace morivane {
namespace {

// A report without a window of its own: its name as the caption, the columns
// as its rows come.
class ListedReportWindow : public ReportWindow {
public:
    // Starts without columns, so a heading appears only once showTable brings the report's own;
    // showEmpty goes back to none.
    ListedReportWindow(ReportKind kind, QWidget* owner)
        : ReportWindow(kind, QString::fromUtf8(reportEntry(kind).caption.data(),
                                               static_cast<qsizetype>(reportEntry(kind).caption.size())),
                       9780, 8580, {}, owner) {}
};

template <class W>
ReportWindow* kept(WindowRegistry& windows, QWidget* owner, bool make) {
    // The owner goes only to the constructor of a new window, so a lookup ignores it and a window
    // already kept is not given a new one.
    if (!make) return windows.find<W>();
    return windows.findOrMake<W>([owner] { return new W(owner); });
}

ReportWindow* windowOf(WindowRegistry& windows, ReportKind kind, QWidget* owner, bool make) {
    switch (kind) {
    case ReportKind::Ledger: return kept<LedgerWindow>(windows, owner, make);
    case ReportKind::IncomeStatement: return kept<IncomeStatementWindow>(windows, owner, make);
    case ReportKind::BalanceSheet: return kept<BalanceSheetWindow>(windows, owner, make);
    case ReportKind::Journal: return kept<JournalReportWindow>(windows, owner, make);
    case ReportKind::TrialBalance: return kept<TrialBalanceWindow>(windows, owner, make);
    case ReportKind::MonthlyTrend: return kept<MonthlyTrendWindow>(windows, owner, make);
    case ReportKind::BookCheck: return kept<BookCheckWindow>(windows, owner, make);
    default: break;  // a report without a window of its own
    }
    // The kind's number is part of the key; without it, two reports sharing this class would take
    // each other's window.
    const int which = static_cast<int>(kind);
    if (!make) return windows.find<ListedReportWindow>(which);
    return windows.findOrMake<ListedReportWindow>([kind, owner] { return new ListedReportWindow(kind, owner); },
                                                  which);
}

}  // namespace

ReportWindow* resultWindowFor(WindowRegistry& windows, ReportKind kind, QWidget* owner) {
    return windowOf(windows, kind, owner, true);
}

ReportWindow* keptResultWindow(WindowRegistry& windows, ReportKind kind) {
    // The null owner is never used, because nothing is made on this path.
    return windowOf(windows, kind, nullptr, false);
}

}  // namespace morivane
