// Which journal rows name each account, found in one walk of the journal, so
// that a run over every account does not walk the journal once per account.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/book.h"

namespace morivane {

class PostingIndex {
public:
    // Keys view the journal's texts: the journal must outlive the index and
    // stay unchanged while it is used.
    explicit PostingIndex(const JournalList& journal);

    // Positions (0-based, ascending) of the rows naming the account on either
    // side; a row naming it on both sides appears once.
    std::span<const std::uint32_t> rowsOf(std::string_view name) const;

private:
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> rows_;
};

// The same positions for one account, by a walk of the journal.
std::vector<std::uint32_t> rowsNaming(const JournalList& journal, std::string_view name);

}  // namespace morivane
