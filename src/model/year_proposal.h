// The business year read from the free texts of the basic information, for
// books that do not keep it as dates yet and for the new-book wizard.
#pragma once

#include <optional>
#include <string_view>

#include "model/business_year.h"

namespace morivane {

// 決算期 names the closing day: "3月期末", "3月末", "3月31日", "2月20日",
// with half- or full-width digits. 年度 names the year in which the business
// year begins ("2025年度", "２０２５年度", "令和7年度", "令和元年度",
// "平成16年度", "R7年度", "H16"), or, as "2026年3月期", the year in which it
// closes (its month then stands for an unreadable 決算期). "3月期末" with
// "2025年度" gives 2025/04/01–2026/03/31; "12月期末" with "2025年度"
// 2025/01/01–2025/12/31. nullopt when either cannot be read.
std::optional<BusinessYear> proposeBusinessYear(std::string_view closingPeriod, std::string_view fiscalYear);

}  // namespace morivane
