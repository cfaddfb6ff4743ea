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
    QGroupBox* Frame5 = nullptr;
    QRadioButton* Option8 = nullptr;  // すべて, selected at start
    QRadioButton* Option7 = nullptr;  // 任意の期間
    QRadioButton* Option9 = nullptr;  // 期首から任意の日まで
    QLineEdit* Text2 = nullptr;       // from
    QLabel* Label2 = nullptr;         // から
    QLineEdit* Text1 = nullptr;       // to
    QLabel* Label1 = nullptr;         // まで

    // Builds the frame in the dialog with its top left corner at (left, top)
    // twips; choosing an option enables the boxes that option uses.
    static PeriodFrame build(QWidget* dialog, int leftTwips, int topTwips);

    ReportPeriod period() const;
    // すべて: no box; 任意の期間: both; 期首から任意の日まで: the to-date only.
    void applyOption() const;
};

}  // namespace morivane
