// The recovery copy in the working folder: kept while there are unsaved
// changes, removed by a save or a quit that gives them up, offered at start.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "book_windows.h"
#include "ui/books/auto_load.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/recovery_copy.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

const char* const kOffer = "前回保存されなかった変更があります。復元しますか？";

class RecoveryCopyTest : public MainWindowFixture {
protected:
    QString here(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString copyFile() const { return here(QString::fromLatin1(kRecoveryBookName)); }
    QString pathFile() const { return here(QString::fromLatin1(kRecoveryPathName)); }
    QString bookFile() const { return here(u8("帳簿.tmka")); }

    // A start of the program in the folder over the saved small book.
    void start() {
        session.replaceBook(Book{});
        window = std::make_unique<MainWindow>(session, folder.path());
        window->show();
        window->startUp(bookFile().toStdString());
    }
    void addEntry(const char* description) {
        session.addEntry(journalEntry("2025/05/20", "現金", "売上高", "1,000", description, session.book().accounts));
    }
    // The copy is taken a moment after the change and written on its own thread.
    bool waitForCopy() {
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(copyFile()) && clock.elapsed() < 15000) {
            QTest::qWait(50);
            window->recoveryCopy().waitIdle();
        }
        return QFile::exists(copyFile());
    }
    void SetUp() override {
        MainWindowFixture::SetUp();
        Book book = smallBook();
        ASSERT_FALSE(writeBookFile(book, bookFile().toStdString()));
    }
    // A copy as a crashed run leaves it: this book with one entry.
    void leaveCopy(const char* description) {
        start();
        addEntry(description);
        ASSERT_TRUE(waitForCopy());
        // The window goes without its closing steps, as in a crash.
        window->recoveryCopy().waitIdle();
        window.release()->deleteLater();
        settle();
    }
};

TEST_F(RecoveryCopyTest, KeptWhileUnsavedAndRemovedBySaving) {
    start();
    EXPECT_TRUE(messages.take().empty());
    QTest::qWait(RecoveryCopy::kDelayMs + 200);
    EXPECT_FALSE(QFile::exists(copyFile())) << "nothing unsaved, no copy";

    addEntry("kept");
    ASSERT_TRUE(waitForCopy());
    const Book copy = readBack(copyFile());
    ASSERT_EQ(copy.journal.size(), 1u);
    EXPECT_EQ(copy.journal.at(0).description, "kept");
    EXPECT_EQ(copy.info.companyName, "テスト商事");
    EXPECT_EQ(readQuotedPathFile(pathFile()), bookFile().toStdString());

    messages.answer(true);
    window->saveAction->trigger();
    window->recoveryCopy().waitIdle();
    EXPECT_FALSE(QFile::exists(copyFile()));
    EXPECT_FALSE(QFile::exists(pathFile()));
}

TEST_F(RecoveryCopyTest, QuittingWithoutSavingRemovesItAndCancelKeepsIt) {
    start();
    addEntry("given up");
    ASSERT_TRUE(waitForCopy());
    messages.answer(Answer::Cancel);
    window->close();
    window->recoveryCopy().waitIdle();
    EXPECT_TRUE(QFile::exists(copyFile()));
    messages.answer(Answer::No);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(copyFile()));
    EXPECT_FALSE(QFile::exists(pathFile()));
    messages.take();
}

TEST_F(RecoveryCopyTest, AtStartTheCopyIsOfferedFirst) {
    struct Case {
        const char* name;
        bool yes;
    };
    for (const Case c : {Case{"no sets it aside", false}, Case{"yes restores it", true}}) {
        SCOPED_TRACE(c.name);
        leaveCopy("restored");
        messages.answer(c.yes);
        start();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, u8(kOffer));
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
        EXPECT_TRUE(messages.shown()[0].yesIsDefault);
        messages.take();
        EXPECT_EQ(session.book().path, bookFile().toStdString());
        EXPECT_EQ(session.book().journal.size(), c.yes ? 1u : 0u);
        EXPECT_EQ(session.hasUnsavedChanges(), c.yes);
        EXPECT_EQ(window->isWindowModified(), c.yes);
        const QStringList aside =
            QDir(folder.path()).entryList({QStringLiteral("fukugen-*")}, QDir::Files, QDir::Name);
        if (c.yes) {
            EXPECT_TRUE(QFile::exists(copyFile())) << "kept until saved";
            EXPECT_TRUE(aside.isEmpty());
            messages.answer(true);
            window->saveAction->trigger();
            window->recoveryCopy().waitIdle();
            EXPECT_EQ(readBack(bookFile()).journal.size(), 1u);
            EXPECT_FALSE(QFile::exists(copyFile()));
        } else {
            EXPECT_FALSE(QFile::exists(copyFile()));
            ASSERT_EQ(aside.size(), 2) << aside.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(aside[0].contains(QRegularExpression(QStringLiteral("^fukugen-\\d{8}-\\d{6}\\.dat$"))));
            EXPECT_EQ(readBack(here(aside[1])).journal.size(), 1u) << "nothing destroyed";
            for (const QString& f : aside) QFile::remove(here(f));
        }
        messages.take();
        window.reset();
    }
}

// A log-out cannot wait for an answer: the changes stay as the copy.
TEST_F(RecoveryCopyTest, ASessionEndKeepsUnsavedChangesAsTheCopyWithoutAQuestion) {
    start();
    EXPECT_FALSE(window->keepChangesForSessionEnd()) << "nothing unsaved: the usual question's turn";
    addEntry("at log-out");
    EXPECT_TRUE(window->keepChangesForSessionEnd());
    EXPECT_TRUE(messages.take().empty());
    EXPECT_EQ(readBack(copyFile()).journal.size(), 1u) << "written before it returned";
    EXPECT_EQ(readAutoLoadPath(folder.path().toStdString()), bookFile().toStdString());
    window->close();
    EXPECT_TRUE(messages.take().empty()) << "and the window closes without asking";
    EXPECT_TRUE(QFile::exists(copyFile()));
}

}  // namespace
}  // namespace morivane::test
