#include "ui/output/report_output.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include <QApplication>
#include <QCursor>
#include <QString>

#include "ui/books/book_session.h"
#include "ui/output/excel_save_dialog.h"
#include "ui/output/printer_choice.h"
#include "ui/widgets/messenger.h"

namespace morivane {

namespace {

// The interface waits while the engine fills, prints or saves.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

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

Module2::Module2(BookSession& session, EngineFactory engine)
    : session_(session), engine_(std::move(engine)) {}

Module2::~Module2() = default;

void Module2::setEngine(EngineFactory engine) {
    engine_ = std::move(engine);
    keeper_.reset();
}

void Module2::keepEngine(std::chrono::milliseconds keepFor) {
    keeper_ = std::make_unique<EngineKeeper>(keepFor);
    engine_ = keeper_->factory();
}

void Module2::prepare() {
    if (keeper_) keeper_->warmUp();
}

Form11* Module2::openSaveDialog(PendingSave save, QWidget* owner) {
    Form11* dialog = Form11::showFor(*this, owner);
    dialog->setPendingSave(std::move(save));
    return dialog;
}

void Module2::print(ReportKind kind, const ReportTable&, QWidget* window) {
    auto* shown = qobject_cast<ReportWindow*>(window);
    if (!shown) return;
    // The printer first; cancelled, nothing is printed and nothing said.
    const auto settings = printerChooser().choose(shown, true);
    if (!settings) return;
    if (write(kind, *shown, nullptr, *settings)) shown->close();
}

void Module2::chooseFile(ReportKind kind, const ReportTable&, QWidget* window) {
    auto* shown = qobject_cast<ReportWindow*>(window);
    if (!shown) return;
    // Form11 belongs to the window's owner: the report window goes when the
    // save is done, Form11 a moment later.
    openSaveDialog(PendingSave::report(kind, shown), shown->parentWidget());
    shown->hide();
}

void Module2::savePending(const PendingSave& save, Form11& dialog) {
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

bool Module2::write(ReportKind kind, ReportWindow& window, Form11* dialog, const PrintSettings& print) {
    const Book& book = session_.book();
    const ReportSource source{window.table(), book.info};
    std::optional<std::string> failure;
    {
        WaitCursor wait;
        try {
            if (dialog)
                saveReport(kind, source, std::filesystem::path(dialog->targetPath()), engine_);
            else
                printReport(kind, source, engine_, print);
        } catch (const SpreadsheetError& e) {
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
