// The print dialog answered by the test: each print command takes the next
// answer (nullopt = Cancel), the engine's default printer when none is left.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "ui/output/printer_choice.h"

namespace morivane::test {

class ScriptedPrinterChooser : public PrinterChooser {
public:
    std::optional<PrintSettings> choose(QWidget*, bool pages) override {
        asked.push_back(pages);
        if (answers.empty()) return PrintSettings{};
        auto next = answers.front();
        answers.pop_front();
        return next;
    }
    void reset() {
        answers.clear();
        asked.clear();
    }

    std::deque<std::optional<PrintSettings>> answers;
    std::vector<bool> asked;  // whether each question offered a page range
};

// The chooser main() installs for every window test.
inline ScriptedPrinterChooser& scriptedPrinter() {
    static ScriptedPrinterChooser chooser;
    return chooser;
}

}  // namespace morivane::test
