// Module2: the print and save of one report window through the spreadsheet
// engine, and the pending save Form11's save button runs.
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
class Form11;

// What Form11's save runs: the save of one report window, or the ledger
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

// Shown when Form11 saves a report whose window has been closed since.
inline constexpr const char* kReportWindowGoneMessage =
    "保存する帳票の画面が閉じられています。帳票をもう一度集計してください。";

class Module2 : public ReportExporter {
public:
    explicit Module2(BookSession& session, EngineFactory engine = officeEngineFactory());
    ~Module2() override;

    BookSession& session() const { return session_; }
    void setEngine(EngineFactory engine);
    // The program's outputs share one engine, started ahead by prepare() and
    // kept for keepFor after each output; stopped with this object.
    void keepEngine(std::chrono::milliseconds keepFor = std::chrono::minutes(3));
    const EngineFactory& engine() const { return engine_; }

    // Shows Form11 in front, loading it when needed, to run the save.
    Form11* openSaveDialog(PendingSave save, QWidget* owner);

    // Saves the pending report under Form11's target path, tells the success
    // and unloads its window and Form11. A failure of the engine is told with
    // its message and leaves the windows as they were, so the user can try again.
    void savePending(const PendingSave& save, Form11& dialog);

    // What Form11's save does for the ledger workbook once it has hidden
    // itself (it stays loaded, its target path to be read); by default it
    // shows Form13.
    using LedgerWorkbookStep = std::function<void(Form11&)>;
    void setLedgerWorkbookStep(LedgerWorkbookStep step) { ledgerWorkbookStep_ = std::move(step); }
    const LedgerWorkbookStep& ledgerWorkbookStep() const { return ledgerWorkbookStep_; }

    // The result windows' buttons and Form12's 印刷 and 保存: printing
    // unloads the window; choosing a file shows Form11 and hides the window,
    // which keeps its rows for the save.
    void print(ReportKind kind, const ReportTable& table, QWidget* window) override;
    void chooseFile(ReportKind kind, const ReportTable& table, QWidget* window) override;
    void prepare() override;

private:
    // Prints the window's rows, or saves them with Form11 given; false after
    // telling the engine's failure.
    bool write(ReportKind kind, ReportWindow& window, Form11* dialog, const PrintSettings& print = {});

    BookSession& session_;
    std::unique_ptr<EngineKeeper> keeper_;
    EngineFactory engine_;
    LedgerWorkbookStep ledgerWorkbookStep_;
};

}  // namespace morivane
