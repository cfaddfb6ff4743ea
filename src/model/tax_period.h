// Where a book's consumption tax settings start: the 課税期間 from the book's
// business year, and the settings a new book is offered.
#pragma once

#include <optional>

#include "model/book.h"

namespace morivane {

// The book's business year where it keeps one, else the year its 決算期 and
// 年度 name; nullopt when neither says.
std::optional<BusinessYear> proposedTaxPeriod(const Book& book);

// What the settings window and the new-book wizard start from: 免税事業者,
// 原則課税, 税込経理, 割戻し, 切捨て, 個別対応, main type 1, the proposed 課税期間
// (the calendar year of `today` when none is), and the first accounts of the
// chart named 仮受消費税, 仮払消費税, 未払消費税 and 租税公課.
TaxSettings initialTaxSettings(const Book& book, const Date& today);

}  // namespace morivane
