/*
 * Converts a tax category to and from its fixed-width text block, and checks which rules a
 * readable category still breaks. encodeTaxBlock and decodeTaxBlock share the offsets below, and
 * the encoder passes its result through the decoder, so both accept the same values. The dump's
 * field form is the same block without its check and trailing blanks, and goes through the same
 * two functions. Facts about kinds come from one table, found by letter, while rates and percents
 * are looked up in taxRules(). taxRuleFaults works separately, on combinations of values and on
 * the entry's date, which decoding does not look at.
 */
#include "model/tax_category.h"

#include <array>

#include "model/block_fields.h"
#include "model/crc16.h"
#include "model/tax_rules.h"

namespace morivane {
namespace {

constexpr std::string_view kMark = "TX";
constexpr char kVersion = '1';

// Offsets within the block.
constexpr std::size_t kVersionAt = 2;
constexpr std::size_t kSideAt = 3;
constexpr std::size_t kKindAt = 4;
constexpr std::size_t kRateAt = 5;
constexpr std::size_t kPercentAt = 7;
constexpr std::size_t kTypeAt = 10;
constexpr std::size_t kUseAt = 11;
constexpr std::size_t kBasisAt = 12;
constexpr std::size_t kTaxAmountAt = 13;
constexpr std::size_t kLinkAt = 24;
constexpr std::size_t kCheckAt = 28;
// The link must end where the checked fields end, and the four check digits must fill the rest: 24
// + 4 = 28, 28 + 4 = 32. Moving a field changes the meaning of blocks already stored.
static_assert(kLinkAt + kTaxLinkWidth == kTaxFieldsWidth && kCheckAt + 4 == kTaxBlockWidth);

struct KindTraits {
    TaxKind kind;
    std::string_view name;
    bool rated;
    char normalSide;  // 'D', 'C' or ' '
};
// traits() falls back to row 10, OutOfScope, by number, so a row inserted above it must change
// that number too. A blank side means the kind has no normal side.
constexpr KindTraits kKinds[] = {
    {TaxKind::Sale, "課税売上", true, 'C'},
    {TaxKind::SaleReturn, "課税売上の返還等", true, 'D'},
    {TaxKind::BadDebt, "課税売上の貸倒れ", true, 'D'},
    {TaxKind::BadDebtRecovered, "貸倒れの回収", true, 'C'},
    {TaxKind::ExportSale, "輸出免税売上", false, 'C'},
    {TaxKind::ExemptExport, "非課税資産の輸出等", false, 'C'},
    {TaxKind::ExemptSale, "非課税売上", false, 'C'},
    {TaxKind::Purchase, "課税仕入", true, 'D'},
    {TaxKind::PurchaseReturn, "課税仕入の返還等", true, 'C'},
    {TaxKind::ExemptPurchase, "非課税仕入", false, 'D'},
    {TaxKind::OutOfScope, "対象外・不課税", false, ' '},
    {TaxKind::TaxLine, "消費税行", true, ' '},
};

// By letter, as every entry of a journal asks.
constexpr std::array<signed char, 128> kKindIndex = [] {
    std::array<signed char, 128> index{};
    // Zero is a valid row (Sale), so letters without a kind need -1 to be told apart.
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        index[static_cast<std::size_t>(kKinds[i].kind)] = static_cast<signed char>(i);
    return index;
}();

const KindTraits& traits(TaxKind kind) {
    const auto letter = static_cast<unsigned char>(kind);
    const int i = letter < kKindIndex.size() ? kKindIndex[letter] : -1;
    return kKinds[i >= 0 ? i : 10];  // 10: never reached for a kind of the enum
}

// "00" is accepted without a table lookup and means no rate; any other code must be in the rate
// table.
std::optional<int> rateCode(std::string_view two) {
    if (two.size() != 2 || !isDigits(two)) return std::nullopt;
    const int code = static_cast<int>(digitsValue(two));
    if (code != 0 && !taxRules().rate(code)) return std::nullopt;
    return code;
}

bool validBusinessType(char c) { return c == ' ' || (c >= '1' && c <= '6'); }
bool validUse(char c) { return c == ' ' || c == 'T' || c == 'H' || c == 'K'; }

}  // namespace

std::optional<TaxKind> taxKindOf(char letter) {
    // Through unsigned char, a byte above 127 becomes a large index and is refused by the size
    // test, where a signed char would give a negative one.
    const auto c = static_cast<unsigned char>(letter);
    if (c >= kKindIndex.size() || kKindIndex[c] < 0) return std::nullopt;
    return kKinds[static_cast<std::size_t>(kKindIndex[c])].kind;
}

std::string_view taxKindName(TaxKind kind) { return traits(kind).name; }
bool taxKindRated(TaxKind kind) { return traits(kind).rated; }

std::optional<TaxSide> taxKindNormalSide(TaxKind kind) {
    const char side = traits(kind).normalSide;
    if (side == ' ') return std::nullopt;
    // The table's 'D' and 'C' are the enumerators' own values, so the cast is exact.
    return static_cast<TaxSide>(side);
}

bool taxKindIsSale(TaxKind k) {
    return k == TaxKind::Sale || k == TaxKind::SaleReturn || k == TaxKind::BadDebt || k == TaxKind::BadDebtRecovered;
}
bool taxKindIsPurchase(TaxKind k) { return k == TaxKind::Purchase || k == TaxKind::PurchaseReturn; }
bool taxKindMayBeNet(TaxKind k) {
    return k == TaxKind::Sale || k == TaxKind::SaleReturn || taxKindIsPurchase(k);
}

std::string taxCategoryLabel(TaxKind kind, int rate, std::optional<int> percent) {
    std::string label(taxKindName(kind));
    // Rate 0 and a code missing from the table both leave the rate out. A percent of 100 adds
    // nothing either, so only a reduced deduction shows: 80 gives " 控除80%", 0 its own wording.
    if (const TaxRate* r = rate == 0 ? nullptr : taxRules().rate(rate)) label += " " + r->label;
    if (percent && *percent == 0) label += " 控除不可";
    else if (percent && *percent != 100) label += " 控除" + std::to_string(*percent) + "%";
    return label;
}

bool isTaxLink(std::string_view link) {
    return link.size() == kTaxLinkWidth && link.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                                               std::string_view::npos;
}

bool hasTaxMark(std::string_view block) { return block.substr(0, kMark.size()) == kMark; }

// Starts from blanks, so a field that is not set stays blank and reads back as unset. The range
// tests keep a number within its columns, since a longer replacement would push the later fields
// along. Values that fit but are not valid, such as an unknown rate or a lowercase link, are
// caught by the decoding at the end.
std::optional<std::string> encodeTaxBlock(const TaxCategory& c) {
    std::string b(kTaxBlockWidth, ' ');
    b.replace(0, kMark.size(), kMark);
    b[kVersionAt] = kVersion;
    b[kSideAt] = static_cast<char>(c.side);
    b[kKindAt] = static_cast<char>(c.kind);
    if (c.rate < 0 || c.rate > 99) return std::nullopt;
    b.replace(kRateAt, 2, zeroPadded(c.rate, 2));
    if (c.percent) {
        if (*c.percent < 0 || *c.percent > 100) return std::nullopt;
        b.replace(kPercentAt, 3, zeroPadded(*c.percent, 3));
    }
    if (c.businessType < 0 || c.businessType > 6) return std::nullopt;
    if (c.businessType > 0) b[kTypeAt] = static_cast<char>('0' + c.businessType);
    b[kUseAt] = static_cast<char>(c.use);
    b[kBasisAt] = static_cast<char>(c.basis);
    if (c.taxAmount) {
        // The stored digit count is used again so that a block that was read can be written back
        // with the same bytes: 500 with a count of 5 is stored as "00500".
        if (*c.taxAmount < 0 || !putLeft(b, kTaxAmountAt, kTaxAmountWidth, zeroPadded(*c.taxAmount, c.taxAmountDigits)))
            return std::nullopt;
    }
    if (!c.link.empty() && !putLeft(b, kLinkAt, kTaxLinkWidth, c.link)) return std::nullopt;
    // The check covers all 28 field bytes, blanks included, so it has to be computed after the
    // last field is written.
    b.replace(kCheckAt, 4, crc16Digits(std::string_view(b).substr(0, kTaxFieldsWidth)));
    // Only what reads back is a block.
    if (!decodeTaxBlock(b)) return std::nullopt;
    return b;
}

std::optional<TaxCategory> decodeTaxBlock(std::string_view b) {
    if (b.size() != kTaxBlockWidth || !hasTaxMark(b) || b[kVersionAt] != kVersion) return std::nullopt;
    // Checked before any field is read, so a damaged block gives no category at all rather than a
    // partly right one.
    if (b.substr(kCheckAt, 4) != crc16Digits(b.substr(0, kTaxFieldsWidth))) return std::nullopt;
    TaxCategory c;
    if (b[kSideAt] != 'D' && b[kSideAt] != 'C') return std::nullopt;
    c.side = static_cast<TaxSide>(b[kSideAt]);
    const auto kind = taxKindOf(b[kKindAt]);
    if (!kind) return std::nullopt;
    c.kind = *kind;
    const auto rate = rateCode(b.substr(kRateAt, 2));
    if (!rate) return std::nullopt;
    c.rate = *rate;
    const std::string_view percent = b.substr(kPercentAt, 3);
    // Blank and "000" differ: blank leaves the percent unset, while zero is a percent of its own,
    // meaning nothing is deductible.
    if (!allBlank(percent)) {
        if (!isDigits(percent)) return std::nullopt;
        const int p = static_cast<int>(digitsValue(percent));
        if (!taxRules().knownPercent(p)) return std::nullopt;
        c.percent = p;
    }
    if (!validBusinessType(b[kTypeAt]) || !validUse(b[kUseAt])) return std::nullopt;
    c.businessType = b[kTypeAt] == ' ' ? 0 : b[kTypeAt] - '0';
    c.use = static_cast<PurchaseUse>(b[kUseAt]);
    if (b[kBasisAt] != 'G' && b[kBasisAt] != 'N') return std::nullopt;
    c.basis = static_cast<TaxBasis>(b[kBasisAt]);
    const auto amount = leftDigits(b.substr(kTaxAmountAt, kTaxAmountWidth));
    if (!amount) return std::nullopt;
    // A blank field is valid and leaves taxAmount unset, so the tax is computed later; a stored
    // "0" is a real amount of zero.
    if (!amount->empty()) {
        c.taxAmount = digitsValue(*amount);
        c.taxAmountDigits = static_cast<int>(amount->size());
    }
    const std::string_view link = b.substr(kLinkAt, kTaxLinkWidth);
    if (!allBlank(link)) {
        if (!isTaxLink(link)) return std::nullopt;
        c.link = std::string(link);
    }
    return c;
}

std::string taxFieldsText(const TaxCategory& c) {
    // A category that cannot be encoded gives an empty text, with no other sign of the failure.
    std::string s = encodeTaxBlock(c).value_or(std::string()).substr(0, kTaxFieldsWidth);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::optional<TaxCategory> taxCategoryFromFields(std::string_view text) {
    if (text.size() > kTaxFieldsWidth) return std::nullopt;
    std::string b(text);
    // Puts back the trailing blanks that taxFieldsText removed, since the decoder wants the full
    // width. The check added next matches by construction, so here only the mark, the version and
    // the values can fail.
    b.resize(kTaxFieldsWidth, ' ');
    b += crc16Digits(b);
    return decodeTaxBlock(b);
}

std::vector<TaxRule> TaxRuleSet::list() const {
    std::vector<TaxRule> out;
    // Counts up to Link, which must therefore stay the last enumerator; a rule added after it
    // would be left out of the list.
    for (unsigned r = 0; r <= static_cast<unsigned>(TaxRule::Link); ++r)
        if (has(static_cast<TaxRule>(r))) out.push_back(static_cast<TaxRule>(r));
    return out;
}

TaxRuleSet taxRuleFaults(const TaxCategory& c, const std::optional<Date>& date) {
    TaxRuleSet out;
    const TaxRate* rate = c.rate == 0 ? nullptr : taxRules().rate(c.rate);
    const bool rated = taxKindRated(c.kind);
    // A rated kind needs a rate found in the table, any other kind needs code 0: a Sale with 0 and
    // an ExemptSale with 10 both break this rule.
    if (rated ? rate == nullptr : c.rate != 0) out.add(TaxRule::KindRate);
    if (date && rated && rate && !rate->valid.contains(*date)) out.add(TaxRule::RateDate);
    const bool purchase = taxKindIsPurchase(c.kind);
    if (date && purchase && c.percent && !taxRules().percentValidOn(*c.percent, *date))
        out.add(TaxRule::PercentDate);
    // Unequal in two cases: a purchase without a percent, and another kind with one.
    if (purchase != c.percent.has_value()) out.add(TaxRule::PercentKind);
    if (c.businessType != 0 && !taxKindIsSale(c.kind)) out.add(TaxRule::BusinessType);
    if (c.use != PurchaseUse::Unset && !purchase) out.add(TaxRule::Use);
    const bool taxLine = c.kind == TaxKind::TaxLine;
    if ((c.basis == TaxBasis::Net && !taxKindMayBeNet(c.kind)) || (taxLine && c.basis != TaxBasis::Gross))
        out.add(TaxRule::Basis);
    // On a net basis the tax lies outside the entry's amount, so it must be given; a tax line's
    // own amount already is the tax.
    if ((c.basis == TaxBasis::Net && !c.taxAmount) || (taxLine && c.taxAmount)) out.add(TaxRule::TaxAmount);
    if ((c.basis == TaxBasis::Net || taxLine) && c.link.empty()) out.add(TaxRule::Link);
    return out;
}

}  // namespace morivane
