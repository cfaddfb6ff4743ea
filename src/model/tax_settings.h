// The taxpayer's consumption tax settings (消費税の設定), kept in record 2 of
// the book file, which the plain format never writes or reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/date.h"

namespace morivane {

enum class TaxpayerStatus : char { Exempt = 'E', Taxable = 'T' };           // 免税事業者 / 課税事業者
enum class TaxpayerKind : char { Individual = 'I', Corporation = 'K' };     // 個人 / 法人
enum class TaxMethod : char {
    General = 'G',     // 原則課税
    Simplified = 'S',  // 簡易課税
    TwentyPercent = '2',  // 2割特例
    ThirtyPercent = '3',  // 3割特例
};
enum class TaxAccounting : char { Inclusive = 'I', Exclusive = 'E' };       // 税込経理 / 税抜経理
enum class PurchaseTaxCalculation : char { FromTotals = 'W', FromInvoices = 'T' };  // 割戻し / 積上げ
enum class TaxRounding : char { Down = 'F', Nearest = 'R', Up = 'C' };      // 切捨て / 四捨五入 / 切上げ
enum class CreditAllocation : char { Separate = 'I', Proportional = 'L' };  // 個別対応方式 / 一括比例配分方式

std::string_view taxMethodName(TaxMethod m);  // 原則課税, 簡易課税, 2割特例, 3割特例

struct TaxSettings {
    TaxpayerStatus status = TaxpayerStatus::Exempt;
    TaxpayerKind taxpayer = TaxpayerKind::Individual;
    TaxMethod method = TaxMethod::General;
    TaxAccounting accounting = TaxAccounting::Inclusive;
    PurchaseTaxCalculation purchaseCalculation = PurchaseTaxCalculation::FromTotals;
    TaxRounding rounding = TaxRounding::Down;  // of a tax computed for one entry
    CreditAllocation allocation = CreditAllocation::Separate;  // below 95 %
    int mainBusinessType = 1;  // 簡易課税's main 事業区分, 1-6
    Date periodStart;          // 課税期間
    Date periodEnd;
    // Digits as stored, so that a book keeps its bytes; empty: unknown, or 0
    // for the interim amounts.
    std::string baseSales;         // 基準期間の課税売上高
    std::string interimTax;        // 中間納付税額
    std::string interimLocalTax;   // 中間納付譲渡割額
    std::string registrationNumber;  // 登録番号: "T" and 13 digits, or empty
    bool registrationOnly = false;   // taxable only because of the invoice registration
    // Names of the accounts the tax is booked to.
    std::string receivedTaxAccount;  // 仮受消費税
    std::string paidTaxAccount;      // 仮払消費税
    std::string payableTaxAccount;   // 未払消費税
    std::string taxesAccount;        // 租税公課

    std::optional<std::int64_t> baseSalesValue() const;
    std::int64_t interimTaxValue() const;
    std::int64_t interimLocalTaxValue() const;

    friend bool operator==(const TaxSettings&, const TaxSettings&) = default;
};

inline constexpr std::size_t kTaxSettingsRecord = 2;
inline constexpr std::size_t kTaxSettingsFieldsWidth = 248;  // before the check

// The 252 bytes of record 2; nullopt when a value cannot be stored (a name
// past 30 bytes or outside code page 932, a start after the end, ...).
std::optional<std::string> encodeTaxSettings(const TaxSettings& s);
// nullopt unless mark, version, check and every value are valid.
std::optional<TaxSettings> decodeTaxSettings(std::string_view record);

// Bytes 0-247 decoded, trailing blanks removed: the TAXSET line of a dump.
std::string taxSettingsText(const TaxSettings& s);
// Settings from that text, with its check computed; nullopt unless valid.
std::optional<TaxSettings> taxSettingsFromText(std::string_view utf8);

// The settings of the next year's book: the same, with the 課税期間 a year on
// as the business year moves (29 February becomes 28 February; an end on the
// last day of February stays on it) and the 基準期間の課税売上高 and both
// interim amounts blank.
TaxSettings nextYearTaxSettings(const TaxSettings& s);

}  // namespace morivane
