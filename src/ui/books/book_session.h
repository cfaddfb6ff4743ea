// The book of this run and the one place that changes it, so every window that
// shows a part of it hears about the change.
#pragma once

#include <QObject>

#include "model/book.h"

namespace morivane {

class JournalTableModel;

class BookSession : public QObject {
    Q_OBJECT
public:
    explicit BookSession(QObject* parent = nullptr);
    ~BookSession() override;

    const Book& book() const { return book_; }
    // The journal as the list views show it; changes to entries go through it.
    JournalTableModel* journalModel() const { return journalModel_; }

    // Replaces the whole book (opening a book, the new-book command).
    void replaceBook(Book book);
    void setInfo(BookInfo info);
    void setAccounts(AccountList accounts);
    void setPath(std::string path);

    // Journal changes; each returns the entry's position afterwards.
    std::size_t addEntry(JournalEntry entry);
    // nullopt when the entry no longer exists.
    std::optional<std::size_t> replaceEntry(RowId id, JournalEntry entry);
    bool removeEntry(RowId id);

signals:
    void bookReplaced();
    void infoChanged();
    void accountsChanged();
    void pathChanged();

private:
    Book book_;
    JournalTableModel* journalModel_;
};

}  // namespace morivane
