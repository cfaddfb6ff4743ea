#include "model/journal_filter.h"

namespace morivane {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Stored dates are "yyyy/mm/dd", which compare as text; anything else (a book
// made elsewhere) is read as a typed date.
std::optional<Date> entryDate(const std::string& text) {
    if (text.size() == 10 && text[4] == '/' && text[7] == '/') {
        bool digits = true;
        for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) digits = digits && isDigit(text[i]);
        if (digits)
            return Date{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    }
    return Date::parse(text);
}

bool inRange(const std::string& amountText, const JournalFilter& f) {
    const auto amount = Amount::parse(amountText);
    if (!amount) return false;
    return (!f.minAmount || *amount >= *f.minAmount) && (!f.maxAmount || *amount <= *f.maxAmount);
}

}  // namespace

bool matches(const JournalFilter& f, const JournalEntry& e) {
    if (f.from || f.to) {
        const auto day = entryDate(e.date);
        if (!day || (f.from && *day < *f.from) || (f.to && *day > *f.to)) return false;
    }
    if (!f.account.empty()) {
        const bool debit = e.debitAccount == f.account, credit = e.creditAccount == f.account;
        switch (f.side) {
            case JournalFilter::Side::Either: if (!debit && !credit) return false; break;
            case JournalFilter::Side::Debit: if (!debit) return false; break;
            case JournalFilter::Side::Credit: if (!credit) return false; break;
        }
    }
    if ((f.minAmount || f.maxAmount) && !inRange(e.debitAmount, f) && !inRange(e.creditAmount, f))
        return false;
    // UTF-8 never matches inside a character, so a byte search is a character search.
    return f.text.empty() || e.description.find(f.text) != std::string::npos;
}

}  // namespace morivane
