// The frame "期間設定": the three period options and the from and to boxes,
// as the report settings and the ledger workbook dialogs both show them.
#pragma once

#include "reports/report_period.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace morivane {

struct PeriodFrame {
    QGroupBox* group = nullptr;
    QRadioButton* allOption = nullptr;  // selected at start
    QRadioButton* anyPeriodOption = nullptr;
    QRadioButton* fromStartOption = nullptr;
    QLineEdit* fromDateEdit = nullptr;
    QLabel* fromLabel = nullptr;
    QLineEdit* toDateEdit = nullptr;
    QLabel* toLabel = nullptr;

    // Builds the frame in the dialog with its top left corner at (left, top)
    // twips; choosing an option enables the boxes that option uses.
    static PeriodFrame build(QWidget* dialog, int leftTwips, int topTwips);

    ReportPeriod period() const;
    // すべて: no box; 任意の期間: both; 期首から任意の日まで: the to-date only.
    void applyOption() const;
};

}  // namespace morivane
