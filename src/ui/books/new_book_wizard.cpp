/*
 * Lets the user choose what a new book starts from and prepares the session's book to match: the
 * standard chart, an earlier book without its journal, or the present book without its path. It
 * then shows the basic information step and closes itself. The advancing flag tells that close
 * from an abandoned wizard, whose hidden later steps are closed too. Cancelling hands the earlier
 * book back through the session.
 */
#include "ui/books/new_book_wizard.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "model/standard_chart.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/book_session.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

// Hidden steps of a wizard that has ended would otherwise come back with what
// was typed for a book now dropped.
void dropHiddenSteps(WindowRegistry& windows) {
    // Either window may never have been opened, hence the null tests; one still visible is left
    // alone.
    if (BasicInfoDialog* info = windows.find<BasicInfoDialog>(); info && info->isHidden())
        windows.close<BasicInfoDialog>();
    if (AccountEditor* editor = windows.find<AccountEditor>(); editor && editor->isHidden())
        windows.close<AccountEditor>();
}

}  // namespace

NewBookWizard::NewBookWizard(BookSession& session, WindowRegistry& windows, QWidget* parent)
    : QDialog(parent),
      methodGroup(new QGroupBox(QStringLiteral("作成方法選択"), this)),
      // 次へ(&N) keeps its key; the options have keys of their own.
      blankBookOption(new QRadioButton(QStringLiteral("新規作成(&E)"), methodGroup)),
      standardChartOption(new QRadioButton(QStringLiteral("標準の勘定科目で作成(&S)"), methodGroup)),
      earlierBookOption(new QRadioButton(QStringLiteral("以前のファイルから情報を取得(&O)"), methodGroup)),
      nextButton(new QPushButton(QStringLiteral("次へ(&N)"), this)),
      cancelButton(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      session_(session),
      windows_(windows) {
    setWindowTitle(QStringLiteral("新規作成"));
    setFixedDialogFrame(this, 3735, 2430);

    methodGroup->setGeometry(8, 4, 233, 112);
    blankBookOption->setGeometry(12, 22, 214, 24);
    standardChartOption->setGeometry(12, 50, 214, 24);
    earlierBookOption->setGeometry(12, 78, 214, 24);
    blankBookOption->setChecked(true);
    nextButton->setGeometry(66, 124, 84, 30);
    cancelButton->setGeometry(156, 124, 85, 30);
    nextButton->setDefault(true);

    // Only a mouse release opens the file dialog; choosing the option with
    // the keyboard does not.
    earlierBookOption->installEventFilter(this);
    // The signal, not the file dialog's return, tells this step that a book has come in. The
    // replacements in forward() set the flag as well, which no longer matters because the step
    // closes then.
    connect(&session_, &BookSession::bookReplaced, this, [this] { earlierBookOpened_ = true; });
    connect(nextButton, &QPushButton::clicked, this, &NewBookWizard::forward);
    connect(cancelButton, &QPushButton::clicked, this, &NewBookWizard::cancel);
}

bool NewBookWizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == earlierBookOption && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press dragged off the option and released elsewhere is no click, though the option
        // still receives the release. The event is passed on below, so the option gets checked as
        // usual.
        if (earlierBookOption->rect().contains(mouse->position().toPoint()))
            showBookFileDialog(windows_, session_, BookFileDialogMode::Open, parentWidget());
    }
    return QDialog::eventFilter(watched, event);
}

void NewBookWizard::forward() {
    // Chosen by keyboard, the earlier book is asked for now rather than dropped.
    if (earlierBookOption->isChecked() && !earlierBookOpened_) {
        // The step stays open and Next has to be pressed again; if no book was opened, the flag is
        // still false and the file dialog is shown again.
        showBookFileDialog(windows_, session_, BookFileDialogMode::Open, parentWidget());
        return;
    }
    if (standardChartOption->isChecked()) {
        Book book;
        // The basic information is copied out before replaceBook() does away with the book it is
        // read from; only the chart is new.
        book.info = session_.book().info;
        book.accounts = standardChart();
        session_.replaceBook(std::move(book));
    } else if (earlierBookOption->isChecked() && !session_.book().journal.empty()) {
        Book book;
        book.info = session_.book().info;
        book.accounts = session_.book().accounts;
        session_.replaceBook(std::move(book));
        // Taken from a file but no longer that file's book.
        session_.markUnsaved();
    } else {
        // An earlier book without entries comes here too, as it has no journal to strip. The path
        // is tested before it is cleared, because it tells that the content came from a file: such
        // a book becomes unsaved, while one without a path keeps its state.
        if (!session_.book().path.empty()) session_.markUnsaved();
        session_.setPath({});
    }
    showBasicInfoDialog(windows_, session_, BasicInfoMode::Wizard, parentWidget());
    // Set before close(), which runs closeEvent() at once; set later, the hidden steps would be
    // dropped on the way forward.
    advancing_ = true;
    close();
}

void NewBookWizard::cancel() {
    // The flag is still false here, so the close that follows also drops the hidden steps.
    session_.cancelWizard();
    close();
}

void NewBookWizard::closeEvent(QCloseEvent* event) {
    windows_.release(this);
    if (!advancing_) dropHiddenSteps(windows_);
    event->accept();
}

// Escape arrives here. The default would only hide the dialog, without giving the earlier book
// back or running closeEvent().
void NewBookWizard::reject() { cancelButton->click(); }

NewBookWizard* showWizardFirstStep(WindowRegistry& windows, BookSession& session, QWidget* parent) {
    // One first step at a time, always a fresh one.
    windows.close<NewBookWizard>();
    return windows.show<NewBookWizard>([&] { return new NewBookWizard(session, windows, parent); });
}

NewBookWizard* showNewBookWizard(WindowRegistry& windows, BookSession& session, QWidget* parent) {
    // Closed whether hidden or visible, unlike in dropHiddenSteps(), since both would show the
    // discarded book.
    windows.close<BasicInfoDialog>();
    windows.close<AccountEditor>();
    return showWizardFirstStep(windows, session, parent);
}

}  // namespace morivane
