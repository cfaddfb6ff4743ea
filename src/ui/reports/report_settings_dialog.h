// "表示・印刷設定": the one entry to the reports; it picks the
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
class WindowRegistry;

enum class OutputChoice { Show, Print, Save };

class ReportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The result windows are kept in the registry, one of each report.
    ReportSettingsDialog(BookSession& session, WindowRegistry& windows, QWidget* owner = nullptr);
    ~ReportSettingsDialog() override;

    // The report procedures the run button calls; each reads the period and
    // output options as they stand when it runs.
    void showLedger(const QString& accountName);
    void showIncomeStatement(const QString& item);
    void showBalanceSheet(const QString& item);
    void showJournalReport(const QString& item);
    // The closing reports: the trial balance as at the period's end, the
    // monthly trend over the whole journal, the check of the book as listed.
    void showTrialBalance();
    void showMonthlyTrend();
    void showBookCheck();

    ReportPeriod period() const;
    OutputChoice outputChoice() const;
    void bringToFront();

    QGroupBox* targetGroup;
    QRadioButton* accountOption;
    QRadioButton* statementOption;
    QLabel* itemLabel;
    QComboBox* itemBox;
    QGroupBox* outputGroup;
    QRadioButton* showOption;
    QRadioButton* printOption;
    QRadioButton* saveOption;
    QGroupBox* periodGroup;
    QRadioButton* allOption;
    QRadioButton* anyPeriodOption;
    QRadioButton* fromStartOption;
    QLineEdit* fromDateEdit;
    QLineEdit* toDateEdit;
    QLabel* noAccrualsLabel;
    QLabel* adviceLabel;
    QPushButton* runButton;
    QPushButton* cancelButton;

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
    // The report's window left open or hidden by an earlier run, else a new one.
    template <class W>
    W* resultWindow();

    BookSession& session_;
    WindowRegistry& windows_;
    QMetaObject::Connection focusWatch_;
    QPointer<QWidget> currentControl_;  // the control of the dialog that has, or last had, the focus
    bool refocusing_ = false;
};

}  // namespace morivane
