// Outputs on recording engines: a factory for the code under test that counts
// the engines started, keeps every workbook they opened (also after the output
// released it) and can make a start, a save or a print fail.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/report_export.h"
#include "support/recording_spreadsheet.h"

namespace morivane::test {

struct RecordedOutputs {
    std::vector<std::string> sheetNames{"Sheet1", "Sheet2"};  // of every opened template
    int started = 0;
    std::optional<std::string> failStart, failSave, failPrint;
    std::vector<std::shared_ptr<RecordedWorkbook>> books;

    EngineFactory factory() {
        return [this]() -> std::unique_ptr<SpreadsheetEngine> {
            ++started;
            if (failStart) throw SpreadsheetError(*failStart);
            return std::make_unique<Keeping>(*this);
        };
    }

private:
    struct Keeping : SpreadsheetEngine {
        RecordedOutputs& log;
        RecordingEngine inner;
        explicit Keeping(RecordedOutputs& l) : log(l), inner(l.sheetNames) {
            inner.failSaveWith = l.failSave;
            inner.failPrintWith = l.failPrint;
        }
        std::unique_ptr<Workbook> openTemplate(const std::filesystem::path& p) override {
            auto book = inner.openTemplate(p);
            log.books.push_back(inner.workbooks().back());
            return book;
        }
    };
};

}  // namespace morivane::test
