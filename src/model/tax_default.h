// An account's default 税区分, which fills a new entry on it, and its block in
// the account record's unused bytes (offsets 91-110). Changing a default
// never changes the entries already stored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/tax_category.h"

namespace morivane {

enum class InvoiceStatus : char {
    Unset = ' ',
    Qualified = 'Q',   // 適格請求書: 100 %
    None = 'N',        // 適格請求書なし: the percent of the entry's date
    BooksOnly = 'B',   // 帳簿のみで控除できる取引: 100 %
};

struct TaxDefault {
    TaxKind kind = TaxKind::OutOfScope;  // never T
    int rate = 0;
    InvoiceStatus invoice = InvoiceStatus::Unset;  // P and Q
    int businessType = 0;                          // S, R, B, C
    PurchaseUse use = PurchaseUse::Unset;          // P and Q

    friend bool operator==(const TaxDefault&, const TaxDefault&) = default;
};

inline constexpr std::size_t kTaxDefaultOffset = 91;
inline constexpr std::size_t kTaxDefaultWidth = 20;        // with its check
inline constexpr std::size_t kTaxDefaultFieldsWidth = 16;  // before the check

// The 20 bytes of the block; nullopt when a value cannot be stored.
std::optional<std::string> encodeTaxDefault(const TaxDefault& d);
// nullopt unless mark, version, check and every value are valid.
std::optional<TaxDefault> decodeTaxDefault(std::string_view block);

// Bytes 91-106 as stored, trailing blanks removed: the field of a dump.
std::string taxDefaultFieldsText(const TaxDefault& d);
std::optional<TaxDefault> taxDefaultFromFields(std::string_view text);

// Whether the default keeps the entry's combination rules; one that breaks
// them reads and is kept, but fills nothing.
bool usableTaxDefault(const TaxDefault& d);

// The deductible percent the invoice status gives a purchase on the day.
std::optional<int> percentForInvoice(InvoiceStatus status, const Date& day);

}  // namespace morivane
