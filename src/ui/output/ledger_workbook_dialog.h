// "総勘定元帳保存": the period of the ledger workbook. The workbook save
// dialog's save shows it for the ledger workbook; its save writes the
// workbook under the file name that dialog holds. After a successful export
// it stays loaded, hidden, and keeps its period for the next time.
#pragma once

#include <QDialog>

#include "reports/report_period.h"
#include "ui/reports/period_frame.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morivane {

class ReportOutput;

class LedgerWorkbookDialog : public QDialog {
    Q_OBJECT
public:
    // The output shows it through the window registry.
    LedgerWorkbookDialog(ReportOutput& output, QWidget* owner);

    ReportOutput& output() const { return output_; }

    ReportPeriod period() const;

    QGroupBox* periodGroup;
    QRadioButton* allOption;
    QRadioButton* anyPeriodOption;
    QRadioButton* fromStartOption;
    QLineEdit* fromDateEdit;
    QLabel* fromLabel;
    QLineEdit* toDateEdit;
    QLabel* toLabel;
    QPushButton* saveButton;
    QPushButton* cancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void applyPeriodOption();

    PeriodFrame periodFrame_;
    void saveLedgerWorkbook();
    void cancel();

    ReportOutput& output_;
};

}  // namespace morivane
