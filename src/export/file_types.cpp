/*
 * Maps file types to extensions and back through one table. A name is matched by its exact ending,
 * and .xls is the fallback in both directions.
 */
#include "export/file_types.h"

#include <array>

namespace morivane {
namespace {

// The .xls row must stay first, because fileTypeInfo falls back to front().
constexpr std::array<FileTypeInfo, 4> kTypes{{
    {FileType::Xls, ".xls", "Excel 97-2003 ブック (*.xls)"},
    {FileType::Xlsx, ".xlsx", "Excel ブック (*.xlsx)"},
    {FileType::Ods, ".ods", "OpenDocument スプレッドシート (*.ods)"},
    {FileType::Pdf, ".pdf", "PDF (*.pdf)"},
}};

}  // namespace

std::span<const FileTypeInfo> fileTypes() { return kTypes; }

const FileTypeInfo& fileTypeInfo(FileType type) {
    for (const FileTypeInfo& t : kTypes)
        if (t.type == type) return t;
    return kTypes.front();
}

std::string withExtension(std::string name, FileType type) {
    // The extensions are ASCII, so comparing the last bytes compares the last characters.
    if (!name.ends_with(fileTypeInfo(type).extension)) name += fileTypeInfo(type).extension;
    return name;
}

FileType fileTypeOfName(std::string_view name) {
    // A name in .xlsx does not end in .xls, so row order does not matter here.
    for (const FileTypeInfo& t : kTypes)
        if (name.ends_with(t.extension)) return t.type;
    return FileType::Xls;
}

FileType fileTypeOf(const std::filesystem::path& path) { return fileTypeOfName(path.filename().string()); }

// report.pdf stays as it is; report.txt counts as .xls and becomes report.txt.xls.
std::string withOwnExtension(std::string name) {
    const FileType type = fileTypeOfName(name);
    return withExtension(std::move(name), type);
}

}  // namespace morivane
