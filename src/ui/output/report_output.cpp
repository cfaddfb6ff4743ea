/*
 * Prints a report window's rows or saves them as a workbook. Both ways end in write(), which reads
 * the rows from the window itself, so the window must live until the output is done. A save takes
 * two steps: chooseFile hides the report window and hands it to WorkbookSaveDialog as a
 * PendingSave, and that dialog later calls savePending. Windows are closed only after write() has
 * succeeded.
 */
#include "ui/output/report_output.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include <QApplication>
#include <QCursor>
#include <QString>

#include "ui/books/book_session.h"
#include "ui/output/ledger_workbook_dialog.h"
#include "ui/output/workbook_save_dialog.h"
#include "ui/output/printer_choice.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

// The interface waits while the engine fills, prints or saves.
class WaitCursor {
public:
    // Qt stacks override cursors, so each one set has to be restored once; the destructor does
    // this when an exception leaves the block too.
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// The window is held through a QPointer, which turns null when the window is destroyed, so a late
// save can notice.
PendingSave PendingSave::report(ReportKind kind, ReportWindow* window) {
    PendingSave save;
    save.kind_ = kind;
    save.window_ = window;
    return save;
}

PendingSave PendingSave::ledgerWorkbook() {
    PendingSave save;
    save.ledgerWorkbook_ = true;
    return save;
}

ReportWindow* PendingSave::window() const { return window_; }

ReportOutput::ReportOutput(BookSession& session, WindowRegistry& windows, EngineFactory engine)
    : session_(session), windows_(windows), engine_(std::move(engine)) {}

ReportOutput::~ReportOutput() = default;

// The old factory may come from keeper_, so it is replaced before the keeper is destroyed.
void ReportOutput::setEngine(EngineFactory engine) {
    engine_ = std::move(engine);
    keeper_.reset();
}

void ReportOutput::keepEngine(std::chrono::milliseconds keepFor) {
    keeper_ = std::make_unique<EngineKeeper>(keepFor);
    engine_ = keeper_->factory();
}

// Without keepEngine() there is no shared engine to start, and this does nothing.
void ReportOutput::prepare() {
    if (keeper_) keeper_->warmUp();
}

WorkbookSaveDialog* ReportOutput::openSaveDialog(PendingSave save, QWidget* owner) {
    WorkbookSaveDialog* dialog = windows_.show<WorkbookSaveDialog>([&] { return new WorkbookSaveDialog(*this, owner); });
    // Set on a dialog that was already loaded too, so the latest request replaces an earlier one.
    dialog->setPendingSave(std::move(save));
    return dialog;
}

LedgerWorkbookDialog* ReportOutput::openLedgerWorkbookDialog(QWidget* owner) {
    return windows_.show<LedgerWorkbookDialog>([&] { return new LedgerWorkbookDialog(*this, owner); });
}

// The table argument is not used, since write() takes the rows from the window. A window that is
// not a ReportWindow is ignored.
void ReportOutput::print(ReportKind kind, const ReportTable&, QWidget* window) {
    auto* shown = qobject_cast<ReportWindow*>(window);
    if (!shown) return;
    // The printer first; cancelled, nothing is printed and nothing said.
    const auto settings = printerChooser().choose(shown, true);
    if (!settings) return;
    if (write(kind, *shown, nullptr, *settings)) shown->close();
}

void ReportOutput::chooseFile(ReportKind kind, const ReportTable&, QWidget* window) {
    auto* shown = qobject_cast<ReportWindow*>(window);
    if (!shown) return;
    // WorkbookSaveDialog belongs to the window's owner: the report window goes when the
    // save is done, WorkbookSaveDialog a moment later.
    openSaveDialog(PendingSave::report(kind, shown), shown->parentWidget());
    shown->hide();
}

// The order matters: the report window goes first, the success message needs the dialog as its
// parent, and the dialog closes last.
void ReportOutput::savePending(const PendingSave& save, WorkbookSaveDialog& dialog) {
    ReportWindow* window = save.window();
    if (!window || !save.reportKind()) {
        // A closed window has no rows left: saving would write an empty report.
        messenger().tell(&dialog, QString::fromUtf8(kReportWindowGoneMessage), MessageIcon::Error);
        return;
    }
    if (!write(*save.reportKind(), *window, &dialog)) return;
    window->close();
    messenger().tell(&dialog, QString::fromUtf8(kSaveSucceededMessage.data(), kSaveSucceededMessage.size()),
                     MessageIcon::Information);
    dialog.close();
}

// The dialog decides the way: with one the rows are saved to its target path and print is ignored,
// with nullptr they are printed.
bool ReportOutput::write(ReportKind kind, ReportWindow& window, WorkbookSaveDialog* dialog,
                         const PrintSettings& print) {
    const Book& book = session_.book();
    const ReportSource source{window.table(), book.info};
    std::optional<std::string> failure;
    {
        // The block ends before any message is shown, so the message box does not appear under the
        // wait cursor.
        WaitCursor wait;
        try {
            if (dialog)
                saveReport(kind, source, std::filesystem::path(dialog->targetPath()), engine_);
            else
                printReport(kind, source, engine_, print);
        } catch (const SpreadsheetError& e) {
            // The engine's own text is shown to the user as it stands; other exceptions get the
            // general message below.
            failure = e.what();
        } catch (const std::exception&) {
            failure = "表計算ソフトへの出力中にエラーが発生しました。";
        }
    }
    if (!failure) return true;
    // Nothing was written: the windows stay for another try.
    messenger().tell(dialog ? static_cast<QWidget*>(dialog) : &window, QString::fromStdString(*failure),
                     MessageIcon::Error);
    return false;
}

}  // namespace morivane
