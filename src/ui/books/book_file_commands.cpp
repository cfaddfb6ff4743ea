// Opening, saving and overwrite-saving the book, with the user's questions.
#include "ui/books/book_file_commands.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <optional>
#include <variant>

#include "model/book_file.h"
#include "model/interrupted_save.h"
#include "ui/accounts/account_editor.h"
#include "ui/books/basic_info_dialog.h"
#include "ui/books/book_file_dialog.h"
#include "ui/books/book_session.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

bool refuseTooManyAccounts(const BookSession& session, QWidget* parent) {
    if (session.book().accounts.size() <= kMaxSavedAccounts) return false;
    messenger().tell(parent, QStringLiteral("勘定科目数が多いので削除してから保存してください。"),
                     MessageIcon::None);
    return true;
}

// Writes the book; on failure the earlier file stays as it was. A copy of
// the old book kept for a save in place goes to the working folder.
bool writeBook(const BookSession& session, const WindowRegistry& windows, const std::string& path, QWidget* parent) {
    const auto error = writeBookFile(session.book(), path, windows.workingFolder().toStdString());
    if (!error) return true;
    QString text = QStringLiteral("保存に失敗しました。");
    // A text the file cannot hold is the user's to mend, so it is named; a
    // failed write says what the system reported ("（No space left on device）").
    if (error->kind == BookFileError::Kind::Unencodable || error->kind == BookFileError::Kind::WriteFailed) {
        for (const std::string& said : {error->message, error->detail}) {
            const QString line = QString::fromStdString(said);
            if (!line.isEmpty() && line != text) text += QLatin1Char('\n') + line;
        }
    }
    messenger().tell(parent, text, MessageIcon::Error);
    return false;
}

std::string canonical(const std::string& path) {
    std::error_code ec;
    const auto c = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : c.string();
}

QString interruptedSaveQuestion(const InterruptedSave& save) {
    return QStringLiteral("「%1」の前回の上書き保存は途中で止まりました。保存する前の帳簿を開きますか？")
        .arg(QString::fromStdString(save.bookPath));
}

void setAside(const InterruptedSave& save) {
    setInterruptedSaveAside(save, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString());
}

// The copy as the book at its path, not saved yet; the copy goes once that
// book is saved there, and stays (offered again) if it never is.
bool restoreInterruptedSave(BookSession& session, WindowRegistry& windows, const InterruptedSave& save,
                            QWidget* parent) {
    auto read = readInterruptedSave(save);
    if (!std::holds_alternative<Book>(read)) {
        messenger().tell(parent, QStringLiteral("ファイルを開けませんでした。"), MessageIcon::Error);
        return false;
    }
    windows.close<AccountEditor>();
    windows.close<BasicInfoDialog>();
    session.replaceBook(std::move(std::get<Book>(read)));
    session.markUnsaved();
    auto* waiting = new QObject(&session);
    QObject::connect(&session, &BookSession::saved, waiting, [&session, save, waiting] {
        if (canonical(session.book().path) != save.bookPath) return;
        removeInterruptedSave(save);
        waiting->deleteLater();
    });
    QObject::connect(&session, &BookSession::bookReplaced, waiting, &QObject::deleteLater);
    return true;
}

// At open: the copy an interrupted save of this very book left, if the user takes it.
std::optional<bool> offerCopyOf(BookSession& session, WindowRegistry& windows, const std::string& path,
                                QWidget* parent) {
    const std::string book = canonical(path);
    for (const InterruptedSave& save : interruptedSaves(windows.workingFolder().toStdString())) {
        if (save.bookPath != book) continue;
        if (messenger().ask(parent, interruptedSaveQuestion(save), MessageIcon::Question, true))
            return restoreInterruptedSave(session, windows, save, parent);
        setAside(save);
    }
    return std::nullopt;
}

QString truncatedBookQuestion(const TruncatedBook& t) {
    return QStringLiteral("帳簿ファイルが途中で切れています。\n"
                          "勘定科目は %1 件中 %2 件、仕訳は %3 件中 %4 件が残っています。\n"
                          "残っている分だけを開きますか？（開いた帳簿は、元のファイルに上書き保存されないよう、"
                          "ファイル名の無い帳簿になります）")
        .arg(t.countedAccounts)
        .arg(t.book.accounts.size())
        .arg(t.countedEntries)
        .arg(t.book.journal.size());
}

void tellSaved(QWidget* parent) {
    messenger().tell(parent, QStringLiteral("保存に成功しました。"), MessageIcon::Information);
}

}  // namespace

namespace {

// Opens without asking about the book in memory.
bool loadBookAt(BookSession& session, WindowRegistry& windows, const std::string& path, QWidget* parent) {
    if (const auto restored = offerCopyOf(session, windows, path, parent)) return *restored;
    if (!QFileInfo(QString::fromStdString(path)).isFile()) {
        messenger().tell(parent, QStringLiteral("ファイルが存在しません。ファイル名を確認してください。"),
                         MessageIcon::Error);
        return false;
    }
    auto read = readBookFile(path);
    bool cutShort = false;
    if (auto* error = std::get_if<BookFileError>(&read); error && error->kind == BookFileError::Kind::Unreadable) {
        if (auto truncated = readTruncatedBookFile(path)) {
            if (!messenger().ask(parent, truncatedBookQuestion(*truncated), MessageIcon::Question, false)) return false;
            read = std::move(truncated->book);
            cutShort = true;
        }
    }
    if (auto* error = std::get_if<BookFileError>(&read)) {
        const bool gone = error->kind == BookFileError::Kind::NotFound;
        messenger().tell(parent,
                         gone ? QStringLiteral("ファイルが存在しません。ファイル名を確認してください。")
                              : QStringLiteral("ファイルを開けませんでした。"),
                         MessageIcon::Error);
        return false;
    }
    Book book = std::move(std::get<Book>(read));
    // What is left of a damaged file must not overwrite it by overwrite-save.
    book.path = cutShort ? std::string() : path;
    // Windows still editing copies of the discarded book would write them
    // into this one when closed.
    windows.close<AccountEditor>();
    windows.close<BasicInfoDialog>();
    session.replaceBook(std::move(book));
    // What was rescued is whole nowhere on disk: quitting asks to save it.
    if (cutShort) session.markUnsaved();
    return true;
}

}  // namespace

bool openBookAt(BookSession& session, WindowRegistry& windows, const std::string& path, QWidget* parent) {
    // The book file dialog closes once this returns: a save dialog asked for
    // here belongs to the main window behind it.
    QWidget* owner = qobject_cast<BookFileDialog*>(parent) && parent->parentWidget() ? parent->parentWidget() : parent;
    switch (askToSaveFirst(session, windows, QStringLiteral("帳簿に保存されていない変更があります。保存してから開きますか？"),
                           parent, owner, [&session, &windows, path, owner] { loadBookAt(session, windows, path, owner); })) {
    case SaveFirst::Stop: return false;
    case SaveFirst::Go: break;
    case SaveFirst::NotAsked:
        if (session.book().inUse() &&
            !messenger().ask(parent, QStringLiteral("編集中のファイルの内容が破棄されますがよろしいでしょうか？"),
                             MessageIcon::Question, false))
            return false;
        break;
    }
    return loadBookAt(session, windows, path, parent);
}

bool offerInterruptedSave(BookSession& session, WindowRegistry& windows, QWidget* parent) {
    for (const InterruptedSave& save : interruptedSaves(windows.workingFolder().toStdString())) {
        if (messenger().ask(parent, interruptedSaveQuestion(save), MessageIcon::Question, true) &&
            restoreInterruptedSave(session, windows, save, parent))
            return true;
        setAside(save);
    }
    return false;
}

bool saveBookAs(BookSession& session, WindowRegistry& windows, const std::string& path, QWidget* parent) {
    if (refuseTooManyAccounts(session, parent)) return false;
    if (!writeBook(session, windows, path, parent)) return false;
    session.setPath(path);
    tellSaved(parent);
    session.markSaved();
    return true;
}

void overwriteSave(BookSession& session, WindowRegistry& windows, QWidget* parent) {
    if (session.book().path.empty()) {
        showBookFileDialog(windows, session, BookFileDialogMode::SaveFromOverwriteSave, parent);
        return;
    }
    if (!messenger().ask(parent, QStringLiteral("上書き保存しますよろしいでしょうか？"), MessageIcon::Question,
                         true))
        return;
    if (refuseTooManyAccounts(session, parent)) return;
    if (!writeBook(session, windows, session.book().path, parent)) return;
    tellSaved(parent);
    session.markSaved();
}

bool saveQuietly(BookSession& session, WindowRegistry& windows, QWidget* parent) {
    if (refuseTooManyAccounts(session, parent)) return false;
    if (!writeBook(session, windows, session.book().path, parent)) return false;
    session.markSaved();
    return true;
}

SaveFirst askToSaveFirst(BookSession& session, WindowRegistry& windows, const QString& question, QWidget* parent,
                         QWidget* dialogParent, std::function<void()> afterSave) {
    if (!session.hasUnsavedChanges()) return SaveFirst::NotAsked;
    switch (messenger().askOrCancel(parent, question, MessageIcon::Question, Answer::Yes)) {
    case Answer::Cancel: return SaveFirst::Stop;
    case Answer::No: return SaveFirst::Go;
    case Answer::Yes: break;
    }
    if (!session.book().path.empty()) return saveQuietly(session, windows, parent) ? SaveFirst::Go : SaveFirst::Stop;
    // No file yet: the user names one, and what was asked for goes on once it
    // is saved. Shown after the caller's own window has closed.
    QPointer<QWidget> owner(dialogParent);
    QTimer::singleShot(0, &session, [&session, &windows, owner, afterSave = std::move(afterSave)] {
        BookFileDialog* dialog = showBookFileDialog(windows, session, BookFileDialogMode::Save, owner);
        QObject::connect(&session, &BookSession::saved, dialog, afterSave, Qt::SingleShotConnection);
    });
    return SaveFirst::Stop;
}

}  // namespace morivane
