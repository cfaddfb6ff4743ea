// The report settings dialog over a book with the real print and save of
// ReportOutput and WorkbookSaveDialog on a recording engine that keeps every workbook it opened.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "support/recorded_outputs.h"
#include "report_dialog_fixture.h"
#include "reports/ledger.h"
#include "ui/output/workbook_save_dialog.h"
#include "ui/output/ledger_workbook_dialog.h"
#include "ui/output/report_output.h"

namespace morivane::test {

// The recorded outputs are a base, so that they exist before the output uses them.
class ExportFixture : public ReportDialogFixture, protected RecordedOutputs {
protected:
    void SetUp() override {
        setReportExporter(&output);
    }
    void TearDown() override {
        delete kept<LedgerWorkbookDialog>();
        delete kept<WorkbookSaveDialog>();
        ReportDialogFixture::TearDown();
    }

    // The rows of a report on its window, as a run would leave them.
    template <class W>
    W* showReport(ReportTable table) {
        W* w = windows.findOrMake<W>([] { return new W(nullptr); });
        w->showTable(std::move(table));
        return w;
    }
    WorkbookSaveDialog* saveDialog() const { return kept<WorkbookSaveDialog>(); }
    // Types the name into the dialog and presses 保存.
    void saveAs(const QString& name) {
        ASSERT_NE(saveDialog(), nullptr);
        saveDialog()->fileNameEdit->setText(name);
        saveDialog()->saveButton->click();
    }
    std::vector<MessageIcon> icons() const {
        std::vector<MessageIcon> out;
        for (const ShownMessage& m : messages.shown()) out.push_back(m.icon);
        return out;
    }

    ReportOutput output{session, windows, factory()};
};

inline const QString kSaved = QString::fromUtf8("ファイルの保存に成功しました。");

}  // namespace morivane::test
