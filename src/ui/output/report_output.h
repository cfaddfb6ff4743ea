// Module2: the print and save of one report window through the spreadsheet
// engine, and ExportKind, which tells Form11's save button what to run.
#pragma once

#include <functional>

#include "export/report_export.h"
#include "ui/output/report_export_hook.h"

class QWidget;

namespace morivane {

class BookSession;
class Form11;
class ReportWindow;

// The one argument of PLexcel, BSexcel and motochouexcel. Save is called by
// Form11's save button alone.
enum ExportMode : int { kPrintMode = 0, kChooseFileMode = 1, kSaveMode = 2 };

// The output Form11's save runs: 0 at start, kept until the next setter (the
// choose-file mode of the three procedures, and sokanjouexcel with 3).
ExportKind exportKind();
void setExportKind(ExportKind kind);

// Shown when Form11 saves a report whose window has been closed since.
inline constexpr const char* kReportWindowGoneMessage =
    "保存する帳票の画面が閉じられています。帳票をもう一度集計してください。";

class Module2 : public ReportExporter {
public:
    explicit Module2(BookSession& session, EngineFactory engine = officeEngineFactory());

    BookSession& session() const { return session_; }
    void setEngine(EngineFactory engine) { engine_ = std::move(engine); }
    const EngineFactory& engine() const { return engine_; }

    // Mode 0 prints the window's rows and unloads the window; mode 1 sets
    // ExportKind, shows Form11 and hides the window, which keeps its rows;
    // mode 2 saves under Form11's target path, tells the success and unloads
    // the window and Form11. A failure of the engine is told with its message
    // and leaves the windows as they were, so the user can try again.
    void PLexcel(int mode);
    void BSexcel(int mode);
    void motochouexcel(int mode);
    void shiwakechouexcel(int mode);

    // Sets ExportKind and shows Form11 in front, loading it when needed.
    Form11* openSaveDialog(ExportKind kind, QWidget* owner);

    // What Form11's save does for the ledger workbook once it has hidden
    // itself (it stays loaded, its target path to be read); by default it
    // shows Form13.
    using LedgerWorkbookStep = std::function<void(Form11&)>;
    void setLedgerWorkbookStep(LedgerWorkbookStep step) { ledgerWorkbookStep_ = std::move(step); }
    const LedgerWorkbookStep& ledgerWorkbookStep() const { return ledgerWorkbookStep_; }

    // The result windows' buttons and Form12's 印刷 and 保存.
    void print(ReportKind kind, const ReportTable& table, QWidget* window) override;
    void chooseFile(ReportKind kind, const ReportTable& table, QWidget* window) override;

private:
    void run(ExportKind kind, int mode, ReportWindow* window);

    BookSession& session_;
    EngineFactory engine_;
    LedgerWorkbookStep ledgerWorkbookStep_;
};

}  // namespace morivane
