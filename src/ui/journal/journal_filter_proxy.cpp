/*
 * Lists the journal rows that match the filter, plus those of an insertion announced by
 * keepNextInsertionShown. The announcement becomes a row range before the insertion,
 * filterAcceptsRow accepts that range and records the identities in kept_, and the range is
 * dropped afterwards. Identities stay right when later changes shift the rows.
 */
#include "ui/journal/journal_filter_proxy.h"

#include "ui/journal/journal_table_model.h"

namespace morivane {

JournalFilterProxy::JournalFilterProxy(JournalTableModel* journal, QObject* parent)
    : QSortFilterProxyModel(parent), journal_(journal) {
    setSourceModel(journal);
    // Connected after the proxy's own handlers: the range is known while the
    // proxy filters the new rows and forgotten once it has.
    connect(journal, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int last) {
        if (!keepNext_) return;
        // One insertion uses up the request; the next is filtered as usual.
        keepNext_ = false;
        insertedFirst_ = first;
        insertedLast_ = last;
    });
    // Source rows start at 0, so a range of -1 to -1 matches none.
    connect(journal, &QAbstractItemModel::rowsInserted, this, [this] { insertedFirst_ = insertedLast_ = -1; });
    connect(journal, &QAbstractItemModel::modelReset, this, [this] { kept_.clear(); });
}

void JournalFilterProxy::setFilter(JournalFilter filter) {
    filter_ = std::move(filter);
    // Must come before invalidate(), whose filtering would otherwise still accept the kept
    // entries.
    kept_.clear();
    invalidate();
}

std::optional<RowId> JournalFilterProxy::idAt(int row) const {
    const QModelIndex source = mapToSource(index(row, 0));
    return source.isValid() ? journal_->idAt(source.row()) : std::nullopt;
}

int JournalFilterProxy::rowOf(RowId id) const {
    const auto pos = journal_->journal().positionOf(id);
    if (!pos) return -1;
    // A filtered-out entry maps to an invalid index, whose row is -1.
    return mapFromSource(journal_->index(static_cast<int>(*pos), 0)).row();
}

bool JournalFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (filter_.empty()) return true;
    const auto row = static_cast<std::size_t>(sourceRow);
    const JournalList& journal = journal_->journal();
    if (row >= journal.size()) return false;
    if (sourceRow >= insertedFirst_ && sourceRow <= insertedLast_) {
        kept_.insert(journal.idAt(row));
        return true;
    }
    if (!kept_.empty() && kept_.count(journal.idAt(row))) return true;
    return matches(filter_, journal.at(row));
}

}  // namespace morivane
