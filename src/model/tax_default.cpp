/*
 * Packs an account's default into a 20-character block and reads it back, with a CRC-16 text over
 * the first 16 characters closing it. Decoding decides what a stored block may hold: encoding runs
 * its own result through it, and the text of a dump is padded, given a new check and sent through
 * it too. Storable is not the same as usable: an unrated kind with a rate still decodes, and the
 * separate usability test turns it away when entries are filled.
 */
#include "model/tax_default.h"

#include "model/block_fields.h"
#include "model/crc16.h"
#include "model/tax_rules.h"

namespace morivane {
namespace {

constexpr std::string_view kMark = "TX";
constexpr char kVersion = '1';
constexpr std::size_t kVersionAt = 2;
constexpr std::size_t kKindAt = 3;
constexpr std::size_t kRateAt = 4;
constexpr std::size_t kInvoiceAt = 6;
constexpr std::size_t kTypeAt = 7;
constexpr std::size_t kUseAt = 8;
constexpr std::size_t kReservedAt = 9;
constexpr std::size_t kCheckAt = kTaxDefaultFieldsWidth;
static_assert(kCheckAt + 4 == kTaxDefaultWidth);

bool validInvoice(char c) { return c == ' ' || c == 'Q' || c == 'N' || c == 'B'; }

}  // namespace

std::optional<std::string> encodeTaxDefault(const TaxDefault& d) {
    std::string b(kTaxDefaultWidth, ' ');
    b.replace(0, kMark.size(), kMark);
    b[kVersionAt] = kVersion;
    b[kKindAt] = static_cast<char>(d.kind);
    // Tested before formatting, so that the rate fills exactly two places and the type one digit;
    // a longer number would push the later fields out of their places.
    if (d.rate < 0 || d.rate > 99 || d.businessType < 0 || d.businessType > 6) return std::nullopt;
    b.replace(kRateAt, 2, zeroPadded(d.rate, 2));
    b[kInvoiceAt] = static_cast<char>(d.invoice);
    // Type 0 stays blank, which decoding reads back as 0; a stored '0' is refused there.
    if (d.businessType > 0) b[kTypeAt] = static_cast<char>('0' + d.businessType);
    b[kUseAt] = static_cast<char>(d.use);
    b.replace(kCheckAt, 4, crc16Digits(std::string_view(b).substr(0, kTaxDefaultFieldsWidth)));
    // Catches what the range test lets through, such as a rate within 0-99 that the tax table
    // lacks, or the kind TaxLine.
    if (!decodeTaxDefault(b)) return std::nullopt;
    return b;
}

std::optional<TaxDefault> decodeTaxDefault(std::string_view b) {
    if (b.size() != kTaxDefaultWidth || b.substr(0, kMark.size()) != kMark || b[kVersionAt] != kVersion)
        return std::nullopt;
    if (b.substr(kCheckAt, 4) != crc16Digits(b.substr(0, kTaxDefaultFieldsWidth))) return std::nullopt;
    TaxDefault d;
    const auto kind = taxKindOf(b[kKindAt]);
    if (!kind || *kind == TaxKind::TaxLine) return std::nullopt;
    d.kind = *kind;
    const std::string_view rate = b.substr(kRateAt, 2);
    if (!isDigits(rate)) return std::nullopt;
    d.rate = static_cast<int>(digitsValue(rate));
    if (d.rate != 0 && !taxRules().rate(d.rate)) return std::nullopt;
    const char type = b[kTypeAt], use = b[kUseAt];
    if (!validInvoice(b[kInvoiceAt]) || !(type == ' ' || (type >= '1' && type <= '6')) ||
        !(use == ' ' || use == 'T' || use == 'H' || use == 'K') ||
        !allBlank(b.substr(kReservedAt, kCheckAt - kReservedAt)))
        return std::nullopt;
    d.invoice = static_cast<InvoiceStatus>(b[kInvoiceAt]);
    d.businessType = type == ' ' ? 0 : type - '0';
    d.use = static_cast<PurchaseUse>(use);
    return d;
}

std::string taxDefaultFieldsText(const TaxDefault& d) {
    std::string s = encodeTaxDefault(d).value_or(std::string()).substr(0, kTaxDefaultFieldsWidth);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::optional<TaxDefault> taxDefaultFromFields(std::string_view text) {
    if (text.size() > kTaxDefaultFieldsWidth) return std::nullopt;
    std::string b(text);
    b.resize(kTaxDefaultFieldsWidth, ' ');
    // The text of a dump has no check, so one is computed over the padded fields; decoding then
    // depends on the values alone.
    b += crc16Digits(b);
    return decodeTaxDefault(b);
}

bool usableTaxDefault(const TaxDefault& d) {
    const bool rated = taxKindRated(d.kind);
    // A rated kind needs a rate from the table, an unrated one exactly 0.
    if (d.kind == TaxKind::TaxLine || (rated ? !taxRules().rate(d.rate) : d.rate != 0)) return false;
    const bool purchase = taxKindIsPurchase(d.kind);
    if (!purchase && (d.invoice != InvoiceStatus::Unset || d.use != PurchaseUse::Unset)) return false;
    return d.businessType == 0 || taxKindIsSale(d.kind);
}

std::optional<int> percentForInvoice(InvoiceStatus status, const Date& day) {
    // Without an invoice the percent depends on the day, and is nullopt when no transition row
    // covers it.
    if (status == InvoiceStatus::None) return taxRules().transitionPercentOn(day);
    return 100;
}

}  // namespace morivane
