// The progress window of the long outputs that run to their end on
// the user-interface thread (print all ledgers, the ledger workbook).
//
//     ProgressWindow progress(this);         // shown at once, centred on the screen
//     progress.setMax(accountCount);
//     for (k = 1 .. accountCount) { ...; progress.setValue(k); }
//     // leaving the scope unloads it, also when the work throws
//
// While it is shown every other window of the program takes no input: the
// window is application-modal, but shown without waiting, so the caller goes
// on with its work. Each change of the bar is painted at once.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace morivane {

class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    // owner keeps the window off the task bar and above the owner.
    explicit ProgressWindow(QWidget* owner = nullptr);
    ~ProgressWindow() override;

    // progressBar's maximum and value, painted before they return.
    void setMax(int max);
    void setValue(int value);

    QLabel* messageLabel;
    QProgressBar* progressBar;

protected:
    // The run cannot be cancelled: the window goes only with the object.
    void closeEvent(QCloseEvent* event) override;

private:
    void paintNow();
};

}  // namespace morivane
