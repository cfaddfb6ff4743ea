// A bank or card statement as its CSV file holds it: the text in its
// encoding, the rows and cells, the header row and which column is which.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/amount.h"
#include "model/date.h"

namespace morivane {

enum class TextEncoding { Auto, Utf8, ShiftJis };

struct DecodedText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;  // the one used, never Auto
};

// A byte-order mark or well-formed UTF-8 means UTF-8; anything else is
// Shift_JIS (code page 932). Invalid bytes become U+FFFD.
DecodedText decodeText(std::string_view bytes, TextEncoding choice = TextEncoding::Auto);

struct CsvRow {
    std::size_t line = 0;  // the file's line the row starts on, from 1
    std::vector<std::string> cells;
};

// Comma-separated cells, quoted with '"' ("" inside quotes is one quote;
// quoted cells may hold commas and line breaks). Blank lines give no row.
std::vector<CsvRow> parseCsv(std::string_view utf8);

// Column numbers from 0; -1 when the statement has no such column.
struct ColumnMap {
    int date = -1;
    int description = -1;
    int withdrawal = -1;
    int deposit = -1;
    int amount = -1;  // one signed amount in place of withdrawal and deposit
    int balance = -1;  // the balance after the row: recognised, never read

    // Date, description and either both of withdrawal/deposit or amount alone.
    bool complete() const;
    bool signedAmount() const { return amount >= 0; }
    friend bool operator==(const ColumnMap&, const ColumnMap&) = default;
};

// "date=1,description=2,withdrawal=3,deposit=4" or "...,amount=3": numbers
// from 1, each name once; nullopt for anything else or an incomplete map.
// The balance column has no name here: nothing is read from it.
std::optional<ColumnMap> parseColumns(std::string_view text);
std::string columnsText(const ColumnMap& columns);

// The column a heading names ("日付", "摘要", "お引出し", "残高" ...), or nullopt.
enum class ColumnRole { Date, Description, Withdrawal, Deposit, Amount, Balance };
std::optional<ColumnRole> headingRole(std::string_view cell);

// The header row among the first rows from `from` on (banks put a few lines
// about the account above it): the first whose headings make a complete map.
struct HeaderRow {
    std::size_t index;  // into the rows
    ColumnMap columns;
};
std::optional<HeaderRow> findHeader(const std::vector<CsvRow>& rows, std::size_t from = 0);

// A cell read as the entry window reads its fields, after turning full-width
// digits and signs into half-width ones and dropping blanks around it.
std::optional<Date> statementDate(std::string_view cell);
// Whole yen with optional "," "円" "¥" and sign; nullopt for anything else,
// fractions of a yen included.
std::optional<Amount> statementAmount(std::string_view cell);

// Full-width ASCII as half-width, half-width katakana as full-width (voiced
// marks joined), latin letters upper case, the ideographic space as a blank:
// so that a rule written either way matches a statement written either way.
std::string foldWidth(std::string_view utf8);

// Blanks (half- and full-width) dropped at both ends.
std::string_view trimBlanks(std::string_view text);

}  // namespace morivane
