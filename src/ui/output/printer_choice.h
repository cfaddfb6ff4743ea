// What a print command asks before the engine starts: the printer, the
// copies and, where the engine allows it, the pages. Behind an interface so
// that window tests answer it without a modal loop.
#pragma once

#include <optional>

#include "export/spreadsheet.h"

class QWidget;

namespace morivane {

class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // The settings chosen; nullopt when the user cancelled. pages: whether a
    // page range may be chosen (one print of one sheet).
    virtual std::optional<PrintSettings> choose(QWidget* parent, bool pages) = 0;
};

// The installed chooser; by default Qt's print dialog, skipped when the system
// has no printer (the engine then says so).
PrinterChooser& printerChooser();
// Installs a chooser (nullptr restores the print dialog); the caller keeps ownership.
void setPrinterChooser(PrinterChooser* chooser);

}  // namespace morivane
