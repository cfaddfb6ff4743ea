// Where the book file keeps the consumption tax: a block in each entry and
// account record that has one, and record 2 for the settings. A book without
// any of them is written exactly as the plain format writes it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/book.h"
#include "model/book_file.h"

namespace morivane {

// A book with settings runs at least to record 10.
inline constexpr std::uint64_t kRecordsWithTaxSettings = 10;

// How many records a reader takes before the journal: those the counts
// need, and record 2 where the file holds it.
inline std::uint64_t withTaxSettingsRecord(std::uint64_t needed, std::uint64_t inFile) {
    return std::max(needed, std::min<std::uint64_t>(inFile, 2));
}

// The record's block into the entry: the category, or none (and whether a
// block of ours was there that did not read).
void readEntryTax(std::string_view record, JournalEntry& e);
void readAccountTax(std::string_view record, Account& a);
// Record 2's settings, when it holds valid ones.
std::optional<TaxSettings> readTaxSettingsRecord(std::string_view record);

// The settings and every block into the file's bytes, laid out by the writer
// with records 2-10 blank and accounts and entries in the book's orders; a
// book with settings grows to record 10. The failure names the first that
// cannot be stored.
std::optional<BookFileError> putTaxData(std::string& file, const Book& book);

}  // namespace morivane
