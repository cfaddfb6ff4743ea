// The standard chart of accounts of a small company, kept in the tree as
// data/standard-chart.txt: one ACCOUNT line a account, as the dump writes
// them, so that `morivane-report import` reads the file as it stands.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "model/book.h"

namespace morivane {

// The accounts of ACCOUNT lines (code, name, category, section, subsection,
// opening balance, tab-separated), in the chart's order; the message names
// the first line that is not one.
std::variant<AccountList, std::string> parseChartText(std::string_view text);

// The file's text as built into the program.
std::string_view standardChartText();

// The standard chart; it is part of the program, so it always parses.
AccountList standardChart();

}  // namespace morivane
