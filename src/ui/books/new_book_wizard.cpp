// Form4: the first step of the new-book wizard.
#include "ui/books/new_book_wizard.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_window.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/book_session.h"
#include "ui/widgets/fixed_dialog.h"

namespace morivane {

namespace {

QPointer<Form4>& firstStep() {
    static QPointer<Form4> window;
    return window;
}

// Hidden steps of a wizard that has ended would otherwise come back with what
// was typed for a book now dropped.
void dropHiddenSteps(BookSession& session) {
    if (Form3* info = basicInfoWindow(session); info && info->isHidden()) closeBasicInfoWindow(session);
    if (Form2* editor = accountEditor(session); editor && editor->isHidden()) closeAccountEditor(session);
}

}  // namespace

Form4::Form4(BookSession& session, QWidget* parent)
    : QDialog(parent),
      Frame1(new QGroupBox(QStringLiteral("作成方法選択"), this)),
      Option2(new QRadioButton(QStringLiteral("新規作成(&N)"), Frame1)),
      Option1(new QRadioButton(QStringLiteral("以前のファイルから情報を取得(&O)"), Frame1)),
      Command2(new QPushButton(QStringLiteral("次へ(&N)"), this)),
      Command3(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      session_(session) {
    setWindowTitle(QStringLiteral("新規作成"));
    setFixedDialogFrame(this, 3735, 2010);

    Frame1->setGeometry(8, 4, 233, 84);
    Option2->setGeometry(12, 22, 214, 24);
    Option1->setGeometry(12, 50, 214, 24);
    Option2->setChecked(true);
    Command2->setGeometry(66, 96, 84, 30);
    Command3->setGeometry(156, 96, 85, 30);
    Command2->setDefault(true);

    // Only a mouse release opens the file dialog; choosing the option with
    // the keyboard does not.
    Option1->installEventFilter(this);
    connect(Command2, &QPushButton::clicked, this, &Form4::forward);
    connect(Command3, &QPushButton::clicked, this, &Form4::cancel);
}

bool Form4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Option1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (Option1->rect().contains(mouse->position().toPoint()))
            showBookFileDialog(session_, BookFileDialogMode::Open, parentWidget());
    }
    return QDialog::eventFilter(watched, event);
}

void Form4::forward() {
    if (Option1->isChecked() && !session_.book().journal.empty()) {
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
    showBasicInfoWindow(session_, BasicInfoMode::Wizard, parentWidget());
    advancing_ = true;
    close();
}

void Form4::cancel() {
    session_.replaceBook(Book{});
    close();
}

void Form4::closeEvent(QCloseEvent* event) {
    if (firstStep() == this) firstStep() = nullptr;
    if (!advancing_) dropHiddenSteps(session_);
    event->accept();
}

void Form4::reject() { Command3->click(); }

Form4* showWizardFirstStep(BookSession& session, QWidget* parent) {
    QPointer<Form4>& window = firstStep();
    if (window) {
        // One first step at a time.
        Form4* going = window;
        window = nullptr;
        going->close();
    }
    window = new Form4(session, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

Form4* showNewBookWizard(BookSession& session, QWidget* parent) {
    closeBasicInfoWindow(session);
    closeAccountEditor(session);
    return showWizardFirstStep(session, parent);
}

}  // namespace morivane
