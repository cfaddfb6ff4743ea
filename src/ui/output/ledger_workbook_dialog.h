// Form13, "総勘定元帳保存": the period of the ledger workbook. Form11's save
// shows it for the ledger workbook; its save runs soukanjouhozon with the file name
// Form11 holds. After a successful export it stays loaded, hidden, and keeps
// its period for the next time.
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

class Module2;

class Form13 : public QDialog {
    Q_OBJECT
public:
    Form13(Module2& output, QWidget* owner);

    // The loaded dialog (shown or hidden); nullptr when it is unloaded.
    static Form13* current();
    // Shows the loaded dialog as it was left, loading it first when needed.
    static Form13* showFor(Module2& output, QWidget* owner);
    Module2& output() const { return output_; }

    ReportPeriod period() const;

    QGroupBox* Frame5;
    QRadioButton* Option8;  // すべて
    QRadioButton* Option7;  // 任意の期間
    QRadioButton* Option9;  // 期首から任意の日まで
    QLineEdit* Text2;       // from
    QLabel* Label2;         // から
    QLineEdit* Text1;       // to
    QLabel* Label1;         // まで
    QPushButton* Command2;  // Eｘｃｅｌ保存
    QPushButton* Command1;  // キャンセル

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void applyPeriodOption();

    PeriodFrame periodFrame_;
    void soukanjouhozon();
    void cancel();

    Module2& output_;
};

}  // namespace morivane
