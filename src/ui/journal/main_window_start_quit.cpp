// The main window's start and end: today's dates, the recovery copy or the
// last book at start, and the quit with its questions and the auto-load file.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QSessionManager>

#include <variant>

#include "model/date.h"
#include "ui/books/auto_load.h"
#include "ui/books/book_file_commands.h"
#include "ui/books/book_session.h"
#include "ui/books/recovery_copy.h"
#include "ui/journal/main_window.h"
#include "ui/widgets/messenger.h"

namespace morivane {

void MainWindow::startUp(const std::string& bookPath) {
    const QString today = QString::fromStdString(todayText());
    dateEdit->setText(today);
    balanceDateEdit->setText(today);
    if (!offerRecovery() && !offerInterruptedSave(session_, windows_, this)) {
        const std::string path =
            bookPath.empty() ? readAutoLoadPath(windows_.workingFolder().toStdString()) : bookPath;
        if (!path.empty()) openBookAt(session_, windows_, path, this);
    }
    recovery_->start();
}

bool MainWindow::offerRecovery() {
    // Every copy whose run ended, oldest first, until one is restored; the
    // rest wait for the next start (this window holds one book).
    for (const RecoveryCopyFiles& copy : RecoveryCopy::orphansIn(windows_.workingFolder())) {
        if (messenger().ask(this, QString::fromUtf8("前回保存されなかった変更があります。復元しますか？"), MessageIcon::Question, true)) {
            auto read = RecoveryCopy::readFrom(copy);
            if (Book* book = std::get_if<Book>(&read); book && recovery_->adopt(copy)) {
                session_.replaceBook(std::move(*book));
                session_.markUnsaved();
                return true;
            }
            messenger().tell(this, QString::fromUtf8("ファイルを開けませんでした。"), MessageIcon::Error);
        }
        // Kept under another name: nothing is lost without the user saving it.
        RecoveryCopy::setAside(copy, QDateTime::currentDateTime());
    }
    return false;
}

bool MainWindow::confirmQuit() {
    const auto quitAfterSave = [this] {
        finishQuit();
        close();
    };
    switch (askToSaveFirst(session_, windows_, QString::fromUtf8("帳簿に保存されていない変更があります。保存してから終了しますか？"), this, this,
                           quitAfterSave)) {
    case SaveFirst::Stop: return false;
    case SaveFirst::Go: break;
    case SaveFirst::NotAsked:
        if (!messenger().ask(this, QString::fromUtf8("終了してよろしいでしょうか"), MessageIcon::Question, true)) return false;
        break;
    }
    finishQuit();
    return true;
}

void MainWindow::finishQuit() {
    writeAutoLoadPath(windows_.workingFolder().toStdString(), session_.book().path);
    // Saved, or given up on purpose: either way no copy is left behind.
    recovery_->discard();
    quitConfirmed_ = true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!quitConfirmed_ && !confirmQuit()) {
        event->ignore();
        return;
    }
    event->accept();
    // The program ends at once: no other window runs its own closing steps.
    QCoreApplication::exit(0);
}

bool MainWindow::keepChangesForSessionEnd() {
    if (!session_.hasUnsavedChanges()) return false;
    // No time for a question: the work stays as the recovery copy, offered at the next start.
    recovery_->keepNow();
    writeAutoLoadPath(windows_.workingFolder().toStdString(), session_.book().path);
    quitConfirmed_ = true;
    QCoreApplication::exit(0);
    return true;
}

void MainWindow::commitSession(QSessionManager& manager) {
    if (quitConfirmed_ || keepChangesForSessionEnd()) return;
    if (!manager.allowsInteraction()) return;
    const bool yes = confirmQuit();
    manager.release();
    if (!yes) {
        manager.cancel();
        return;
    }
    quitConfirmed_ = true;
    QCoreApplication::exit(0);
}

}  // namespace morivane
