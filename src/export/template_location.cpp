#include "export/template_location.h"

#include <system_error>

#include "export/spreadsheet.h"

#ifndef MORIVANE_TEMPLATE_DIR
#define MORIVANE_TEMPLATE_DIR "/usr/local/share/morivane/templates"
#endif

namespace morivane {

std::filesystem::path installedTemplateFolder() { return MORIVANE_TEMPLATE_DIR; }

std::filesystem::path findTemplate(std::string_view fileName) {
    std::error_code ec;
    const std::filesystem::path name{std::string(fileName)};
    for (const auto& folder : {std::filesystem::current_path(ec), installedTemplateFolder()}) {
        if (folder.empty()) continue;
        const auto candidate = folder / name;
        if (std::filesystem::is_regular_file(candidate, ec)) return std::filesystem::absolute(candidate, ec);
    }
    throw SpreadsheetError("テンプレート「" + std::string(fileName) + "」が見つかりません。");
}

}  // namespace morivane
