// The output is told to get ready (the engine starts ahead) when the report
// settings open and when a report window opens, not on every run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "report_dialog_fixture.h"

namespace morivane::test {
namespace {

class OutputPrepare : public ReportDialogFixture {
protected:
    void SetUp() override { setReportExporter(&exporter); }
    RecordingExporter exporter;
};

TEST_F(OutputPrepare, SettingsAndEachNewReportWindowPrepareTheOutput) {
    openDialog(bookWithEntries());
    EXPECT_EQ(exporter.prepared, 1);
    runReport("損益計算書");
    EXPECT_EQ(exporter.prepared, 2);
    activateDialog();
    runReport("損益計算書");  // the window is reused
    EXPECT_EQ(exporter.prepared, 2);
    activateDialog();
    runReport("貸借対照表");
    EXPECT_EQ(exporter.prepared, 3);
    EXPECT_TRUE(exporter.calls.empty());
}

}  // namespace
}  // namespace morivane::test
