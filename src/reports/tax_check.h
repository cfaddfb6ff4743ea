// What the book check says of an entry's 税区分: tax-unreadable,
// tax-kind-rate, tax-rate-date, tax-percent-date and tax-link, in that order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/book.h"

namespace morivane {

// Which links the journal's main lines (basis N) and tax lines carry.
class TaxLinkIndex {
public:
    explicit TaxLinkIndex(const JournalList& journal);
    // Whether a main line or tax line of this category has its partner.
    bool hasPartner(const TaxCategory& c) const;

private:
    struct Lines {
        int main = 0;
        int tax = 0;
    };
    std::unordered_map<std::string, Lines> byLink_;
};

struct TaxFinding {
    std::string_view code;
    std::string message;
};

// `date` is the entry's when it reads as one; the date rules need it.
std::vector<TaxFinding> taxFindings(const JournalEntry& e, const std::optional<Date>& date, const TaxLinkIndex& links);

}  // namespace morivane
