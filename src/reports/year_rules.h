// What the windows ask of the business year: where the entry date starts,
// whether a day lies outside the year, whether the year is over, and the
// questions they ask about it.
#pragma once

#include <optional>
#include <string>

#include "model/book.h"
#include "model/business_year.h"
#include "model/date.h"

namespace morivane {

// The year the book keeps, else the one its 決算期 and 年度 propose, for the
// user to confirm in 基本情報; nullopt when neither gives one.
std::optional<BusinessYear> yearToConfirm(const BookInfo& info);

// The day the entry date starts at: the latest entry's day, or in a book
// without entries the year's first day (today without a year); never outside
// the year (a later day becomes its last, an earlier one its first).
Date entryDateStart(const Book& book, const Date& today);

// True when the book keeps a year and the day lies outside it.
bool outsideYear(const BookInfo& info, const Date& day);

// "日付が会計期間（2025/04/01〜2026/03/31）の外です。このまま追加しますか？"
std::string outsideYearQuestion(const BusinessYear& year);

// True once the year's last day has passed: on its last day the year is not over.
bool yearHasEnded(const BusinessYear& year, const Date& today);

// "会計期間はまだ終わっていません（2026/03/31 まで）。次年度の帳簿を作成しますか？"
std::string yearNotEndedQuestion(const BusinessYear& year);

}  // namespace morivane
