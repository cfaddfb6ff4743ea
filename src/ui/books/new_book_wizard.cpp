#include "ui/books/new_book_wizard.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/book_session.h"
#include "ui/widgets/fixed_dialog.h"

namespace morivane {

namespace {

QPointer<NewBookWizard>& firstStep() {
    static QPointer<NewBookWizard> window;
    return window;
}

// Hidden steps of a wizard that has ended would otherwise come back with what
// was typed for a book now dropped.
void dropHiddenSteps(BookSession& session) {
    if (BasicInfoDialog* info = basicInfoDialog(session); info && info->isHidden()) closeBasicInfoDialog(session);
    if (AccountEditor* editor = accountEditor(session); editor && editor->isHidden()) closeAccountEditor(session);
}

}  // namespace

NewBookWizard::NewBookWizard(BookSession& session, QWidget* parent)
    : QDialog(parent),
      methodGroup(new QGroupBox(QStringLiteral("作成方法選択"), this)),
      blankBookOption(new QRadioButton(QStringLiteral("新規作成(&N)"), methodGroup)),
      earlierBookOption(new QRadioButton(QStringLiteral("以前のファイルから情報を取得(&O)"), methodGroup)),
      nextButton(new QPushButton(QStringLiteral("次へ(&N)"), this)),
      cancelButton(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      session_(session) {
    setWindowTitle(QStringLiteral("新規作成"));
    setFixedDialogFrame(this, 3735, 2010);

    methodGroup->setGeometry(8, 4, 233, 84);
    blankBookOption->setGeometry(12, 22, 214, 24);
    earlierBookOption->setGeometry(12, 50, 214, 24);
    blankBookOption->setChecked(true);
    nextButton->setGeometry(66, 96, 84, 30);
    cancelButton->setGeometry(156, 96, 85, 30);
    nextButton->setDefault(true);

    // Only a mouse release opens the file dialog; choosing the option with
    // the keyboard does not.
    earlierBookOption->installEventFilter(this);
    connect(nextButton, &QPushButton::clicked, this, &NewBookWizard::forward);
    connect(cancelButton, &QPushButton::clicked, this, &NewBookWizard::cancel);
}

bool NewBookWizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == earlierBookOption && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (earlierBookOption->rect().contains(mouse->position().toPoint()))
            showBookFileDialog(session_, BookFileDialogMode::Open, parentWidget());
    }
    return QDialog::eventFilter(watched, event);
}

void NewBookWizard::forward() {
    if (earlierBookOption->isChecked() && !session_.book().journal.empty()) {
        Book book;
        book.info = session_.book().info;
        book.accounts = session_.book().accounts;
        session_.replaceBook(std::move(book));
        // Taken from a file but no longer that file's book.
        session_.markUnsaved();
    } else {
        if (!session_.book().path.empty()) session_.markUnsaved();
        session_.setPath({});
    }
    showBasicInfoDialog(session_, BasicInfoMode::Wizard, parentWidget());
    advancing_ = true;
    close();
}

void NewBookWizard::cancel() {
    session_.replaceBook(Book{});
    close();
}

void NewBookWizard::closeEvent(QCloseEvent* event) {
    if (firstStep() == this) firstStep() = nullptr;
    if (!advancing_) dropHiddenSteps(session_);
    event->accept();
}

void NewBookWizard::reject() { cancelButton->click(); }

NewBookWizard* showWizardFirstStep(BookSession& session, QWidget* parent) {
    QPointer<NewBookWizard>& window = firstStep();
    if (window) {
        // One first step at a time.
        NewBookWizard* going = window;
        window = nullptr;
        going->close();
    }
    window = new NewBookWizard(session, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

NewBookWizard* showNewBookWizard(BookSession& session, QWidget* parent) {
    closeBasicInfoDialog(session);
    closeAccountEditor(session);
    return showWizardFirstStep(session, parent);
}

}  // namespace morivane
