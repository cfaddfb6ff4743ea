// The program as the recovery test runs it in a process of its own: started in
// a working folder like the real one, then either typing one entry and
// running on until it is killed, or restoring the copy left and saving it.
// Every message box is answered Yes and its text written to the output.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include "keyboard.h"
#include "ui/accounts/account_selector.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_session.h"
#include "ui/books/recovery_copy.h"
#include "ui/journal/main_window.h"
#include "ui/widgets/amount_field.h"
#include "ui/widgets/messenger.h"

namespace {

using namespace morivane;

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

class YesMessenger : public Messenger {
public:
    void tell(QWidget*, const QString& text, MessageIcon) override { say(text); }
    bool ask(QWidget*, const QString& text, MessageIcon, bool) override {
        say(text);
        return true;
    }
    Answer askOrCancel(QWidget*, const QString& text, MessageIcon, Answer) override {
        say(text);
        return Answer::Yes;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir(folder).exists()) return 2;
    YesMessenger answers;
    setMessenger(&answers);

    BookSession session;
    MainWindow window(session, folder);
    window.show();
    window.startUp();
    QApplication::setActiveWindow(&window);

    if (mode == QLatin1String("change")) {
        using namespace morivane::test;
        fill(window.dateEdit, QStringLiteral("2025/05/20"));
        window.debitAccountBox->setEditText(QString::fromUtf8("現金"));
        fill(window.debitAmountEdit, QStringLiteral("12,345"));
        window.creditAccountBox->setEditText(QString::fromUtf8("売上高"));
        fill(window.creditAmountEdit, QStringLiteral("12,345"));
        fill(window.descriptionEdit, QString::fromUtf8("停電の前"));
        window.addButton->click();
        say(QStringLiteral("entries %1").arg(session.book().journal.size()));
        return app.exec();
    }
    if (mode == QLatin1String("restore")) {
        say(QStringLiteral("unsaved %1").arg(session.hasUnsavedChanges()));
        overwriteSave(session, window.windows(), &window);
        window.recoveryCopy().waitIdle();
        say(QStringLiteral("unsaved %1").arg(session.hasUnsavedChanges()));
        return 0;
    }
    return 2;
}
