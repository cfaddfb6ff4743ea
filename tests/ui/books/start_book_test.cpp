// A book named at start (the command line, a double-click on the desktop)
// opens in place of the auto-load book, with the auto-load's messages.
#include <QLabel>

#include "model/book_file.h"
#include "ui/books/auto_load.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Checks which book startUp opens when a path is named, when the named file is missing and when
// none is named. One test saves two books, records one as the auto-load book and runs the cases in
// turn, comparing messages and the session's path. A missing file gives a message and no book, not
// the auto-load book.
class StartBookTest : public MainWindowFixture {};

TEST_F(StartBookTest, NamedBookReplacesTheAutoLoadBook) {
    Book autoLoaded = smallBook();
    // The company name differs from the small book's, so the label can tell which was opened.
    autoLoaded.info.companyName = "自動読込商事";
    const std::string autoPath = QDir(folder.path()).filePath(QStringLiteral("前回.tmka")).toStdString();
    const std::string namedPath = QDir(folder.path()).filePath(QStringLiteral("指定.tmka")).toStdString();
    ASSERT_FALSE(writeBookFile(autoLoaded, autoPath));
    ASSERT_FALSE(writeBookFile(smallBook(), namedPath));
    ASSERT_TRUE(writeAutoLoadPath(folder.path().toStdString(), autoPath));

    struct Case {
        const char* name;
        std::string path;
        std::string expectedPath;
        std::vector<QString> messages;
    };
    const Case cases[] = {
        {"a book", namedPath, namedPath, {}},
        {"a missing book", QDir(folder.path()).filePath(QStringLiteral("無い.tmka")).toStdString(), "",
         {u8("ファイルが存在しません。ファイル名を確認してください。")}},
        {"no book named", "", autoPath, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from an empty book keeps the first case's path from lingering into the
        // missing-book case.
        openWindow(Book{});
        window->startUp(c.path);
        EXPECT_EQ(messages.take(), c.messages);
        EXPECT_EQ(session.book().path, c.expectedPath);
        if (c.expectedPath == namedPath) {
            EXPECT_EQ(window->companyNameLabel->text(), u8("テスト商事"));
        }
    }
}

}  // namespace
}  // namespace morivane::test
