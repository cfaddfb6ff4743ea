// The book of this run and the one place that changes it, so every window that
// shows a part of it hears about the change, every change is a step that can
// be undone, and the session knows whether the book differs from its file.
#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "model/book.h"

class QUndoStack;

namespace morivane {

class JournalTableModel;
struct BookSteps;

class BookSession : public QObject {
    Q_OBJECT
public:
    explicit BookSession(QObject* parent = nullptr);
    ~BookSession() override;

    const Book& book() const { return book_; }
    // The journal as the list views show it; changes to entries go through it.
    JournalTableModel* journalModel() const { return journalModel_; }
    // The steps of this book since it was opened or begun.
    QUndoStack* undoStack() const { return undo_; }

    // Replaces the whole book (opening a book, the new-book command): no steps
    // to undo, nothing unsaved.
    void replaceBook(Book book);
    void setInfo(BookInfo info);
    // The entries follow the accounts changed (matched by identity): a new
    // name is carried into them, a new code into their sort keys; one step.
    void setAccounts(AccountList accounts);
    void setPath(std::string path);

    // Journal changes; each returns the entry's position afterwards.
    std::size_t addEntry(JournalEntry entry);
    // nullopt when the entry no longer exists.
    std::optional<std::size_t> replaceEntry(RowId id, JournalEntry entry);
    bool removeEntry(RowId id);
    // Many entries added as one step of undo, named for the edit menu; returns
    // their identities in the order given.
    std::vector<RowId> addEntries(std::vector<JournalEntry> entries, const QString& stepName);
    // Every change between the two is one step, named for the edit menu.
    void beginStep(const QString& stepName);
    void endStep();

    // True while the book differs from what was last opened or saved: a step
    // done or undone since, or marked so.
    bool hasUnsavedChanges() const;
    // The book as it is now is what its file holds.
    void markSaved();
    // The book holds changes its file lacks though no step shows them (a
    // recovered copy, a new book taken from an earlier one).
    void markUnsaved();

    // The new-book wizard starts over the book in use; cancelled at any step
    // it gives that book back as it was (an empty book when there was none).
    void beginWizard();
    void cancelWizard();
    // Finished: the book made stays, the one before is forgotten.
    void endWizard();

signals:
    void bookReplaced();
    void infoChanged();
    void accountsChanged();
    void pathChanged();
    // Any change of the book's content, done, undone or replaced.
    void changed();
    void unsavedChanged(bool unsaved);
    void saved();

private:
    struct BeforeWizard {
        Book book;
        bool unsaved = false;
    };
    std::optional<BeforeWizard> beforeWizard_;

    friend struct BookSteps;
    void updateUnsaved();

    Book book_;
    JournalTableModel* journalModel_;
    QUndoStack* undo_;
    bool unsaved_ = false;
    bool markedUnsaved_ = false;
};

}  // namespace morivane
