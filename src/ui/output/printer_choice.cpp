/*
 * Supplies the print settings from Qt's print dialog, or from another chooser installed in its
 * place. The installed pointer is not owned, so it has to be reset with nullptr before its object
 * is destroyed.
 */
#include "ui/output/printer_choice.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

namespace morivane {
namespace {

class PrintDialogChooser : public PrinterChooser {
public:
    std::optional<PrintSettings> choose(QWidget* parent, bool pages) override {
        // Default settings, not nullopt: the caller takes nullopt as a cancel and would stop
        // without a word.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) return PrintSettings{};
        QPrinter printer;
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("印刷"));
        // The engine prints whole sheets to a printer: no file, no selection.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, pages);
        if (pages) dialog.setMinMax(1, 9999);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        PrintSettings settings;
        settings.printer = printer.printerName().toStdString();
        settings.copies = printer.copyCount();
        // Pages 2 to 5 become "2-5". Without a chosen range, or with a first page of 0,
        // settings.pages keeps its default.
        if (pages && printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
            settings.pages = std::to_string(printer.fromPage()) + "-" + std::to_string(printer.toPage());
        return settings;
    }
};

PrintDialogChooser printDialog;
PrinterChooser* installed = nullptr;

}  // namespace

PrinterChooser& printerChooser() { return installed ? *installed : printDialog; }

void setPrinterChooser(PrinterChooser* chooser) { installed = chooser; }

}  // namespace morivane
