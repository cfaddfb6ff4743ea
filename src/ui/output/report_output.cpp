#include "ui/output/report_output.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include <QApplication>
#include <QCursor>
#include <QString>

#include "ui/reports/balance_sheet_window.h"
#include "ui/books/book_session.h"
#include "ui/output/excel_save_dialog.h"
#include "ui/reports/income_statement_window.h"
#include "ui/reports/journal_report_window.h"
#include "ui/reports/ledger_window.h"
#include "ui/widgets/messenger.h"

namespace morivane {

namespace {

ExportKind currentKind = ExportKind::IncomeStatement;

// The interface waits while the engine fills, prints or saves.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

ExportKind exportKindOf(ReportKind kind) {
    switch (kind) {
    case ReportKind::IncomeStatement: return ExportKind::IncomeStatement;
    case ReportKind::BalanceSheet: return ExportKind::BalanceSheet;
    case ReportKind::Journal: return ExportKind::Journal;
    case ReportKind::Ledger: break;
    }
    return ExportKind::Ledger;
}

ReportWindow* windowOf(ExportKind kind) {
    switch (kind) {
    case ExportKind::IncomeStatement: return Form9::current();
    case ExportKind::BalanceSheet: return Form10::current();
    case ExportKind::Ledger: return Form6::current();
    case ExportKind::Journal: return JournalReportWindow::current();
    case ExportKind::LedgerWorkbook: break;
    }
    return nullptr;
}

}  // namespace

ExportKind exportKind() { return currentKind; }

void setExportKind(ExportKind kind) { currentKind = kind; }

Module2::Module2(BookSession& session, EngineFactory engine)
    : session_(session), engine_(std::move(engine)) {}

void Module2::PLexcel(int mode) {
    run(ExportKind::IncomeStatement, mode, windowOf(ExportKind::IncomeStatement));
}

void Module2::BSexcel(int mode) { run(ExportKind::BalanceSheet, mode, windowOf(ExportKind::BalanceSheet)); }

void Module2::motochouexcel(int mode) { run(ExportKind::Ledger, mode, windowOf(ExportKind::Ledger)); }

void Module2::shiwakechouexcel(int mode) { run(ExportKind::Journal, mode, windowOf(ExportKind::Journal)); }

Form11* Module2::openSaveDialog(ExportKind kind, QWidget* owner) {
    setExportKind(kind);
    return Form11::showFor(*this, owner);
}

void Module2::print(ReportKind kind, const ReportTable&, QWidget* window) {
    run(exportKindOf(kind), kPrintMode, qobject_cast<ReportWindow*>(window));
}

void Module2::chooseFile(ReportKind kind, const ReportTable&, QWidget* window) {
    run(exportKindOf(kind), kChooseFileMode, qobject_cast<ReportWindow*>(window));
}

void Module2::run(ExportKind kind, int mode, ReportWindow* window) {
    Messenger& m = messenger();
    if (mode == kChooseFileMode) {
        if (!window) return;
        // Form11 belongs to the window's owner: the report window goes when
        // the save is done, Form11 a moment later.
        openSaveDialog(kind, window->parentWidget());
        window->hide();
        return;
    }

    Form11* dialog = nullptr;
    if (mode == kSaveMode) {
        dialog = Form11::current();
        if (!dialog) return;
        if (!window) {
            // A closed window has no rows left: saving would write an empty report.
            m.tell(dialog, QString::fromUtf8(kReportWindowGoneMessage), MessageIcon::Error);
            return;
        }
    } else if (!window) {
        return;
    }

    const Book& book = session_.book();
    const ReportSource source{window->table(), book.info, book.accounts};
    std::optional<std::string> failure;
    {
        WaitCursor wait;
        try {
            if (mode == kSaveMode)
                saveReport(kind, source, std::filesystem::path(dialog->targetPath()), engine_);
            else
                printReport(kind, source, engine_);
        } catch (const SpreadsheetError& e) {
            failure = e.what();
        } catch (const std::exception&) {
            failure = "表計算ソフトへの出力中にエラーが発生しました。";
        }
    }
    if (failure) {
        // Nothing was written: the windows stay for another try.
        m.tell(dialog ? static_cast<QWidget*>(dialog) : window, QString::fromStdString(*failure),
               MessageIcon::Error);
        return;
    }

    window->close();
    if (mode == kSaveMode) {
        m.tell(dialog, QString::fromUtf8(kSaveSucceededMessage.data(), kSaveSucceededMessage.size()),
               MessageIcon::Information);
        dialog->close();
    }
}

}  // namespace morivane
