/*
 * Packs the consumption tax settings into a record of fixed byte positions and reads them back.
 * encodeTaxSettings fills 248 bytes of fields, adds four of check, then runs the result through
 * decodeTaxSettings, so that a record is handed out only if it can be read again. The dump text is
 * the same fields without the check, in UTF-8; taxSettingsFromText pads it, computes the check
 * afresh and leaves the validation to the decoder.
 */
#include "model/tax_settings.h"

#include "model/block_fields.h"
#include "model/business_year.h"
#include "model/cp932.h"
#include "model/crc16.h"

namespace morivane {
namespace {

constexpr std::string_view kMark = "MVTAXSET";
constexpr char kVersion = '1';

// A field's offset and width in bytes of the stored record, so names are measured in code page
// 932, not in UTF-8.
struct Place {
    std::size_t at;
    std::size_t width;
};
constexpr std::size_t kVersionAt = 8;
constexpr std::size_t kStatusAt = 9;
constexpr std::size_t kTaxpayerAt = 10;
constexpr std::size_t kMethodAt = 11;
constexpr std::size_t kAccountingAt = 12;
constexpr std::size_t kPurchaseAt = 13;
constexpr std::size_t kRoundingAt = 14;
constexpr std::size_t kAllocationAt = 15;
constexpr std::size_t kMainTypeAt = 16;
constexpr Place kStart{17, 8};
constexpr Place kEnd{25, 8};
constexpr Place kBaseSales{33, 15};
constexpr Place kInterim{48, 12};
constexpr Place kInterimLocal{60, 12};
constexpr Place kRegistration{72, 14};
constexpr std::size_t kRegistrationOnlyAt = 86;
constexpr Place kAccounts[4] = {{87, 30}, {117, 30}, {147, 30}, {177, 30}};
constexpr Place kReserved{207, 41};
// Only the end of the last field is checked here (207 + 41 = 248); a gap or an overlap between
// earlier fields would still compile.
static_assert(kReserved.at + kReserved.width == kTaxSettingsFieldsWidth);

// Same order as kAccounts: index i pairs a member with its place in both encoding and decoding, so
// the two arrays must change together.
std::string TaxSettings::* const kAccountNames[4] = {&TaxSettings::receivedTaxAccount, &TaxSettings::paidTaxAccount,
                                                     &TaxSettings::payableTaxAccount, &TaxSettings::taxesAccount};

bool oneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

std::optional<Date> compactDate(std::string_view s) {
    if (s.size() != 8 || !isDigits(s)) return std::nullopt;
    const int y = static_cast<int>(digitsValue(s.substr(0, 4)));
    const int m = static_cast<int>(digitsValue(s.substr(4, 2)));
    const int d = static_cast<int>(digitsValue(s.substr(6, 2)));
    if (!Date::isValid(y, m, d)) return std::nullopt;
    return Date{y, m, d};
}

// Empty counts as valid, meaning no number; otherwise the length must be exactly 14, so "T" with
// 12 digits is refused.
bool validRegistration(std::string_view s) {
    return s.empty() || (s.size() == 14 && s[0] == 'T' && isDigits(s.substr(1)));
}

// A name field: code page 932 that reads back to the same bytes, blanks after it.
std::optional<std::string> nameField(std::string_view field) {
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // The round trip refuses bytes that would decode to some text but be written back differently.
    std::string utf8 = cp932ToUtf8(field);
    const auto back = utf8ToCp932(utf8);
    if (!back || *back != field) return std::nullopt;
    return utf8;
}

// The result is a string of its own, so the settings do not depend on the record's buffer.
std::optional<std::string> digitsIn(std::string_view record, Place p) {
    const auto d = leftDigits(record.substr(p.at, p.width));
    if (!d) return std::nullopt;
    return std::string(*d);
}

// The width is tested here because the results of the putLeft calls for these values are not
// looked at.
bool validDigits(const std::string& s, std::size_t width) {
    return s.size() <= width && (s.empty() || isDigits(s));
}

}  // namespace

std::string_view taxMethodName(TaxMethod m) {
    switch (m) {
    case TaxMethod::General: return "原則課税";
    case TaxMethod::Simplified: return "簡易課税";
    case TaxMethod::TwentyPercent: return "2割特例";
    case TaxMethod::ThirtyPercent: return "3割特例";
    }
    // Reached only by a value cast from outside the enumerators.
    return "";
}

// Keeps an unknown amount (nullopt) apart from a stored "0". Fifteen digits at most fit the field,
// well within 64 bits.
std::optional<std::int64_t> TaxSettings::baseSalesValue() const {
    if (baseSales.empty()) return std::nullopt;
    return digitsValue(baseSales);
}
std::int64_t TaxSettings::interimTaxValue() const { return digitsValue(interimTax); }
std::int64_t TaxSettings::interimLocalTaxValue() const { return digitsValue(interimLocalTax); }

std::optional<std::string> encodeTaxSettings(const TaxSettings& s) {
    // Starting from blanks leaves the reserved bytes as the decoder demands them.
    std::string r(kTaxSettingsFieldsWidth + 4, ' ');
    r.replace(0, kMark.size(), kMark);
    r[kVersionAt] = kVersion;
    r[kStatusAt] = static_cast<char>(s.status);
    r[kTaxpayerAt] = static_cast<char>(s.taxpayer);
    r[kMethodAt] = static_cast<char>(s.method);
    r[kAccountingAt] = static_cast<char>(s.accounting);
    r[kPurchaseAt] = static_cast<char>(s.purchaseCalculation);
    r[kRoundingAt] = static_cast<char>(s.rounding);
    r[kAllocationAt] = static_cast<char>(s.allocation);
    // Tested before the narrowing to char, which could hide a bad number: 257 would give 48 + 257
    // = 305, cut to 49, which is '1' and would pass the decoder.
    if (s.mainBusinessType < 1 || s.mainBusinessType > 6) return std::nullopt;
    r[kMainTypeAt] = static_cast<char>('0' + s.mainBusinessType);
    if (!Date::isValid(s.periodStart.year, s.periodStart.month, s.periodStart.day) ||
        !Date::isValid(s.periodEnd.year, s.periodEnd.month, s.periodEnd.day))
        return std::nullopt;
    // The replacement must be exactly eight bytes long, or all later fields would shift.
    r.replace(kStart.at, kStart.width, s.periodStart.compact());
    r.replace(kEnd.at, kEnd.width, s.periodEnd.compact());
    if (!validDigits(s.baseSales, kBaseSales.width) || !validDigits(s.interimTax, kInterim.width) ||
        !validDigits(s.interimLocalTax, kInterimLocal.width) || !validRegistration(s.registrationNumber))
        return std::nullopt;
    putLeft(r, kBaseSales.at, kBaseSales.width, s.baseSales);
    putLeft(r, kInterim.at, kInterim.width, s.interimTax);
    putLeft(r, kInterimLocal.at, kInterimLocal.width, s.interimLocalTax);
    putLeft(r, kRegistration.at, kRegistration.width, s.registrationNumber);
    r[kRegistrationOnlyAt] = s.registrationOnly ? 'Y' : 'N';
    for (int i = 0; i < 4; ++i) {
        const auto bytes = utf8ToCp932(s.*kAccountNames[i]);
        // The limit is 30 bytes after conversion, so 15 double-byte characters fill a field.
        if (!bytes || !putLeft(r, kAccounts[i].at, kAccounts[i].width, *bytes)) return std::nullopt;
    }
    // Comes after all the fields are in place, since the check covers bytes 0-247.
    r.replace(kTaxSettingsFieldsWidth, 4, crc16Digits(std::string_view(r).substr(0, kTaxSettingsFieldsWidth)));
    // Decoding catches what was not tested above: an enum value outside its letters, or a period
    // that ends before it starts.
    if (!decodeTaxSettings(r)) return std::nullopt;
    return r;
}

std::optional<TaxSettings> decodeTaxSettings(std::string_view r) {
    // The length test comes first so that the fixed offsets below stay in range. A longer record
    // is accepted and its bytes past 252 are ignored.
    if (r.size() < kTaxSettingsFieldsWidth + 4 || r.substr(0, kMark.size()) != kMark || r[kVersionAt] != kVersion)
        return std::nullopt;
    if (r.substr(kTaxSettingsFieldsWidth, 4) != crc16Digits(r.substr(0, kTaxSettingsFieldsWidth))) return std::nullopt;
    // Each letter is matched against its enum's values before the casts below, so a decoded
    // setting holds a named enumerator. The sets must follow the enums in the header.
    if (!oneOf(r[kStatusAt], "ET") || !oneOf(r[kTaxpayerAt], "IK") || !oneOf(r[kMethodAt], "GS23") ||
        !oneOf(r[kAccountingAt], "IE") || !oneOf(r[kPurchaseAt], "WT") || !oneOf(r[kRoundingAt], "FRC") ||
        !oneOf(r[kAllocationAt], "IL") || !oneOf(r[kMainTypeAt], "123456") || !oneOf(r[kRegistrationOnlyAt], "YN") ||
        !allBlank(r.substr(kReserved.at, kReserved.width)))
        return std::nullopt;
    TaxSettings s;
    s.status = static_cast<TaxpayerStatus>(r[kStatusAt]);
    s.taxpayer = static_cast<TaxpayerKind>(r[kTaxpayerAt]);
    s.method = static_cast<TaxMethod>(r[kMethodAt]);
    s.accounting = static_cast<TaxAccounting>(r[kAccountingAt]);
    s.purchaseCalculation = static_cast<PurchaseTaxCalculation>(r[kPurchaseAt]);
    s.rounding = static_cast<TaxRounding>(r[kRoundingAt]);
    s.allocation = static_cast<CreditAllocation>(r[kAllocationAt]);
    s.mainBusinessType = r[kMainTypeAt] - '0';
    const auto start = compactDate(r.substr(kStart.at, kStart.width));
    const auto end = compactDate(r.substr(kEnd.at, kEnd.width));
    // A period of a single day is accepted; only an end before the start is refused.
    if (!start || !end || *end < *start) return std::nullopt;
    s.periodStart = *start;
    s.periodEnd = *end;
    const auto base = digitsIn(r, kBaseSales), interim = digitsIn(r, kInterim), local = digitsIn(r, kInterimLocal);
    if (!base || !interim || !local) return std::nullopt;
    s.baseSales = *base;
    s.interimTax = *interim;
    s.interimLocalTax = *local;
    std::string_view registration = r.substr(kRegistration.at, kRegistration.width);
    // Only a wholly blank field means no number; a partly filled one keeps its blanks and fails
    // the test below.
    if (allBlank(registration)) registration = {};
    if (!validRegistration(registration)) return std::nullopt;
    s.registrationNumber = std::string(registration);
    s.registrationOnly = r[kRegistrationOnlyAt] == 'Y';
    for (int i = 0; i < 4; ++i) {
        auto name = nameField(r.substr(kAccounts[i].at, kAccounts[i].width));
        if (!name) return std::nullopt;
        s.*kAccountNames[i] = std::move(*name);
    }
    return s;
}

// Empty when the settings cannot be encoded, so a caller can tell failure from a real line, which
// starts with the mark.
std::string taxSettingsText(const TaxSettings& s) {
    const auto r = encodeTaxSettings(s);
    if (!r) return {};
    // Cut before converting, because the field width counts code page 932 bytes and the UTF-8 text
    // may be longer.
    std::string text = cp932ToUtf8(std::string_view(*r).substr(0, kTaxSettingsFieldsWidth));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::optional<TaxSettings> taxSettingsFromText(std::string_view utf8) {
    auto bytes = utf8ToCp932(utf8);
    if (!bytes || bytes->size() > kTaxSettingsFieldsWidth) return std::nullopt;
    // Puts back the trailing blanks that taxSettingsText removed, so the fields regain their width
    // before the check is computed over them.
    bytes->resize(kTaxSettingsFieldsWidth, ' ');
    *bytes += crc16Digits(*bytes);
    return decodeTaxSettings(*bytes);
}

TaxSettings nextYearTaxSettings(const TaxSettings& s) {
    TaxSettings next = s;
    // As the business year moves: the same days a year on, an end at the end
    // of February staying there, so that a 29th lies in a period too.
    if (const auto year = BusinessYear{s.periodStart, s.periodEnd}.following()) {
        // When no following year can be formed, the copy keeps the current period.
        next.periodStart = year->start;
        next.periodEnd = year->end;
    }
    // These amounts belong to one period; an empty base means unknown, not zero.
    next.baseSales.clear();
    next.interimTax.clear();
    next.interimLocalTax.clear();
    return next;
}

}  // namespace morivane
