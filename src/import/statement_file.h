// A statement file as the import takes it in: bounded in size and in what
// one line may hold, read in the encoding it is written in (refused, naming
// the line, when it is not valid there) unless an encoding is chosen, and
// with its control characters taken out before anything reaches a book.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "import/statement.h"

namespace morivane {

// Far beyond a year of any account's statement.
inline constexpr std::size_t kMaxStatementBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxStatementLineBytes = 16384;

// The bytes of the file (a pipe or a device too), at most kMaxStatementBytes,
// or a message naming the file as `what`'s ("明細", "ルール").
struct StatementBytes {
    std::string bytes;
    std::string error;  // empty when read
};
StatementBytes readStatementFile(const std::string& path, const std::string& what = "明細");

struct StatementText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;  // the one read in, never Auto
    // The file's lines (from 1) that held control characters, now removed;
    // a tab is read as a blank.
    std::vector<std::size_t> controlCharacterLines;
};

// The text of the statement's bytes; a message naming the first line that
// is too long or, with Auto, not valid in the encoding the bytes look like
// (UTF-8 when they hold more well-formed UTF-8 sequences than stray bytes).
// A chosen encoding reads invalid bytes as U+FFFD.
std::variant<StatementText, std::string> statementText(std::string_view bytes, TextEncoding choice);

// "明細の 3、7 行目" for the lines; the first few only when there are many.
std::string statementLinesLabel(const std::vector<std::size_t>& lines);

}  // namespace morivane
