/*
 * Gathers signed journal amounts per account name in one pass, then turns each gathered movement
 * into a closing balance. The caller fills the map with the names it wants; collectMovements posts
 * debits as +1 and credits as -1 onto those names. applyTo then adds the net to a start value or
 * subtracts it, after checking the extremes.
 */
#include "reports/account_movements.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "reports/journal_walk.h"

namespace morivane {
namespace {

constexpr __int128 kMin = std::numeric_limits<std::int64_t>::min();
constexpr __int128 kMax = std::numeric_limits<std::int64_t>::max();

}  // namespace

void Movement::post(Amount amount, int sign) {
    // 128 bits hold any sum of a journal's 64-bit amounts.
    net_ += sign * static_cast<__int128>(amount.units());
    // Both bounds start at 0, so the start value itself is always inside the range applyTo checks.
    low_ = std::min(low_, net_);
    high_ = std::max(high_, net_);
}

std::optional<Amount> Movement::applyTo(Amount start, int sign) const {
    const __int128 s = start.units();
    if (sign == 0) return start;
    // A sign of -1 mirrors the walk: start 10 with low_ -3 and high_ 5 runs from 5 to 13.
    const __int128 lowest = sign > 0 ? s + low_ : s - high_;
    const __int128 highest = sign > 0 ? s + high_ : s - low_;
    if (lowest < kMin || highest > kMax) return std::nullopt;
    return Amount::fromUnits(static_cast<std::int64_t>(sign > 0 ? s + net_ : s - net_));
}

std::optional<ReportError> collectMovements(const JournalList& journal, std::size_t first, std::size_t end,
                                            MovementsByName& movements) {
    if (movements.empty()) return std::nullopt;
    for (std::size_t i = first; i < end; ++i) {
        const JournalEntry& entry = walkRow(journal, i);
        for (const auto& [name, text, sign] : {std::tuple{&entry.debitAccount, &entry.debitAmount, 1},
                                               std::tuple{&entry.creditAccount, &entry.creditAmount, -1}}) {
            const auto it = movements.find(*name);
            if (it == movements.end()) continue;
            auto amount = readEntryAmount(entry, *text);
            // Amounts posted before the failing one stay in the map.
            if (auto* e = std::get_if<ReportError>(&amount)) return *e;
            it->second.post(std::get<Amount>(amount), sign);
        }
    }
    return std::nullopt;
}

}  // namespace morivane
