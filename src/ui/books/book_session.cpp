/*
 * Keeps the book being edited and turns changes to its information, accounts and entries into
 * steps on an undo stack. A setter builds a step from the current state and pushes it; the push
 * runs redo at once, which alters the book and notifies the views, through the journal model where
 * entries are concerned. The stack's signals then emit changed and refresh the unsaved flag.
 * Replacing the book or setting its path goes round the stack, and replacing also empties it.
 */
#include "ui/books/book_session.h"

#include <utility>

#include <QUndoStack>

#include "model/account_change.h"
#include "ui/journal/journal_table_model.h"

namespace morivane {

// The undoable steps. Each keeps what it needs to go both ways; an entry keeps
// its identity and its place among equal keys across undo and redo, so the
// correction dialog and later steps still find it.
struct BookSteps {
    class AddEntry : public QUndoCommand {
    public:
        AddEntry(BookSession& s, JournalEntry entry, const QString& name, QUndoCommand* parent = nullptr)
            : QUndoCommand(name, parent), s_(s), entry_(std::move(entry)) {}
        void redo() override {
            // An id of 0 means the step has not run yet. The first redo lets the journal choose
            // place and id; after an undo, redo puts the entry back under that same id and place.
            // entry_ is therefore copied in, not moved.
            if (id_ == 0) {
                pos_ = s_.journalModel_->add(entry_);
                id_ = s_.book_.journal.idAt(pos_);
            } else {
                pos_ = s_.journalModel_->restore(id_, entry_, pos_);
            }
        }
        void undo() override { s_.journalModel_->remove(id_); }
        std::size_t position() const { return pos_; }
        RowId entryId() const { return id_; }

    private:
        BookSession& s_;
        JournalEntry entry_;
        RowId id_ = 0;
        std::size_t pos_ = 0;
    };

    class ReplaceEntry : public QUndoCommand {
    public:
        // before_ is copied from the journal here, so the step has to be built while the old entry
        // is still at from.
        ReplaceEntry(BookSession& s, RowId id, std::size_t from, JournalEntry after)
            : QUndoCommand(QStringLiteral("仕訳の変更")), s_(s), id_(id), from_(from),
              before_(s.book_.journal.at(from)), after_(std::move(after)) {}
        // to_ is empty on the first run, leaving the place to the journal; later runs pass the
        // place found then. The result is dereferenced unchecked, which relies on replaceEntry
        // having found the id.
        void redo() override { to_ = *s_.journalModel_->replace(id_, after_, to_); }
        void undo() override { s_.journalModel_->replace(id_, before_, from_); }
        std::size_t position() const { return *to_; }

    private:
        BookSession& s_;
        RowId id_;
        std::size_t from_;
        std::optional<std::size_t> to_;
        JournalEntry before_, after_;
    };

    class RemoveEntry : public QUndoCommand {
    public:
        // The entry is copied before redo removes it, since undo needs its contents, id and place.
        RemoveEntry(BookSession& s, RowId id, std::size_t pos)
            : QUndoCommand(QStringLiteral("仕訳の削除")), s_(s), id_(id), pos_(pos), entry_(s.book_.journal.at(pos)) {}
        void redo() override { s_.journalModel_->remove(id_); }
        void undo() override { s_.journalModel_->restore(id_, entry_, pos_); }

    private:
        BookSession& s_;
        RowId id_;
        std::size_t pos_;
        JournalEntry entry_;
    };

    // The basic information or the chart of accounts, set whole.
    template <class Part, Part Book::*Field, void (BookSession::*Signal)()>
    class SetPart : public QUndoCommand {
    public:
        SetPart(BookSession& s, Part after, const QString& name)
            : QUndoCommand(name), s_(s), before_(s.book_.*Field), after_(std::move(after)) {}
        void redo() override { set(after_); }
        void undo() override { set(before_); }

    private:
        // The signal goes out after the assignment, so a listener reading the book finds the new
        // part.
        void set(const Part& part) {
            s_.book_.*Field = part;
            emit(s_.*Signal)();
        }
        BookSession& s_;
        Part before_, after_;
    };
    using SetInfo = SetPart<BookInfo, &Book::info, &BookSession::infoChanged>;
    using SetAccounts = SetPart<AccountList, &Book::accounts, &BookSession::accountsChanged>;

    // The chart with the journal that follows it, both ways at once. The
    // journals are snapshots that share their rows.
    class SetChartAndJournal : public QUndoCommand {
    public:
        SetChartAndJournal(BookSession& s, AccountList accounts, JournalList journal, const QString& name)
            : QUndoCommand(name), s_(s), accountsBefore_(s.book_.accounts), accountsAfter_(std::move(accounts)),
              journalBefore_(s.book_.journal), journalAfter_(std::move(journal)) {}
        void redo() override { set(accountsAfter_, journalAfter_); }
        void undo() override { set(accountsBefore_, journalBefore_); }

    private:
        // The chart goes in before the journal is reset, so whatever reads the book on the reset
        // finds accounts that match the entries. accountsChanged follows once both are in place.
        void set(const AccountList& accounts, const JournalList& journal) {
            s_.book_.accounts = accounts;
            s_.journalModel_->resetWith([&] { s_.book_.journal = journal; });
            emit s_.accountsChanged();
        }
        BookSession& s_;
        AccountList accountsBefore_, accountsAfter_;
        JournalList journalBefore_, journalAfter_;
    };
};

BookSession::BookSession(QObject* parent)
    : QObject(parent), journalModel_(new JournalTableModel(book_.journal, this)), undo_(new QUndoStack(this)) {
    // Fires on push, undo and redo alike, so the steps need not emit changed themselves.
    connect(undo_, &QUndoStack::indexChanged, this, [this] {
        emit changed();
        updateUnsaved();
    });
    // Needed besides indexChanged because setClean can alter the clean state without moving the
    // index.
    connect(undo_, &QUndoStack::cleanChanged, this, &BookSession::updateUnsaved);
}

BookSession::~BookSession() = default;

void BookSession::replaceBook(Book book) {
    // The steps refer to the book being dropped.
    undo_->clear();
    // The new book starts as saved. A caller that wants it unsaved has to call markUnsaved after
    // this method, not before.
    markedUnsaved_ = false;
    // The model keeps the address of book_.journal, so the book is moved into
    // place member by member rather than rebuilt.
    journalModel_->resetWith([&] {
        book_.info = std::move(book.info);
        book_.accounts = std::move(book.accounts);
        book_.journal = std::move(book.journal);
        book_.path = std::move(book.path);
    });
    // Signals wait until all four members are in place. bookReplaced comes first, so listeners
    // waiting on the old book can let go before the details are announced.
    emit bookReplaced();
    emit infoChanged();
    emit accountsChanged();
    emit pathChanged();
    emit changed();
    updateUnsaved();
}

void BookSession::setInfo(BookInfo info) {
    // Equal information adds no step, so confirming a form without edits leaves the book saved.
    if (info == book_.info) return;
    undo_->push(new BookSteps::SetInfo(*this, std::move(info), QStringLiteral("基礎情報の変更")));
}

void BookSession::setAccounts(AccountList accounts) {
    if (accounts.rows() == book_.accounts.rows()) {
        // Nothing to undo, but the identities the editor gave stay current.
        book_.accounts = std::move(accounts);
        return;
    }
    const QString step = QStringLiteral("勘定科目の変更");
    // Renamed accounts carry their entries, new codes give them new keys.
    if (auto followed = journalFollowingChart(book_.journal, book_.accounts, accounts)) {
        undo_->push(new BookSteps::SetChartAndJournal(*this, std::move(accounts), std::move(followed->journal), step));
        return;
    }
    undo_->push(new BookSteps::SetAccounts(*this, std::move(accounts), step));
}

// Not undoable. saveBookAs calls it before markSaved, so listeners to saved already see the new
// path.
void BookSession::setPath(std::string path) {
    book_.path = std::move(path);
    emit pathChanged();
    updateUnsaved();
}

std::size_t BookSession::addEntry(JournalEntry entry) {
    auto* step = new BookSteps::AddEntry(*this, std::move(entry), QStringLiteral("仕訳の追加"));
    // The stack owns the step from here on. Its redo has run when push returns, which is what
    // makes position() valid.
    undo_->push(step);
    return step->position();
}

std::optional<std::size_t> BookSession::replaceEntry(RowId id, JournalEntry entry) {
    // An unknown id gives nullopt and pushes nothing. The position returned at the end can differ
    // from this one if the new entry sorts elsewhere.
    const auto from = book_.journal.positionOf(id);
    if (!from) return std::nullopt;
    auto* step = new BookSteps::ReplaceEntry(*this, id, *from, std::move(entry));
    undo_->push(step);
    return step->position();
}

bool BookSession::removeEntry(RowId id) {
    const auto pos = book_.journal.positionOf(id);
    if (!pos) return false;
    undo_->push(new BookSteps::RemoveEntry(*this, id, *pos));
    return true;
}

std::vector<RowId> BookSession::addEntries(std::vector<JournalEntry> entries, const QString& stepName) {
    std::vector<RowId> ids;
    if (entries.empty()) return ids;
    ids.reserve(entries.size());
    // One parent step whose children are the additions: undo takes them all back.
    auto* whole = new QUndoCommand(stepName);
    std::vector<BookSteps::AddEntry*> parts;
    parts.reserve(entries.size());
    // Each part joins whole through its parent argument. Redo runs the parts in this order and
    // undo in reverse.
    for (JournalEntry& e : entries) parts.push_back(new BookSteps::AddEntry(*this, std::move(e), stepName, whole));
    undo_->push(whole);
    // Ids are still 0 before the push. They are returned in input order, and unlike positions they
    // hold when a later entry lands in front of an earlier one.
    for (const auto* p : parts) ids.push_back(p->entryId());
    return ids;
}

// Until the matching endStep, pushed steps run at once but the stack's index stays put, so changed
// is emitted only when the outermost step ends.
void BookSession::beginStep(const QString& stepName) { undo_->beginMacro(stepName); }
void BookSession::endStep() { undo_->endMacro(); }

bool BookSession::hasUnsavedChanges() const { return unsaved_; }

void BookSession::markSaved() {
    markedUnsaved_ = false;
    // Marks the current index as the saved one: after a save at step 3, undoing to 2 makes the
    // book unsaved and redoing to 3 makes it saved again.
    undo_->setClean();
    updateUnsaved();
    // Comes last, so a follow-up such as opening another book finds no unsaved changes.
    emit saved();
}

void BookSession::beginWizard() {
    // Both are taken before replaceBook resets them. The undo history is not kept, so a cancelled
    // wizard returns the book without its steps.
    beforeWizard_ = BeforeWizard{book_, hasUnsavedChanges()};
    replaceBook(Book{});
}

void BookSession::cancelWizard() {
    // Emptied before the signals of replaceBook go out. With nothing kept, the result is an empty
    // book.
    auto before = std::exchange(beforeWizard_, std::nullopt);
    replaceBook(before ? std::move(before->book) : Book{});
    if (before && before->unsaved) markUnsaved();
}

void BookSession::endWizard() { beforeWizard_.reset(); }

// For contents that no undo step accounts for, such as a rescued book. Undo cannot clear the mark;
// markSaved and replaceBook do.
void BookSession::markUnsaved() {
    markedUnsaved_ = true;
    updateUnsaved();
}

void BookSession::updateUnsaved() {
    const bool unsaved = markedUnsaved_ || !undo_->isClean();
    // One push can lead here twice, through indexChanged and cleanChanged; listeners still hear of
    // a change once.
    if (unsaved == unsaved_) return;
    unsaved_ = unsaved;
    emit unsavedChanged(unsaved_);
}

}  // namespace morivane
