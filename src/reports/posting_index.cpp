/*
 * Collects the positions of the journal rows that name an account, for every account at once in
 * the index's map or for a single one by a walk of its own.
 */
#include "reports/posting_index.h"

#include "reports/journal_walk.h"

namespace morivane {

PostingIndex::PostingIndex(const JournalList& journal) {
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalEntry& e = walkRow(journal, i);
        const auto row = static_cast<std::uint32_t>(i);
        rows_[e.debitAccount].push_back(row);
        if (e.creditAccount != e.debitAccount) rows_[e.creditAccount].push_back(row);
    }
}

std::span<const std::uint32_t> PostingIndex::rowsOf(std::string_view name) const {
    const auto it = rows_.find(name);
    // A name that no entry uses is no error and gives an empty span.
    if (it == rows_.end()) return {};
    // The span views the index's own vector, so it must not be used after the index is gone.
    return it->second;
}

std::vector<std::uint32_t> rowsNaming(const JournalList& journal, std::string_view name) {
    std::vector<std::uint32_t> rows;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        const JournalEntry& e = walkRow(journal, i);
        if (e.debitAccount == name || e.creditAccount == name) rows.push_back(static_cast<std::uint32_t>(i));
    }
    return rows;
}

}  // namespace morivane
