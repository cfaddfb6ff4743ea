// The real message boxes: the default button is the answer the window asked
// for, and Esc gives the safe one.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "ui/widgets/messenger.h"

namespace morivane::test {
namespace {

enum class Press { DefaultButton, Esc };

// Answers the box once it is shown, from inside its modal loop. The default
// button is clicked rather than Enter pressed: Enter goes to a button that
// has the focus, and the focus is the window system's.
void answerTheBox(Press press) {
    QTimer::singleShot(0, [press] {
        // Found among the windows: another test's modal window may still be open.
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        if (!box || !box->defaultButton()) {
            ADD_FAILURE() << "no message box with a default button";
            if (box) box->reject();
            return;
        }
        if (press == Press::DefaultButton) box->defaultButton()->click();
        else QTest::keyClick(box, Qt::Key_Escape);
    });
}

// A main window closed by an earlier test ended the program's loop, and every
// modal loop since returns at once; a loop of the program run and ended
// again clears that.
void letModalLoopsRun() {
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

TEST(RealMessenger, TheDefaultButtonIsTheAnswerTheWindowAskedForAndEscTheSafeOne) {
    setMessenger(nullptr);
    letModalLoopsRun();
    const auto askOrCancel = [](Answer defaultAnswer) {
        return [defaultAnswer] { return messenger().askOrCancel(nullptr, QStringLiteral("?"), MessageIcon::Question, defaultAnswer); };
    };
    const auto ask = [](bool yesIsDefault) {
        return [yesIsDefault] {
            return messenger().ask(nullptr, QStringLiteral("?"), MessageIcon::Question, yesIsDefault) ? Answer::Yes : Answer::No;
        };
    };
    const struct {
        const char* name;
        std::function<Answer()> question;
        Press press;
        Answer expected;
    } cases[] = {
        {"three answers, yes the default", askOrCancel(Answer::Yes), Press::DefaultButton, Answer::Yes},
        {"three answers, no the default", askOrCancel(Answer::No), Press::DefaultButton, Answer::No},
        {"three answers, cancel the default", askOrCancel(Answer::Cancel), Press::DefaultButton, Answer::Cancel},
        {"three answers, Esc", askOrCancel(Answer::Yes), Press::Esc, Answer::Cancel},
        {"yes or no, yes the default", ask(true), Press::DefaultButton, Answer::Yes},
        {"yes or no, no the default", ask(false), Press::DefaultButton, Answer::No},
        {"yes or no, Esc", ask(true), Press::Esc, Answer::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerTheBox(c.press);
        EXPECT_EQ(c.question(), c.expected);
    }
}

}  // namespace
}  // namespace morivane::test
