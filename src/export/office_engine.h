// The real engine: a headless office process of our own, started for one
// output with a private temporary profile and a pipe of its own, driven over
// UNO, and always terminated (its process group killed, its profile removed).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <sys/types.h>

#include "export/spreadsheet.h"
#include "export/template_description.h"

namespace morivane {

struct OfficeEngineOptions {
    std::filesystem::path program = "/usr/lib/libreoffice/program/soffice.bin";
    std::chrono::milliseconds startTimeout{60000};
    // The longest one call may take before the engine counts as hung and is
    // ended (the windows wait that long at most).
    std::chrono::milliseconds callTimeout{60000};
    // What a call over many cells (writing a block, saving, printing) may take
    // on top, for every thousand cells it handles.
    std::chrono::milliseconds timePerThousandCells{100};
};

class OfficeEngine : public SpreadsheetEngine {
public:
    // Starts and connects; SpreadsheetError when no engine answers in time.
    explicit OfficeEngine(const OfficeEngineOptions& options = {});
    ~OfficeEngine() override;
    OfficeEngine(const OfficeEngine&) = delete;
    OfficeEngine& operator=(const OfficeEngine&) = delete;

    std::unique_ptr<Workbook> openTemplate(const std::filesystem::path& templatePath) override;

    pid_t processId() const;
    // Still running and answering: false once it died or hung.
    bool usable() const;
    const std::filesystem::path& profileFolder() const;

    // A saved workbook as the engine reads it back, every cell of its used area.
    struct ReadCell {
        std::string shown;         // the text the sheet shows
        bool numeric = false;      // a number rather than a text
        std::string numberFormat;  // the format code, "General" when none
        bool merged = false;       // the top left cell of a merged range
        int bottomLine = 0;        // outer width of the bottom edge's line, 0 none
        int bottomStyle = 0;       // the line's style code
        int topLine = 0;
        std::string link;          // a link's target ("#Sheet.A1"), empty when none
        int horizontal = 0;        // CellHoriJustify: 2 centre, 4 block
        int justifyMethod = 0;     // CellJustifyMethod: 1 distribute
        int vertical = 0;          // CellVertJustify2: 2 centre
        int indent = 0;            // ParaIndent, 1/100 mm
        bool shrinkToFit = false;
    };
    struct ReadSheet {
        std::string name;
        std::vector<std::vector<ReadCell>> rows;  // from A1 to the last used cell
    };
    std::vector<ReadSheet> readWorkbook(const std::filesystem::path& path);

    // Makes a template workbook (".xls") from its description.
    void writeTemplate(const TemplateDescription& description, const std::filesystem::path& target);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace morivane
