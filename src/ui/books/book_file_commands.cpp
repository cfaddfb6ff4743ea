// Opening, saving and overwrite-saving the book, with the user's questions.
#include "ui/books/book_file_commands.h"

#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <variant>

#include "model/book_file.h"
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

// Writes the book; on failure the earlier file stays as it was.
bool writeBook(const BookSession& session, const std::string& path, QWidget* parent) {
    const auto error = writeBookFile(session.book(), path);
    if (!error) return true;
    QString text = QStringLiteral("保存に失敗しました。");
    // A text the file cannot hold is the user's to mend, so it is named.
    if (error->kind == BookFileError::Kind::Unencodable) {
        for (const std::string& said : {error->message, error->detail}) {
            const QString line = QString::fromStdString(said);
            if (!line.isEmpty() && line != text) text += QLatin1Char('\n') + line;
        }
    }
    messenger().tell(parent, text, MessageIcon::Error);
    return false;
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

bool saveBookAs(BookSession& session, const std::string& path, QWidget* parent) {
    if (refuseTooManyAccounts(session, parent)) return false;
    if (!writeBook(session, path, parent)) return false;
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
    if (!writeBook(session, session.book().path, parent)) return;
    tellSaved(parent);
    session.markSaved();
}

bool saveQuietly(BookSession& session, QWidget* parent) {
    if (refuseTooManyAccounts(session, parent)) return false;
    if (!writeBook(session, session.book().path, parent)) return false;
    session.markSaved();
    return true;
}

SaveFirst askToSaveFirst(BookSession& session, WindowRegistry& windows, const QString& question, QWidget* parent,
                         QWidget* dialogParent, std::function<void()> afterSave) {
    if (!session.hasUnsavedChanges()) return SaveFirst::NotAsked;
    switch (messenger().askOrCancel(parent, question, MessageIcon::Question)) {
    case Answer::Cancel: return SaveFirst::Stop;
    case Answer::No: return SaveFirst::Go;
    case Answer::Yes: break;
    }
    if (!session.book().path.empty()) return saveQuietly(session, parent) ? SaveFirst::Go : SaveFirst::Stop;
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
