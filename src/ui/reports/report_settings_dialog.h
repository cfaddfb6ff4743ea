// Form12, "表示・印刷設定": the one entry to the reports; it picks the
// target, the period and the output, and runs the chosen report.
#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QPointer>
#include <QString>

#include "reports/report_period.h"
#include "reports/report_table.h"
#include "ui/reports/period_frame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace morivane {

class BookSession;
class ReportWindow;

enum class ReportOutput { Show, Print, Save };

class Form12 : public QDialog {
    Q_OBJECT
public:
    explicit Form12(BookSession& session, QWidget* owner = nullptr);
    ~Form12() override;

    // The menu command: opens the dialog, or brings the open one to the front.
    static Form12* openOrRaise(BookSession& session, QWidget* owner);
    // The open dialog; nullptr when there is none.
    static Form12* current();

    // The report procedures the run button calls; each reads the period and
    // output options as they stand when it runs.
    void soukanjou(const QString& accountName);
    void PL(const QString& item);
    void BS(const QString& item);
    void shiwakechou(const QString& item);
    // The closing reports: the trial balance as at the period's end, the
    // monthly trend over the whole journal, the check of the book as listed.
    void trialBalanceReport();
    void monthlyTrendReport();
    void bookCheckReport();

    ReportPeriod period() const;
    ReportOutput output() const;
    void bringToFront();

    QGroupBox* Frame3;
    QRadioButton* Option1;  // 勘定科目
    QRadioButton* Option2;  // 財務諸表
    QLabel* Label9;
    QComboBox* Combo4;
    QGroupBox* Frame1;
    QRadioButton* Option3;  // 表示
    QRadioButton* Option4;  // 印刷
    QRadioButton* Option5;  // 保存
    QGroupBox* Frame5;
    QRadioButton* Option8;  // すべて
    QRadioButton* Option7;  // 任意の期間
    QRadioButton* Option9;  // 期首から任意の日まで
    QLineEdit* Text2;       // from
    QLineEdit* Text1;       // to
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* Command2;  // run
    QPushButton* Command1;  // cancel

private:
    void buildControls();
    void load();
    void fillAccounts();
    void fillStatements();
    void applyPeriodOption();

    PeriodFrame periodFrame_;
    void applyItemRule();
    // False (after the message, with the focus back in the box) when the box
    // holds no date.
    bool checkDateBox(QLineEdit* box);
    void run();

    // Which of the dialog's controls holds the widget, looking through the
    // drop-down list's popup; nullptr for a widget outside the dialog or none.
    QWidget* controlOf(QWidget* widget) const;
    void focusMoved(QWidget* from, QWidget* to);

    // What the three report procedures share: the period rules with their
    // messages, the result window filled and the output choice applied.
    struct ReportRun {
        std::function<ReportWindow*()> reuseWindow;  // the window of the report, created when needed
        ReportWindow* openWindow;                    // the window left by an earlier run, if any
        std::function<ReportResult<ReportTable>(const PeriodRange&)> compute;
        std::optional<QString> emptyCaption;  // the frame caption while nothing is listed
    };
    void produce(const ReportPeriod& period, const ReportRun& run);
    // Where the result windows live: beside the dialog, not inside it, so
    // they outlast it.
    QWidget* resultOwner() const;

    BookSession& session_;
    QMetaObject::Connection focusWatch_;
    QPointer<QWidget> currentControl_;  // the control of the dialog that has, or last had, the focus
    bool refocusing_ = false;
};

}  // namespace morivane
