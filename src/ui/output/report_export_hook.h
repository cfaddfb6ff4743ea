// Where the result windows hand their rows to the spreadsheet output: one
// exporter for the program, replaced when the output is installed.
#pragma once

#include "reports/report_table.h"

class QWidget;

namespace morivane {

class ReportExporter {
public:
    virtual ~ReportExporter() = default;
    // Prints the rows as the window shows them; the exporter closes the window
    // once the rows are written.
    virtual void print(ReportKind kind, const ReportTable& table, QWidget* window) = 0;
    // Asks for a file to save the rows in; the exporter hides the window, which
    // keeps its rows until the save.
    virtual void chooseFile(ReportKind kind, const ReportTable& table, QWidget* window) = 0;
    // A report's settings or its window opened: an output may follow, so what
    // it needs can start now, in the background.
    virtual void prepare() {}
};

// The installed exporter; until one is installed, a stand-in that says the
// spreadsheet output is not available yet.
ReportExporter& reportExporter();
// Installs an exporter (nullptr restores the stand-in); the caller keeps ownership.
void setReportExporter(ReportExporter* exporter);

}  // namespace morivane
