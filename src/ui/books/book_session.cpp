#include "ui/books/book_session.h"

#include "ui/journal/journal_table_model.h"

namespace morivane {

BookSession::BookSession(QObject* parent)
    : QObject(parent), journalModel_(new JournalTableModel(book_.journal, this)) {}

BookSession::~BookSession() = default;

void BookSession::replaceBook(Book book) {
    // The model keeps the address of book_.journal, so the book is moved into
    // place member by member rather than rebuilt.
    journalModel_->resetWith([&] {
        book_.info = std::move(book.info);
        book_.accounts = std::move(book.accounts);
        book_.journal = std::move(book.journal);
        book_.path = std::move(book.path);
    });
    emit bookReplaced();
    emit infoChanged();
    emit accountsChanged();
    emit pathChanged();
}

void BookSession::setInfo(BookInfo info) {
    book_.info = std::move(info);
    emit infoChanged();
}

void BookSession::setAccounts(AccountList accounts) {
    book_.accounts = std::move(accounts);
    emit accountsChanged();
}

void BookSession::setPath(std::string path) {
    book_.path = std::move(path);
    emit pathChanged();
}

std::size_t BookSession::addEntry(JournalEntry entry) { return journalModel_->add(std::move(entry)); }

std::optional<std::size_t> BookSession::replaceEntry(RowId id, JournalEntry entry) {
    return journalModel_->replace(id, std::move(entry));
}

bool BookSession::removeEntry(RowId id) { return journalModel_->remove(id); }

}  // namespace morivane
