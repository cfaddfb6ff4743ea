// The journal as the list views show it: one row per entry, the seven columns
// with their headings and alignments; changes arrive as row insertions, moves
// and removals so a view of a long journal never rebuilds itself.
#pragma once

#include <functional>
#include <optional>

#include <QAbstractTableModel>

#include "model/book.h"

namespace morivane {

class JournalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The journal stays owned by the caller (the session) and changes only here.
    explicit JournalTableModel(JournalList& journal, QObject* parent = nullptr);

    // Shown width of a column in twips, converted at 15 twips per pixel.
    static int columnWidthTwips(int column);
    static int columnWidthPixels(int column) { return (columnWidthTwips(column) + 7) / 15; }

    const JournalList& journal() const { return *journal_; }
    // The entry's identity at a row; nullopt for a row outside the journal.
    std::optional<RowId> idAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    std::size_t add(JournalEntry entry);
    // With `wanted`, the entry goes there if its key keeps the order (undo).
    std::optional<std::size_t> replace(RowId id, JournalEntry entry, std::optional<std::size_t> wanted = {});
    bool remove(RowId id);
    // Puts an entry removed before back under its identity.
    std::size_t restore(RowId id, JournalEntry entry, std::optional<std::size_t> wanted);
    // Any change of the whole journal at once (a book opened or emptied).
    void resetWith(const std::function<void()>& change);

private:
    JournalList* journal_;
};

}  // namespace morivane
