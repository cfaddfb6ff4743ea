/*
 * Adapts a JournalList to Qt's item model, reading every cell straight from the list and keeping
 * no copy. Reads pass through data and headerData, which take alignments from one column table and
 * return an empty value for what they do not serve. Writes wrap each list change in Qt's begin and
 * end calls, so attached views keep their selection and scroll position. The list chooses the
 * position of an inserted or replaced entry and reports it through a callback, where the begin
 * call is made.
 */
#include "ui/journal/journal_table_model.h"

#include <array>

namespace morivane {

namespace {

struct ColumnLook {
    int widthTwips;
    Qt::Alignment alignment;
};

// In the order of JournalEntry's columns, whose headings they show.
const std::array<ColumnLook, JournalEntry::kColumns> kColumns = {{
    {1400, Qt::AlignLeft | Qt::AlignVCenter},
    {1300, Qt::AlignHCenter | Qt::AlignVCenter},
    {1200, Qt::AlignRight | Qt::AlignVCenter},
    {1300, Qt::AlignHCenter | Qt::AlignVCenter},
    {1200, Qt::AlignRight | Qt::AlignVCenter},
    {3000, Qt::AlignLeft | Qt::AlignVCenter},
    {100, Qt::AlignLeft | Qt::AlignVCenter},
}};

// Guards every lookup in kColumns and kHeadings, neither of which checks its index.
bool validColumn(int c) { return c >= 0 && c < JournalEntry::kColumns; }

}  // namespace

// Only the address is kept, so the journal must outlive this model.
JournalTableModel::JournalTableModel(JournalList& journal, QObject* parent)
    : QAbstractTableModel(parent), journal_(&journal) {}

int JournalTableModel::columnWidthTwips(int column) {
    return validColumn(column) ? kColumns[static_cast<std::size_t>(column)].widthTwips : 0;
}

std::optional<RowId> JournalTableModel::idAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= journal_->size()) return std::nullopt;
    return journal_->idAt(static_cast<std::size_t>(row));
}

int JournalTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; only the root has rows.
    return parent.isValid() ? 0 : static_cast<int>(journal_->size());
}

int JournalTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : JournalEntry::kColumns;
}

QVariant JournalTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validColumn(index.column()) ||
        static_cast<std::size_t>(index.row()) >= journal_->size())
        return {};
    if (role == Qt::DisplayRole) {
        const std::string& text = journal_->at(static_cast<std::size_t>(index.row())).column(index.column());
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kColumns[static_cast<std::size_t>(index.column())].alignment);
    return {};
}

QVariant JournalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !validColumn(section)) return {};
    const ColumnLook& look = kColumns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return QString::fromUtf8(JournalEntry::kHeadings[section]);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(look.alignment);
    return {};
}

Qt::ItemFlags JournalTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

std::size_t JournalTableModel::add(JournalEntry entry) {
    // Qt needs beginInsertRows before the list grows, yet the position is known only inside
    // insert; the callback must therefore run once, before the insertion, to pair with
    // endInsertRows.
    const std::size_t pos = journal_->insert(std::move(entry), [this](std::size_t at) {
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
    });
    endInsertRows();
    return pos;
}

std::size_t JournalTableModel::restore(RowId id, JournalEntry entry, std::optional<std::size_t> wanted) {
    const std::size_t pos = journal_->restore(id, std::move(entry), wanted, [this](std::size_t at) {
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(at));
    });
    endInsertRows();
    return pos;
}

std::optional<std::size_t> JournalTableModel::replace(RowId id, JournalEntry entry,
                                                      std::optional<std::size_t> wanted) {
    bool moves = false;
    const auto pos = journal_->replace(id, std::move(entry), wanted, [&](std::size_t from, std::size_t to) {
        const int f = static_cast<int>(from);
        const int t = static_cast<int>(to);
        moves = t != f;
        // Qt counts the destination before the row is taken out, so a move down needs one more:
        // from 2 to 5 passes 6, from 5 to 2 passes 2. An unchanged position must skip this, as Qt
        // refuses such a move.
        if (moves) beginMoveRows({}, f, f, {}, t > f ? t + 1 : t);
    });
    if (!pos) return std::nullopt;
    if (moves) endMoveRows();
    const int t = static_cast<int>(*pos);
    // Sent after the move has ended, so the indexes name the entry's new row; an entry that stayed
    // put needs it too, as its text may differ.
    emit dataChanged(index(t, 0), index(t, JournalEntry::kColumns - 1));
    return pos;
}

bool JournalTableModel::remove(RowId id) {
    // The row is looked up first because beginRemoveRows must name it while it still exists.
    const auto pos = journal_->positionOf(id);
    if (!pos) return false;
    const int row = static_cast<int>(*pos);
    beginRemoveRows({}, row, row);
    journal_->removeAt(*pos);
    endRemoveRows();
    return true;
}

void JournalTableModel::resetWith(const std::function<void()>& change) {
    // Views drop their selection and indexes here, so change can alter the list directly without
    // announcing rows.
    beginResetModel();
    change();
    endResetModel();
}

}  // namespace morivane
