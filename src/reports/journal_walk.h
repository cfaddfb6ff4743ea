// Walking the journal by position. Each row lives in its own allocation, so a
// walk over many rows waits on memory rather than on the work it does; asking
// for the rows a little ahead lets those fetches overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/book.h"

namespace morivane {

inline constexpr std::size_t kRowsAhead = 8;

// Row i, with row i + kRowsAhead requested early.
inline const JournalEntry& walkRow(const JournalList& journal, std::size_t i) {
    if (i + kRowsAhead < journal.size()) {
        const char* ahead = reinterpret_cast<const char*>(&journal.at(i + kRowsAhead));
        // The date and both account names lie in the first two cache lines.
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
    }
    return journal.at(i);
}

// The row at rows[k], with the row at rows[k + kRowsAhead] requested early.
inline const JournalEntry& walkRowAt(const JournalList& journal, std::span<const std::uint32_t> rows,
                                     std::size_t k) {
    if (k + kRowsAhead < rows.size()) {
        const char* ahead = reinterpret_cast<const char*>(&journal.at(rows[k + kRowsAhead]));
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
        __builtin_prefetch(ahead + 128);
    }
    return journal.at(rows[k]);
}

}  // namespace morivane
