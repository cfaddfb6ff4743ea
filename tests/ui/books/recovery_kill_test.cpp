// The recovery copy for real: the program in its own process types an entry
// and is killed with SIGKILL; the next start restores the copy and saves it.
#include <csignal>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "book_windows.h"
#include "ui/books/auto_load.h"
#include "ui/books/recovery_copy.h"
#include "ui_fixture.h"

namespace morivane::test {
namespace {

// Kills the program while an entry is unsaved, then starts it again to see the entry restored from
// the recovery copy and saved. startChild launches both runs on one folder and tells them apart by
// the mode word, so only the files in that folder pass from the first run to the second. The book
// and the auto-load path are written before the first run, and the kill waits until a copy file
// exists. startChild returns without waiting for the process to come up, and the caller owns the
// QProcess.
QProcess* startChild(const QString& folder, const char* mode) {
    auto* child = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::SeparateChannels);
    child->start(QStringLiteral(MORIVANE_RECOVERY_CHILD), {folder, QString::fromLatin1(mode)});
    return child;
}

TEST(RecoveryAfterKill, TheEntryTypedBeforeTheKillIsInTheFileAfterRestoreAndSave) {
    QTemporaryDir dir;
    const QString book = QDir(dir.path()).filePath(QStringLiteral("帳簿.tmka"));
    ASSERT_FALSE(writeBookFile(smallBook(), book.toStdString()));
    ASSERT_TRUE(writeAutoLoadPath(dir.path().toStdString(), book.toStdString()));
    // The child's own copy, named after it.
    const auto copies = [&] {
        // Lists the folder afresh on each call, so it can be polled for the copy and asked again
        // at the end.
        return QDir(dir.path()).entryList({QStringLiteral("fukugen-*.tmka")}, QDir::Files);
    };

    // Destroying a QProcess kills its process, so a failed ASSERT leaves no child running.
    std::unique_ptr<QProcess> first(startChild(dir.path(), "change"));
    ASSERT_TRUE(first->waitForStarted(10000));
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    // Output may arrive in pieces, so it is gathered until the marker is whole or 20 seconds pass.
    while (!said.contains("entries 1") && clock.elapsed() < 20000) {
        first->waitForReadyRead(200);
        said += first->readAllStandardOutput();
    }
    ASSERT_TRUE(said.contains("entries 1")) << said.toStdString() << first->readAllStandardError().toStdString();
    // The copy follows the change a moment later (generous here: a loaded machine).
    clock.restart();
    while (copies().isEmpty() && clock.elapsed() < 15000) QThread::msleep(20);
    ASSERT_EQ(copies().size(), 1) << "after " << clock.elapsed() << " ms";
    // SIGKILL cannot be caught, so none of the program's closing steps can run and tidy the copy
    // away.
    ASSERT_EQ(::kill(static_cast<pid_t>(first->processId()), SIGKILL), 0);
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_EQ(first->exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(readBack(book).journal.empty()) << "the book itself was never saved";

    std::unique_ptr<QProcess> second(startChild(dir.path(), "restore"));
    ASSERT_TRUE(second->waitForFinished(20000));
    const QString output = QString::fromUtf8(second->readAllStandardOutput());
    EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
    // The whole output is compared: a question missing, repeated or out of order fails too.
    EXPECT_EQ(output, QString::fromUtf8("前回保存されなかった変更があります。復元しますか？\n"
                                        "unsaved 1\n"
                                        "上書き保存しますよろしいでしょうか？\n"
                                        "保存に成功しました。\n"
                                        "unsaved 0\n"));
    const Book saved = readBack(book);
    ASSERT_EQ(saved.journal.size(), 1u);
    EXPECT_EQ(saved.journal.at(0).description, "停電の前");
    EXPECT_EQ(saved.journal.at(0).debitAmount, "12,345");
    EXPECT_TRUE(copies().isEmpty()) << "saving removed the copy";
}

}  // namespace
}  // namespace morivane::test
