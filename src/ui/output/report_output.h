// The print and save of one report window through the spreadsheet
// engine, and the pending save the workbook save dialog's save button runs.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QPointer>

#include "export/kept_engine.h"
#include "export/report_export.h"
#include "ui/output/report_export_hook.h"
#include "ui/reports/report_window.h"

class QWidget;

namespace morivane {

class BookSession;
class LedgerWorkbookDialog;
class WindowRegistry;
class WorkbookSaveDialog;

// What WorkbookSaveDialog's save runs: the save of one report window, or the ledger
// workbook's next step.
class PendingSave {
public:
    // Nothing chosen yet: a save tells that no report window is there.
    PendingSave() = default;
    static PendingSave report(ReportKind kind, ReportWindow* window);
    static PendingSave ledgerWorkbook();

    bool isLedgerWorkbook() const { return ledgerWorkbook_; }
    // The single report's kind; nullopt for the ledger workbook.
    std::optional<ReportKind> reportKind() const { return kind_; }
    // The single report's window; nullptr once it has been closed.
    ReportWindow* window() const;

private:
    std::optional<ReportKind> kind_;
    QPointer<ReportWindow> window_;
    bool ledgerWorkbook_ = false;
};

// Shown when WorkbookSaveDialog saves a report whose window has been closed since.
inline constexpr const char* kReportWindowGoneMessage =
    "保存する帳票の画面が閉じられています。帳票をもう一度集計してください。";

class ReportOutput : public ReportExporter {
public:
    // The save dialogs are kept in the registry, one at a time.
    ReportOutput(BookSession& session, WindowRegistry& windows, EngineFactory engine = officeEngineFactory());
    ~ReportOutput() override;

    BookSession& session() const { return session_; }
    WindowRegistry& windows() const { return windows_; }
    void setEngine(EngineFactory engine);
    // The program's outputs share one engine, started ahead by prepare() and
    // kept for keepFor after each output; stopped with this object.
    void keepEngine(std::chrono::milliseconds keepFor = std::chrono::minutes(3));
    const EngineFactory& engine() const { return engine_; }

    // Shows WorkbookSaveDialog in front, loading it when needed, to run the save.
    WorkbookSaveDialog* openSaveDialog(PendingSave save, QWidget* owner);
    // Shows LedgerWorkbookDialog as it was left, loading it when needed.
    LedgerWorkbookDialog* openLedgerWorkbookDialog(QWidget* owner);

    // Saves the pending report under WorkbookSaveDialog's target path, tells the success
    // and unloads its window and WorkbookSaveDialog. A failure of the engine is told with
    // its message and leaves the windows as they were, so the user can try again.
    void savePending(const PendingSave& save, WorkbookSaveDialog& dialog);

    // What WorkbookSaveDialog's save does for the ledger workbook once it has hidden
    // itself (it stays loaded, its target path to be read); by default it
    // shows LedgerWorkbookDialog.
    using LedgerWorkbookStep = std::function<void(WorkbookSaveDialog&)>;
    void setLedgerWorkbookStep(LedgerWorkbookStep step) { ledgerWorkbookStep_ = std::move(step); }
    const LedgerWorkbookStep& ledgerWorkbookStep() const { return ledgerWorkbookStep_; }

    // The result windows' buttons and ReportSettingsDialog's 印刷 and 保存: printing
    // unloads the window; choosing a file shows WorkbookSaveDialog and hides the window,
    // which keeps its rows for the save.
    void print(ReportKind kind, const ReportTable& table, QWidget* window) override;
    void chooseFile(ReportKind kind, const ReportTable& table, QWidget* window) override;
    void prepare() override;

private:
    // Prints the window's rows, or saves them with WorkbookSaveDialog given; false after
    // telling the engine's failure.
    bool write(ReportKind kind, ReportWindow& window, WorkbookSaveDialog* dialog, const PrintSettings& print = {});

    BookSession& session_;
    WindowRegistry& windows_;
    std::unique_ptr<EngineKeeper> keeper_;
    EngineFactory engine_;
    LedgerWorkbookStep ledgerWorkbookStep_;
};

}  // namespace morivane
