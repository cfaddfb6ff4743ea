// The 税区分 of a journal entry, and its block in the entry record's unused
// bytes (offsets 204-235): ASCII, blank-padded, checked by a CRC, so that a
// reader that knows only the plain format passes over it and a block that is
// not exactly ours reads as none.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/date.h"

namespace morivane {

enum class TaxKind : char {
    Sale = 'S',              // 課税売上
    SaleReturn = 'R',        // 課税売上の返還等
    BadDebt = 'B',           // 課税売上の貸倒れ
    BadDebtRecovered = 'C',  // 貸倒れの回収
    ExportSale = 'E',        // 輸出免税売上
    ExemptExport = 'F',      // 非課税資産の輸出等
    ExemptSale = 'X',        // 非課税売上
    Purchase = 'P',          // 課税仕入
    PurchaseReturn = 'Q',    // 課税仕入の返還等
    ExemptPurchase = 'N',    // 非課税仕入
    OutOfScope = 'O',        // 対象外・不課税
    TaxLine = 'T',           // 消費税行
};

enum class TaxSide : char { Debit = 'D', Credit = 'C' };
enum class TaxBasis : char {
    Gross = 'G',  // the amount includes the tax (and every tax line)
    Net = 'N',    // the amount excludes it; the tax is on the entry's tax line
};
enum class PurchaseUse : char {
    Unset = ' ',
    TaxableOnly = 'T',  // 課税売上にのみ対応
    ExemptOnly = 'H',   // 非課税売上にのみ対応
    Common = 'K',       // 共通
};

std::optional<TaxKind> taxKindOf(char letter);
std::string_view taxKindName(TaxKind kind);  // 課税売上, ...
// Kinds that need a rate of the table; the others need none (code 0).
bool taxKindRated(TaxKind kind);
// Kinds whose amount counts + on one side: S, C, E, F, X and Q on the credit
// side, R, B, P and N on the debit side; none for O and T.
std::optional<TaxSide> taxKindNormalSide(TaxKind kind);
bool taxKindIsSale(TaxKind kind);      // S, R, B, C: may carry a 事業区分
bool taxKindIsPurchase(TaxKind kind);  // P, Q: carry a percent and may carry a 用途区分
bool taxKindMayBeNet(TaxKind kind);    // S, R, P, Q

struct TaxCategory {
    TaxSide side = TaxSide::Debit;  // whose account and amount the category belongs to
    TaxKind kind = TaxKind::OutOfScope;
    int rate = 0;                   // a code of the rate table (10, 8); 0 none
    std::optional<int> percent;     // deductible percent of P and Q
    int businessType = 0;           // 事業区分 1-6; 0 blank (the book's main type)
    PurchaseUse use = PurchaseUse::Unset;
    TaxBasis basis = TaxBasis::Gross;
    std::optional<std::int64_t> taxAmount;  // whole yen; none: computed
    int taxAmountDigits = 0;        // as stored, leading zeros included; 0: as few as the value needs
    std::string link;               // four of 0-9A-Z shared with the partner line, or empty

    friend bool operator==(const TaxCategory&, const TaxCategory&) = default;
};

inline constexpr std::size_t kTaxBlockOffset = 204;
inline constexpr std::size_t kTaxBlockWidth = 32;   // with its check
inline constexpr std::size_t kTaxFieldsWidth = 28;  // before the check
inline constexpr std::size_t kTaxAmountWidth = 11;
inline constexpr std::size_t kTaxLinkWidth = 4;

// The 32 bytes of a block; nullopt when a value cannot be stored (a tax
// amount below 0 or past eleven digits, a rate not in the table, ...).
std::optional<std::string> encodeTaxBlock(const TaxCategory& c);
// The category of a block's 32 bytes; nullopt unless mark, version, check
// and every value are valid.
std::optional<TaxCategory> decodeTaxBlock(std::string_view block);
// Whether the bytes start with the block's mark, valid or not.
bool hasTaxMark(std::string_view block);

// Bytes 204-231 as stored, trailing blanks removed: the field of a dump.
std::string taxFieldsText(const TaxCategory& c);
// The category of those bytes, with its check computed: nullopt unless they are valid.
std::optional<TaxCategory> taxCategoryFromFields(std::string_view text);

// What a category breaks beyond its values. The block still reads; the book
// check reports it, the windows refuse it and the report counts the entry as
// 税区分未設定 (all but a missing partner).
enum class TaxRule {
    KindRate,      // the rate does not fit the kind
    RateDate,      // the rate is not valid on the entry's date
    PercentDate,   // the percent does not fit the entry's date
    PercentKind,   // a percent missing on P or Q, or given on another kind
    BusinessType,  // a 事業区分 outside S, R, B, C
    Use,           // a 用途区分 outside P, Q
    Basis,         // basis N outside S, R, P, Q, or a tax line not G
    TaxAmount,     // basis N without a tax amount, or a tax line with one
    Link,          // a line of basis N or a tax line without a link
};

// A set of broken rules: kept in bits, as it is asked of every entry of a journal.
class TaxRuleSet {
public:
    void add(TaxRule r) { bits_ |= bit(r); }
    bool has(TaxRule r) const { return (bits_ & bit(r)) != 0; }
    bool empty() const { return bits_ == 0; }
    // Without the rules given.
    TaxRuleSet without(std::initializer_list<TaxRule> rules) const {
        TaxRuleSet s = *this;
        for (const TaxRule r : rules) s.bits_ &= static_cast<unsigned>(~bit(r));
        return s;
    }
    // In the order of the enumeration.
    std::vector<TaxRule> list() const;

private:
    static unsigned bit(TaxRule r) { return 1u << static_cast<unsigned>(r); }
    unsigned bits_ = 0;
};

// Every rule the category breaks; the date rules only when a date is given.
TaxRuleSet taxRuleFaults(const TaxCategory& c, const std::optional<Date>& date);

// The category as the report's rows and the journal list name it: the kind,
// its rate ("課税売上 8%（軽）") and a percent below 100 ("課税仕入 10% 控除80%",
// "… 控除不可").
std::string taxCategoryLabel(TaxKind kind, int rate, std::optional<int> percent = std::nullopt);
inline std::string taxCategoryLabel(const TaxCategory& c) { return taxCategoryLabel(c.kind, c.rate, c.percent); }

// The four characters of a link: 0-9, A-Z.
bool isTaxLink(std::string_view link);

}  // namespace morivane
