// Which journal entries a search shows: every condition that is set must hold.
#pragma once

#include <optional>
#include <string>

#include "model/amount.h"
#include "model/book_rows.h"
#include "model/date.h"

namespace morivane {

struct JournalFilter {
    enum class Side { Either, Debit, Credit };

    // Both bounds included.
    std::optional<Date> from;
    std::optional<Date> to;
    // The whole account name; empty for any account.
    std::string account;
    Side side = Side::Either;
    // Both bounds included; either amount of the entry may fall in the range.
    std::optional<Amount> minAmount;
    std::optional<Amount> maxAmount;
    // Contained anywhere in the description, as typed.
    std::string text;

    bool empty() const {
        return !from && !to && account.empty() && !minAmount && !maxAmount && text.empty();
    }
};

bool matches(const JournalFilter& filter, const JournalEntry& entry);

}  // namespace morivane
