#include "export/template_location.h"

#include <system_error>
#include <vector>

#include "export/spreadsheet.h"

#ifndef MORIVANE_TEMPLATE_DIR
#define MORIVANE_TEMPLATE_DIR "/usr/local/share/morivane/templates"
#endif

namespace morivane {
namespace fs = std::filesystem;

fs::path installedTemplateFolder() {
    // Beside the program first, so that an installed tree can be moved.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path relative = exe.parent_path().parent_path() / "share/morivane/templates";
        if (fs::is_directory(relative, ec)) return relative;
    }
    return MORIVANE_TEMPLATE_DIR;
}

fs::path findTemplate(std::string_view fileName) {
    std::error_code ec;
    const fs::path name{std::string(fileName)};
    std::vector<fs::path> folders = {fs::current_path(ec), installedTemplateFolder()};
#ifdef MORIVANE_SOURCE_TEMPLATE_DIR
    // A program run from its build tree uses the templates of its sources.
    folders.emplace_back(MORIVANE_SOURCE_TEMPLATE_DIR);
#endif
    for (const auto& folder : folders) {
        if (folder.empty()) continue;
        const auto candidate = folder / name;
        if (fs::is_regular_file(candidate, ec)) return fs::absolute(candidate, ec);
    }
    throw SpreadsheetError("テンプレート「" + std::string(fileName) + "」が見つかりません。");
}

}  // namespace morivane
