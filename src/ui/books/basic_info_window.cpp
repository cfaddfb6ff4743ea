// Form3: the basic-information window.
#include "ui/books/basic_info_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "ui/accounts/account_editor.h"
#include "ui/books/book_session.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/widgets/single_window_slot.h"
#include "ui/books/new_book_wizard.h"

namespace morivane {

namespace {

// The one slot behind the three free functions at the end, created on first use and kept for the
// rest of the run.
SessionWindowSlot<Form3>& infoWindow() {
    static SessionWindowSlot<Form3> slot;
    return slot;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

Form3::Form3(BookSession& session, QWidget* parent)
    : QDialog(parent),
      Label1(new QLabel(QStringLiteral("会社名"), this)),
      Text1(new QLineEdit(this)),
      Label2(new QLabel(QStringLiteral("決算期"), this)),
      Text2(new QLineEdit(this)),
      Label3(new QLabel(QStringLiteral("例：3月期末、2月20日"), this)),
      Label4(new QLabel(QStringLiteral("年度"), this)),
      Text3(new QLineEdit(this)),
      Label5(new QLabel(QStringLiteral("例：平成16年度、2004年度"), this)),
      Command4(new QPushButton(QStringLiteral("戻る(&B)"), this)),
      Command3(new QPushButton(QStringLiteral("次へ(&N)"), this)),
      Command2(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      Command1(new QPushButton(QStringLiteral("変更(&H)"), this)),
      session_(session) {
    setWindowTitle(QStringLiteral("基礎情報入力"));
    setFixedDialogFrame(this, 4680, 2340);

    Label1->setGeometry(8, 11, 48, 18);
    Text1->setGeometry(58, 8, 246, 24);
    Label2->setGeometry(8, 41, 48, 18);
    Text2->setGeometry(58, 38, 92, 24);
    Label3->setGeometry(156, 41, 150, 18);
    Label4->setGeometry(8, 71, 48, 18);
    Text3->setGeometry(58, 68, 92, 24);
    Label5->setGeometry(156, 71, 150, 18);
    // These limits hold for the stored texts set below as well as for typing.
    Text1->setMaxLength(50);
    Text2->setMaxLength(15);
    Text3->setMaxLength(15);

    const BookInfo& info = session_.book().info;
    Text1->setText(q(info.companyName));
    Text2->setText(q(info.closingPeriod));
    Text3->setText(q(info.fiscalYear));

    connect(Command1, &QPushButton::clicked, this, &Form3::takeInfo);
    connect(Command3, &QPushButton::clicked, this, &Form3::forward);
    connect(Command4, &QPushButton::clicked, this, &Form3::back);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    setMode(BasicInfoMode::Wizard);
}

// Switches the visible buttons and the default one, then places them anew; the constructor calls
// it once, and it may be called again on a window already built.
void Form3::setMode(BasicInfoMode mode) {
    mode_ = mode;
    const bool wizard = mode == BasicInfoMode::Wizard;
    Command4->setVisible(wizard);
    Command3->setVisible(wizard);
    Command1->setVisible(!wizard);
    Command3->setDefault(wizard);
    Command1->setDefault(!wizard);
    // Placed from right to left with a step of 82, so hidden buttons leave no gap. In settings
    // mode with a width W, Command2 starts at W-86 and Command1 at W-168.
    int x = width() - 8;
    for (QPushButton* b : {Command2, Command1, Command3, Command4}) {
        // Asks for the button's own hidden state, since nothing counts as visible before the
        // window is first shown.
        if (b->isHidden()) continue;
        x -= 82;
        b->setGeometry(x + 4, 112, 78, 30);
    }
}

// Stores the three texts as typed, without any check, and closes the window; forward relies on it
// as its last step.
void Form3::takeInfo() {
    session_.setInfo(BookInfo{Text1->text().toStdString(), Text2->text().toStdString(),
                              Text3->text().toStdString()});
    // Has to be set before close, whose closeEvent would otherwise take this for leaving the
    // wizard and empty the book.
    advancing_ = true;
    close();
}

void Form3::forward() {
    // Opened under this window's parent, so the editor does not depend on the window that takeInfo
    // closes next.
    showAccountEditor(session_, AccountEditorMode::Wizard, parentWidget());
    takeInfo();
}

void Form3::back() {
    showWizardFirstStep(session_, parentWidget());
    // Hidden, not closed: closeEvent does not run, so the book and the typed texts survive the
    // step back.
    hide();
}

void Form3::closeEvent(QCloseEvent* event) {
    infoWindow().release(this);
    // Leaving the wizard here ends it: an editor hidden behind this step
    // would otherwise come back later with a copy of a chart now dropped.
    if (mode_ == BasicInfoMode::Wizard && !advancing_) {
        // The editor may not exist, and one that is showing stays open; only a hidden copy is
        // dropped.
        if (Form2* editor = accountEditor(session_); editor && editor->isHidden())
            closeAccountEditor(session_);
        // As cancelling the first step: an empty book, not half of an earlier one.
        session_.replaceBook(Book{});
    }
    event->accept();
}

// Sends Esc through the cancel button, so that closeEvent runs; the inherited reject would just
// hide the window.
void Form3::reject() { Command2->click(); }

Form3* showBasicInfoWindow(BookSession& session, BasicInfoMode mode, QWidget* parent) {
    return infoWindow().show(session, mode, parent);
}

Form3* basicInfoWindow(BookSession& session) { return infoWindow().of(session); }

void closeBasicInfoWindow(BookSession& session) { infoWindow().close(session); }

}  // namespace morivane
