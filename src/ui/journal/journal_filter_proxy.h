// The journal list as a search narrows it. Entries the user has just added
// stay listed whatever the conditions, until the conditions change.
#pragma once

#include <optional>
#include <unordered_set>

#include <QSortFilterProxyModel>

#include "model/journal_filter.h"
#include "model/keyed_list.h"

namespace morivane {

class JournalTableModel;

class JournalFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit JournalFilterProxy(JournalTableModel* journal, QObject* parent = nullptr);

    const JournalFilter& filter() const { return filter_; }
    void setFilter(JournalFilter filter);
    // The entries the next insertion brings stay listed.
    void keepNextInsertionShown() { keepNext_ = true; }

    // The entry at a listed row; nullopt outside the list.
    std::optional<RowId> idAt(int row) const;
    // The listed row of an entry, -1 when it is not listed.
    int rowOf(RowId id) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    JournalTableModel* journal_;
    JournalFilter filter_;
    mutable std::unordered_set<RowId> kept_;
    bool keepNext_ = false;
    int insertedFirst_ = -1;
    int insertedLast_ = -1;
};

}  // namespace morivane
