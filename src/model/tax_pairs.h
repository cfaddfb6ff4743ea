// 税抜経理 with entries typed as 税込: the main line with the net amount and
// its tax line, tied by a link that no other entry of the book carries.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "model/book.h"

namespace morivane {

// Whether 追加 of an entry with this category writes two entries: a 税抜 book,
// a taxable sale, sales return, purchase or purchase return with a rate, typed
// as 税込 (basis G).
bool takesTaxLine(const TaxCategory& c, const TaxSettings& settings);

struct TaxPair {
    JournalEntry main;     // the net amount; basis N, the whole tax and the link
    JournalEntry taxLine;  // 消費税行 (T) with the same link
};

// Splits an entry typed with its 税込 amount. The tax is the category's tax
// amount when typed, else computed by the book's rounding; under a deductible
// percent below 100 the tax line carries floor(tax × percent/100) and the rest
// stays in the main line. The tax line debits 仮払消費税 (purchases) or credits
// 仮受消費税 (sales) on the category's side, with the main line's other account.
// A message when the tax account is not in the chart; nullopt when the entry
// does not split (see takesTaxLine; also an amount that is not whole yen, or
// a tax of 0).
std::optional<std::variant<TaxPair, std::string>> splitTaxInclusive(const JournalEntry& typed, const Book& book);

// A link that no entry of the journal carries: the one after the highest in
// use (0-9 before A-Z), or the lowest free one once ZZZZ is taken.
std::string newTaxLink(const JournalList& journal);

// The other line of a pair: for a main line (basis N) the tax line with its
// link, for a tax line the main line; nullopt for any other entry or when the
// partner is missing. Correcting or deleting one line asks to do the same to it.
std::optional<RowId> taxPartner(const JournalList& journal, RowId row);

}  // namespace morivane
