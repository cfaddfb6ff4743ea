/*
 * Holds the permitted texts for the three levels of account classification and answers lookups by
 * exact text match, each level's choice selecting the list for the next. The same category texts
 * also decide whether an opening balance is fixed and which way a posting moves a balance.
 */
#include "model/classification.h"

#include <array>

namespace morivane {
namespace {

constexpr std::array<std::string_view, 5> kCategories = {kAsset, kLiability, kCapital, kRevenue, kExpense};

// The lookups return spans over these arrays, which stay valid because the arrays have static
// storage.
constexpr std::array<std::string_view, 3> kAssetSections = {"流動資産", "固定資産", "繰延資産"};
constexpr std::array<std::string_view, 2> kLiabilitySections = {"流動負債", "固定負債"};
constexpr std::array<std::string_view, 5> kCapitalSections = {
    "資本金", "資本剰余金", "利益剰余金", "その他有価証券評価差額金", "自己株式"};
constexpr std::array<std::string_view, 3> kRevenueSections = {"売上高", "営業外収益", "特別利益"};
constexpr std::array<std::string_view, 4> kExpenseSections = {
    "売上原価", "販売費および一般管理費", "営業外費用", "特別損失"};

constexpr std::array<std::string_view, 3> kFixedAssetSubsections = {"有形固定資産", "無形固定資産", "投資等"};
constexpr std::array<std::string_view, 2> kCapitalSurplusSubsections = {"資本準備金", "その他資本準備金"};
constexpr std::array<std::string_view, 3> kRetainedEarningsSubsections = {"利益準備金", "任意積立金", "繰越利益"};

}  // namespace

std::span<const std::string_view> categories() { return kCategories; }

std::span<const std::string_view> sectionsOf(std::string_view category) {
    if (category == kAsset) return kAssetSections;
    if (category == kLiability) return kLiabilitySections;
    if (category == kCapital) return kCapitalSections;
    if (category == kRevenue) return kRevenueSections;
    if (category == kExpense) return kExpenseSections;
    return {};
}

std::span<const std::string_view> subsectionsOf(std::string_view section) {
    // These literals must stay identical to the entries in the section lists above, or a section
    // would lose its subsections.
    if (section == "固定資産") return kFixedAssetSubsections;
    if (section == "資本剰余金") return kCapitalSurplusSubsections;
    if (section == "利益剰余金") return kRetainedEarningsSubsections;
    return {};
}

bool openingBalanceFixedAtZero(std::string_view category) {
    return category == kRevenue || category == kExpense;
}

int balanceSign(std::string_view category, PostingSide side) {
    // The sign for a debit; a credit is its negative. A credit to kLiability gives -(-1) = 1, and
    // an unknown category stays 0 on both sides.
    const int debit = (category == kAsset || category == kExpense) ? 1
                      : (category == kLiability || category == kCapital || category == kRevenue) ? -1
                                                                                                 : 0;
    return side == PostingSide::Debit ? debit : -debit;
}

}  // namespace morivane
