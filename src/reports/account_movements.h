// What the journal moves on each account name, gathered in one pass, so that
// a statement over many accounts costs one walk of the journal and not one
// per account.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "model/amount.h"
#include "model/book.h"
#include "reports/report_error.h"

namespace morivane {

// The debit amounts minus the credit amounts naming an account, in journal
// order with the debit side of an entry first. It remembers the lowest and
// highest running value, so applying it detects exactly the overflow that
// posting the amounts one by one would have met.
class Movement {
public:
    void post(Amount amount, int sign);

    // start + sign × movement (sign +1 or -1; 0 gives start); nullopt when a
    // step of the walk leaves the fixed-point range.
    std::optional<Amount> applyTo(Amount start, int sign) const;

private:
    __int128 net_ = 0;
    __int128 low_ = 0;
    __int128 high_ = 0;
};

// Keys view the account names of the book, which must outlive the map.
using MovementsByName = std::unordered_map<std::string_view, Movement>;

// Posts rows [first, end) onto the names already in the map; amounts of
// entries naming no such account are never read.
std::optional<ReportError> collectMovements(const JournalList& journal, std::size_t first, std::size_t end,
                                            MovementsByName& movements);

}  // namespace morivane
