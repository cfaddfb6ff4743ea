// Small books in memory for the report tests.
#pragma once

#include <string>
#include <vector>

#include "model/book.h"
#include "model/date.h"
#include "reports/report_period.h"

namespace morivane::testing {

// Turns postings written as strings into a Book. makeBook takes over the accounts first, because
// each entry's sort key is built from the book's account list, then fills the journal in the order
// the postings were given.
struct Posting {
    std::string date;
    std::string debit;
    std::string credit;
    std::string amount;
    std::string description = "摘要";
};

inline Book makeBook(std::vector<Account> accounts, const std::vector<Posting>& postings) {
    Book book;
    book.info = {"テスト商事", "3月期末", "2004年度"};
    book.accounts.assign(std::move(accounts));
    std::vector<JournalEntry> entries;
    for (const Posting& p : postings) {
        // The one amount stands on both sides, so each entry balances.
        JournalEntry e{p.date, p.debit, p.amount, p.credit, p.amount, p.description, {}};
        const auto d = Date::parse(p.date);
        // A date that does not parse goes into the key as written.
        e.sortKey = buildSortKey(d ? d->compact() : p.date, p.debit, book.accounts);
        entries.push_back(std::move(e));
    }
    book.journal.assign(std::move(entries));
    return book;
}

inline ReportPeriod all() { return {}; }
inline ReportPeriod fromStart(std::string to) { return {ReportPeriod::Kind::FromStart, {}, std::move(to)}; }
inline ReportPeriod anyPeriod(std::string from, std::string to) {
    return {ReportPeriod::Kind::AnyPeriod, std::move(from), std::move(to)};
}

using Rows = std::vector<std::vector<std::string>>;

}  // namespace morivane::testing
