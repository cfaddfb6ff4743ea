/*
 * Runs the long ledger jobs, printing and saving to a workbook, behind a progress window. Each job
 * passes a Progress sink to the batch function and turns what comes back into an outcome: an empty
 * optional means success, a filled one a refusal, and a SpreadsheetError a failure. Progress lives
 * inside the try block, so its window is gone before any message appears. Printing reports a
 * refusal itself, while the workbook run hands it to the caller.
 */
#include "ui/output/ledger_batch_output.h"

#include <memory>

#include <QString>

#include "ui/books/book_session.h"
#include "ui/reports/ledger_window.h"
#include "ui/widgets/messenger.h"
#include "ui/output/printer_choice.h"
#include "ui/output/progress_window.h"
#include "ui/widgets/window_registry.h"

namespace morivane {
namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// ProgressWindow from the engine's start to the end of the run; the ledger window is
// hidden meanwhile and closed at the end, as these runs use it as theirs.
class Progress {
public:
    Progress(WindowRegistry& windows, QWidget* owner, bool setMaxWhenEmpty)
        : windows_(windows), owner_(owner), setMaxWhenEmpty_(setMaxWhenEmpty) {}
    // Also runs while an exception unwinds, so the windows are cleaned up before the catch block
    // shows its message.
    ~Progress() { finish(); }

    // A count of 0 is the start signal. With three accounts, (0, 3) opens the window with maximum
    // 3, and later counts move the bar. A job refused before that signal opens no window and never
    // calls started. The returned function captures this and must not outlive the Progress.
    BatchProgress sink(const std::function<void()>& started = {}) {
        return [this, started](int done, int total) {
            if (done == 0) {
                if (started) started();
                if (LedgerWindow* ledger = windows_.find<LedgerWindow>()) ledger->hide();
                window_ = std::make_unique<ProgressWindow>(owner_);
                if (total > 0 || setMaxWhenEmpty_) window_->setMax(total);
            } else if (window_) {
                window_->setValue(done);
            }
        };
    }
    void finish() {
        // Makes a second call harmless, and leaves the ledger window alone when the run never
        // started.
        if (!window_) return;
        window_.reset();
        // Looked up afresh, since the window may have been opened or closed since the start.
        if (LedgerWindow* ledger = windows_.find<LedgerWindow>()) ledger->close();
    }

private:
    WindowRegistry& windows_;
    QWidget* owner_;
    bool setMaxWhenEmpty_;
    std::unique_ptr<ProgressWindow> window_;
};

}  // namespace

BatchOutcome runPrintAllLedgers(BookSession& session, WindowRegistry& windows, QWidget* owner,
                                const EngineFactory& engine) {
    Messenger& m = messenger();
    // Copies and the printer, but no page range: a print job holds many accounts.
    const auto settings = printerChooser().choose(owner, false);
    // Cancelling the printer choice ends the job silently, before any engine is used.
    if (!settings) return BatchOutcome::Cancelled;
    std::optional<BatchRefusal> refused;
    try {
        // An empty chart sets the bar's range to 0.
        Progress progress(windows, owner, true);
        refused = printAllLedgers(session.book(), progress.sink(), engine, *settings);
    } catch (const SpreadsheetError& e) {
        m.tell(owner, QString::fromUtf8(e.what()), MessageIcon::Error);
        return BatchOutcome::Failed;
    }
    if (refused) {
        m.tell(owner, qs(refused->message), MessageIcon::Error);
        return BatchOutcome::Refused;
    }
    m.tell(owner, qs(kAllPrintedMessage), MessageIcon::Information);
    return BatchOutcome::Done;
}

WorkbookRun runLedgerWorkbook(BookSession& session, WindowRegistry& windows, const ReportPeriod& period,
                              const std::string& target, QWidget* owner, const EngineFactory& engine,
                              const std::function<void()>& started) {
    WorkbookRun run;
    std::optional<BatchRefusal> refused;
    try {
        // An empty chart leaves the bar as it is.
        Progress progress(windows, owner, false);
        refused = saveLedgerWorkbook(session.book(), period, target, progress.sink(started), engine);
    } catch (const SpreadsheetError& e) {
        messenger().tell(owner, QString::fromUtf8(e.what()), MessageIcon::Error);
        run.outcome = BatchOutcome::Failed;
        return run;
    }
    if (refused) {
        // No message here: the caller gets the refusal and can point to the input at fault. The
        // outcome keeps the value WorkbookRun starts with.
        run.refusal = *refused;
        return run;
    }
    messenger().tell(owner, qs(kSaveSucceededMessage), MessageIcon::Information);
    run.outcome = BatchOutcome::Done;
    return run;
}

}  // namespace morivane
