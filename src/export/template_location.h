// Where the template workbooks are found: the current working directory
// first, then the templates installed with the program.
#pragma once

#include <filesystem>
#include <string_view>

namespace morivane {

std::filesystem::path installedTemplateFolder();

// The template's absolute path; SpreadsheetError when neither place has it.
std::filesystem::path findTemplate(std::string_view fileName);

}  // namespace morivane
