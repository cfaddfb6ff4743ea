// The first step of the new-book wizard: a blank book, one with the standard
// chart of a small company, or one that starts from an earlier book's basic
// information and chart of accounts.
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace morivane {

class BookSession;
class WindowRegistry;

class NewBookWizard : public QDialog {
    Q_OBJECT
public:
    NewBookWizard(BookSession& session, WindowRegistry& windows, QWidget* parent);

    BookSession& session() const { return session_; }

    QGroupBox* methodGroup;
    QRadioButton* blankBookOption;
    QRadioButton* standardChartOption;
    QRadioButton* earlierBookOption;
    QPushButton* nextButton;
    QPushButton* cancelButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void forward();
    void cancel();

    BookSession& session_;
    WindowRegistry& windows_;
    bool advancing_ = false;
    bool earlierBookOpened_ = false;  // an earlier book was opened while this step was shown
};

// Starts the wizard for a book the new-book command has just emptied: windows
// still open on the discarded book close first.
NewBookWizard* showNewBookWizard(WindowRegistry& windows, BookSession& session, QWidget* parent);
// A new first step within the running wizard (戻る of the basic information).
NewBookWizard* showWizardFirstStep(WindowRegistry& windows, BookSession& session, QWidget* parent);

}  // namespace morivane
