// The recovery copy in the working folder: kept while there are unsaved
// changes, removed by a save or a quit that gives them up, offered at start.
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

#include <set>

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
    // This run's copy and its path file; empty until its first copy.
    QString copyFile() const { return ownFile(&RecoveryCopyFiles::bookFile); }
    QString pathFile() const { return ownFile(&RecoveryCopyFiles::pathFile); }
    QString ownFile(std::string RecoveryCopyFiles::*name) const {
        const std::string file = window->recoveryCopy().files().*name;
        return file.empty() ? QString() : here(QString::fromStdString(file));
    }
    // What a "No" set aside: fukugen-<pid>-<date>-<time>.tmka and .dat.
    QStringList setAside() const {
        return QDir(folder.path())
            .entryList({QStringLiteral("fukugen-*")}, QDir::Files, QDir::Name)
            .filter(QRegularExpression(QStringLiteral("^fukugen-\\d+-\\d{8}-\\d{6}\\.(dat|tmka)$")));
    }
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
        while ((copyFile().isEmpty() || !QFile::exists(copyFile())) && clock.elapsed() < 15000) {
            QTest::qWait(50);
            window->recoveryCopy().waitIdle();
        }
        return !copyFile().isEmpty() && QFile::exists(copyFile());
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

    const QString copyAt = copyFile(), pathAt = pathFile();
    messages.answer(true);
    window->saveAction->trigger();
    window->recoveryCopy().waitIdle();
    EXPECT_FALSE(QFile::exists(copyAt));
    EXPECT_FALSE(QFile::exists(pathAt));
}

TEST_F(RecoveryCopyTest, QuittingWithoutSavingRemovesItAndCancelKeepsIt) {
    start();
    addEntry("given up");
    ASSERT_TRUE(waitForCopy());
    const QString copyAt = copyFile(), pathAt = pathFile();
    messages.answer(Answer::Cancel);
    window->close();
    window->recoveryCopy().waitIdle();
    EXPECT_TRUE(QFile::exists(copyAt));
    messages.answer(Answer::No);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(QFile::exists(copyAt));
    EXPECT_FALSE(QFile::exists(pathAt));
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
        const QStringList aside = setAside();
        if (c.yes) {
            ASSERT_FALSE(copyFile().isEmpty()) << "the copy restored is this run's own";
            EXPECT_TRUE(QFile::exists(copyFile())) << "kept until saved";
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_TRUE(RecoveryCopy::orphansIn(folder.path()).empty()) << "not offered twice";
            const QString copyAt = copyFile();
            messages.answer(true);
            window->saveAction->trigger();
            window->recoveryCopy().waitIdle();
            EXPECT_EQ(readBack(bookFile()).journal.size(), 1u);
            EXPECT_FALSE(QFile::exists(copyAt));
        } else {
            EXPECT_TRUE(RecoveryCopy::orphansIn(folder.path()).empty());
            ASSERT_EQ(aside.size(), 2) << aside.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(aside[0].endsWith(QStringLiteral(".dat")));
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

// A copy that cannot be written is said in the status bar, until one is
// written again: a crash in between would lose the work.
TEST_F(RecoveryCopyTest, ACopyThatCannotBeWrittenIsShownUntilOneIs) {
    // A file where the working folder should be: no copy can go there, whoever runs the test.
    const QString work = here(QStringLiteral("work"));
    { QFile f(work); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    session.replaceBook(Book{});
    window = std::make_unique<MainWindow>(session, work);
    window->show();
    window->startUp(bookFile().toStdString());
    addEntry("unkept");
    QElapsedTimer clock;
    clock.start();
    while (window->statusBar()->currentMessage().isEmpty() && clock.elapsed() < 15000) {
        QTest::qWait(50);
        window->recoveryCopy().waitIdle();
    }
    const QString said = window->statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith(u8("復元用のコピーを書けません："))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Not a directory"))) << said.toStdString();
    EXPECT_TRUE(messages.take().empty()) << "said, not asked";

    ASSERT_TRUE(QFile::remove(work));
    ASSERT_TRUE(QDir().mkdir(work));
    addEntry("kept");
    clock.restart();
    while (!window->statusBar()->currentMessage().isEmpty() && clock.elapsed() < 15000) {
        QTest::qWait(50);
        window->recoveryCopy().waitIdle();
    }
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    const std::string copy = window->recoveryCopy().files().copyPath();
    EXPECT_TRUE(copy.starts_with(work.toStdString() + "/fukugen-")) << copy;
    EXPECT_EQ(readBack(QString::fromStdString(copy)).journal.size(), 2u);
    messages.answer(Answer::No);
    window->close();
    messages.take();
}

// Each copy whose run ended is offered in turn; a copy a running window
// holds is never offered.
TEST_F(RecoveryCopyTest, EveryEndedRunsCopyIsOfferedButNoneStillHeld) {
    // Two runs in one folder at once, each with its own copy, then both gone as in a crash.
    {
        start();
        BookSession other;
        auto second = std::make_unique<MainWindow>(other, folder.path());
        second->startUp(bookFile().toStdString());
        EXPECT_TRUE(messages.take().empty()) << "nothing to offer while the other runs";
        addEntry("first");
        other.addEntry(journalEntry("2025/05/21", "現金", "売上高", "2,000", "second", other.book().accounts));
        ASSERT_TRUE(waitForCopy());
        QElapsedTimer clock;
        clock.start();
        while (second->recoveryCopy().files().bookFile.empty() && clock.elapsed() < 15000) QTest::qWait(50);
        second->recoveryCopy().waitIdle();
        second.release()->deleteLater();
        window.release()->deleteLater();
        settle();
    }
    ASSERT_EQ(RecoveryCopy::orphansIn(folder.path()).size(), 2u);

    // No to the first sets it aside; Yes to the second restores it.
    messages.answer(false);
    messages.answer(true);
    start();
    const auto asked = messages.take();
    ASSERT_EQ(asked.size(), 2u);
    for (const QString& q : asked) EXPECT_EQ(q, u8(kOffer));
    EXPECT_EQ(session.hasUnsavedChanges(), true);
    ASSERT_EQ(session.book().journal.size(), 1u);
    const QStringList aside = setAside();
    ASSERT_EQ(aside.size(), 2);
    // One restored, the other kept aside: both runs' work is there.
    const std::string restored = session.book().journal.at(0).description;
    const Book kept = readBack(here(aside[1]));
    ASSERT_EQ(kept.journal.size(), 1u);
    EXPECT_EQ(std::set<std::string>({restored, kept.journal.at(0).description}),
              (std::set<std::string>{"first", "second"}));
    EXPECT_TRUE(RecoveryCopy::orphansIn(folder.path()).empty());

    // This window's copy, restored and written again, is held while it runs.
    addEntry("more");
    ASSERT_TRUE(waitForCopy());
    BookSession other;
    MainWindow second(other, folder.path());
    second.startUp();
    EXPECT_TRUE(messages.take().empty()) << "the first window still runs";
    EXPECT_EQ(other.book().journal.size(), 0u);
    messages.answer(Answer::No);
    window->close();
    messages.take();
}

}  // namespace
}  // namespace morivane::test
