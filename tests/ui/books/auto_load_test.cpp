// The auto-load file, and the last book reopening at the next start.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "book_windows.h"
#include "ui/accounts/account_selector.h"
#include "ui/books/auto_load.h"
#include "ui/books/book_file_commands.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Checks how the path of the last book is kept in jidouload.dat and how a main window picks it up
// when it starts. The file tests compare exact bytes and parsed paths in a temporary folder. The
// start tests play whole runs: start builds a session and window for a folder and calls startUp, a
// book is saved, quit closes the window, and a later run shows what was remembered. quit also
// takes its own question off the record, so the messages of the next start can be checked alone.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(AutoLoadFileTest, TheLineBetweenItsFirstAndLastCharactersIsThePath) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("jidouload.dat"));
    EXPECT_EQ(readAutoLoadPath(folder), "") << "no file";
    // The outer characters are dropped whatever they are, so x帳簿y gives 帳簿. A line holding a
    // single quote gives an empty path, and the line may end in CRLF, LF or at the end of the
    // file.
    const std::pair<QByteArray, std::string> cases[] = {
        {"\"/home/user/2025.tmka\"\r\n", "/home/user/2025.tmka"},
        {"\"/home/user/帳簿/2025.tmka\"\r\n", "/home/user/帳簿/2025.tmka"},
        {"\"/a.tmka\"", "/a.tmka"},
        {"\"/a.tmka\"\nsecond line\n", "/a.tmka"},
        {"\"\"\r\n", ""},
        {"\"\r\n", ""},
        {"", ""},
        {"x帳簿y\r\n", "帳簿"},
    };
    for (const auto& [bytes, path] : cases) {
        // WriteOnly truncates the file, so no bytes of a longer earlier case remain.
        writeFile(file, bytes);
        EXPECT_EQ(readAutoLoadPath(folder), path) << bytes.toStdString();
    }
}

TEST(AutoLoadFileTest, WritesThePathInQuotesWithCrLfReplacingTheFile) {
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("jidouload.dat"));
    ASSERT_TRUE(writeAutoLoadPath(dir.path().toStdString(), "/home/user/帳簿/2025.tmka"));
    EXPECT_EQ(fileBytes(file), QByteArray("\"/home/user/帳簿/2025.tmka\"\r\n"));
    // The shorter second write shows that the old content is replaced: only the two quotes and the
    // line end are left.
    ASSERT_TRUE(writeAutoLoadPath(dir.path().toStdString(), ""));
    EXPECT_EQ(fileBytes(file), QByteArray("\"\"\r\n"));
    // A missing folder is not created; the write reports failure.
    EXPECT_FALSE(writeAutoLoadPath(QDir(dir.path()).filePath(QStringLiteral("no/such")).toStdString(), "/a"));
}

// Each start is a main window of its own over a book of its own, in the
// current folder of that start.
class AutoLoadStartsTest : public ::testing::Test {
protected:
    // The window works on the session, so it is declared after it and destroyed first. start keeps
    // the pair on the heap, which leaves the session's address unchanged when the run is returned.
    struct Run {
        BookSession session;
        std::unique_ptr<MainWindow> window;
    };
    // A start in the working folder; the process stands elsewhere.
    std::unique_ptr<Run> start(const QString& where) {
        auto run = std::make_unique<Run>();
        run->window = std::make_unique<MainWindow>(run->session, where);
        run->window->show();
        run->window->startUp();
        return run;
    }
    void quit(Run& run) {
        messages.answer(true);
        run.window->close();
        EXPECT_EQ(messages.take(), std::vector<QString>{QString::fromUtf8("終了してよろしいでしょうか")});
    }
    // The process stands in a third folder, so a start that used the current directory instead of
    // the folder it was given would fail these tests.
    void SetUp() override {
        previous = QDir::currentPath();
        QDir::setCurrent(standing.path());
    }
    // The current directory is shared by the whole process, and it has to leave the temporary
    // folder before that is removed.
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir here, elsewhere, standing;
    QString previous;
    ScriptedMessenger messages;
};

TEST_F(AutoLoadStartsTest, TheLastBookReopensInTheSameFolderOnly) {
    const std::string path = QDir(here.path()).filePath(QStringLiteral("帳簿.tmka")).toStdString();
    {
        auto first = start(here.path());
        first->session.replaceBook(smallBook());
        ASSERT_TRUE(saveBookAs(first->session, first->window->windows(), path, first->window.get()));
        messages.take();
        quit(*first);
    }
    {
        // The first run is destroyed by now, so the book can only have come from disk.
        auto second = start(here.path());
        EXPECT_TRUE(messages.take().empty());
        EXPECT_EQ(second->session.book().path, path);
        EXPECT_EQ(second->session.book().info.companyName, "テスト商事");
        EXPECT_EQ(second->window->creditAccountBox->count(), 6);
        EXPECT_EQ(second->window->bookPathLabel->text(), QString::fromStdString(path));
        quit(*second);
    }
    {
        auto third = start(elsewhere.path());
        EXPECT_TRUE(messages.take().empty());
        // No path was stored in this folder, so the start is empty and silent, unlike one whose
        // stored path leads to no file.
        EXPECT_FALSE(third->session.book().inUse());
        EXPECT_TRUE(third->session.book().path.empty());
    }
}

TEST_F(AutoLoadStartsTest, ABookDeletedSinceIsReportedAndTheStartGoesOnEmpty) {
    const QString path = QDir(here.path()).filePath(QStringLiteral("gone.tmka"));
    {
        auto first = start(here.path());
        first->session.replaceBook(smallBook());
        ASSERT_TRUE(saveBookAs(first->session, first->window->windows(), path.toStdString(), first->window.get()));
        messages.take();
        quit(*first);
    }
    // The stored path stays behind and now names a file that is gone.
    ASSERT_TRUE(QFile::remove(path));
    auto second = start(here.path());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8("ファイルが存在しません。ファイル名を確認してください。"));
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_FALSE(second->session.book().inUse());
    // The failed path must not stay in the book as if it had been opened.
    EXPECT_TRUE(second->session.book().path.empty());
    EXPECT_TRUE(second->window->isVisible());
}

}  // namespace
}  // namespace morivane::test
