// The fixed classification lists of accounts and the sign rule of categories.
#pragma once

#include <span>
#include <string_view>

namespace morivane {

inline constexpr std::string_view kAsset = "資産";
inline constexpr std::string_view kLiability = "負債";
inline constexpr std::string_view kCapital = "資本";
inline constexpr std::string_view kRevenue = "収益";
inline constexpr std::string_view kExpense = "費用";

// Categories (所属１) in the order they are offered.
std::span<const std::string_view> categories();
// Sections (所属2) of a category; empty for any other text.
std::span<const std::string_view> sectionsOf(std::string_view category);
// Subsections (所属3) of a section; empty for sections that have none.
std::span<const std::string_view> subsectionsOf(std::string_view section);

// Revenue and expense accounts always open at "0", their field disabled.
bool openingBalanceFixedAtZero(std::string_view category);

// How a posting moves a balance of the category: +1, -1, or 0 for a text
// that is none of the five categories.
enum class PostingSide { Debit, Credit };
int balanceSign(std::string_view category, PostingSide side);

}  // namespace morivane
