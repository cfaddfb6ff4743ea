// A save in place that was interrupted left the old book's copy in the
// working folder: offered at start and when that book is opened, restored as
// the book at its own path, and gone once that book is saved.
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "book_windows.h"
#include "model/interrupted_save.h"
#include "ui/books/book_file_commands.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

class InterruptedSaveTest : public MainWindowFixture {
protected:
    QString bookFile() const { return QDir(folder.path()).filePath(u8("帳簿.tmka")); }
    std::string work() const { return folder.path().toStdString(); }
    QString question() const {
        return u8("「") + bookFile() + u8("」の前回の上書き保存は途中で止まりました。保存する前の帳簿を開きますか？");
    }

    // The book on disk has one entry; the copy a killed save kept has the
    // smaller book before it.
    void SetUp() override {
        MainWindowFixture::SetUp();
        const std::string before = std::get<std::string>(bookFileBytes(smallBook()));
        Book after = smallBook();
        after.journal.insert(journalEntry("2025/05/20", "現金", "売上高", "1,000", "after", after.accounts));
        ASSERT_FALSE(writeBookFile(after, bookFile().toStdString(), work()));
        const pid_t child = fork();
        if (child == 0) {
            auto kept = KeptCopy::keep(work(), bookFile().toStdString(), before);
            _exit(std::holds_alternative<KeptCopy>(kept) ? 0 : 1);  // ended before its save did
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(interruptedSaves(work()).size(), 1u);
    }
};

TEST_F(InterruptedSaveTest, OfferedAtStartAndGoneOnceTheBookIsSavedThere) {
    messages.answer(true);
    window = std::make_unique<MainWindow>(session, folder.path());
    window->startUp();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, question());
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Question);
    EXPECT_TRUE(messages.shown()[0].yesIsDefault);
    messages.take();
    EXPECT_EQ(session.book().path, bookFile().toStdString());
    EXPECT_TRUE(session.book().journal.empty()) << "the book before the save";
    EXPECT_TRUE(session.hasUnsavedChanges());
    EXPECT_EQ(interruptedSaves(work()).size(), 1u) << "kept until saved";

    messages.answer(true);
    window->saveAction->trigger();
    messages.take();
    EXPECT_TRUE(readBack(bookFile()).journal.empty());
    EXPECT_TRUE(interruptedSaves(work()).empty());
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("uwagaki-*")}, QDir::Files).isEmpty());
    messages.answer(Answer::No);
    window->close();
    messages.take();
}

TEST_F(InterruptedSaveTest, OfferedWhenThatBookIsOpenedAndSetAsideOnNo) {
    openWindow(Book{});
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        messages.answer(yes);
        ASSERT_TRUE(openBookAt(session, window->windows(), bookFile().toStdString(), window.get()));
        const auto asked = messages.take();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], question());
        if (!yes) {
            EXPECT_EQ(session.book().journal.size(), 1u) << "the file as it is";
            EXPECT_TRUE(interruptedSaves(work()).empty()) << "never offered again";
            const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("uwagaki-mae-*")}, QDir::Files);
            EXPECT_EQ(aside.size(), 2) << "kept for the user";
            // Another interrupted save of the same book for the Yes.
            const pid_t child = fork();
            if (child == 0) {
                auto kept = KeptCopy::keep(work(), bookFile().toStdString(),
                                           std::get<std::string>(bookFileBytes(smallBook())));
                _exit(std::holds_alternative<KeptCopy>(kept) ? 0 : 1);
            }
            waitpid(child, nullptr, 0);
            session.replaceBook(Book{});
        } else {
            EXPECT_TRUE(session.book().journal.empty()) << "the copy, not the file";
            EXPECT_TRUE(session.hasUnsavedChanges());
        }
    }
    messages.answer(Answer::No);
    window->close();
    messages.take();
}

}  // namespace
}  // namespace morivane::test
