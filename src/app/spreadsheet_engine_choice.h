// The engine behind the command line's --save and --print: the office of the
// spreadsheet outputs, unless a test put a recording one in its place.
#pragma once

#include "export/report_export.h"

namespace morivane::cli {

inline EngineFactory& spreadsheetEngine() {
    static EngineFactory engine = officeEngineFactory();
    return engine;
}

}  // namespace morivane::cli
