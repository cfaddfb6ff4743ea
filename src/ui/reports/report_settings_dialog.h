// "表示・印刷設定": the one entry to the reports; it picks the
// target, the period and the output, and runs the chosen report.
#pragma once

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
struct ReportEntry;

enum class OutputChoice { Show, Print, Save };

class ReportSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // The result windows are kept in the registry, one of each report.
    ReportSettingsDialog(BookSession& session, WindowRegistry& windows, QWidget* owner = nullptr);
    ~ReportSettingsDialog() override;

    // What the run button does once the item is found in the list: the
    // report of that kind (of the item's account for an account's report)
    // with the period and output options as they stand.
    void showReport(ReportKind kind, const QString& item);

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
    // The report of the list's item with exactly this text, and its row;
    // nullptr when the list holds no such item.
    const ReportEntry* reportOf(const QString& text, int* row = nullptr) const;
    void applyItemRule();
    // False (after the message, with the focus back in the box) when the box
    // holds no date.
    bool checkDateBox(QLineEdit* box);
    void run();

    // Which of the dialog's controls holds the widget, looking through the
    // drop-down list's popup; nullptr for a widget outside the dialog or none.
    QWidget* controlOf(QWidget* widget) const;
    void focusMoved(QWidget* from, QWidget* to);

    // A failed period rule told as the rules say: the focus on the box at
    // fault, the result window hidden or left open and empty.
    void tellPeriodFailure(const ReportEntry& entry, const PeriodFailure& failure, const QString& account);
    // The window of the report, empty under its caption (the account's
    // name for an account's report).
    ReportWindow* showEmptyWindow(const ReportEntry& entry, const QString& account);
    void applyOutputChoice(ReportWindow* window);
    // Where the result windows live: beside the dialog, not inside it, so
    // they outlast it.
    QWidget* resultOwner() const;

    PeriodFrame periodFrame_;

    BookSession& session_;
    WindowRegistry& windows_;
    QMetaObject::Connection focusWatch_;
    QPointer<QWidget> currentControl_;  // the control of the dialog that has, or last had, the focus
    bool refocusing_ = false;
};

}  // namespace morivane
