// The kinds of file a saved report or ledger workbook can be, and the name
// rule that gives a typed name its extension.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace morivane {

enum class FileType { Xls, Xlsx, Ods, Pdf };

struct FileTypeInfo {
    FileType type;
    std::string_view extension;  // ".xls"
    std::string_view label;      // what the save dialog lists
};

// Every type, .xls first.
std::span<const FileTypeInfo> fileTypes();
const FileTypeInfo& fileTypeInfo(FileType type);

// The name a typed file name is saved under as that type: its extension
// appended unless the text already ends in exactly that extension (case
// counts: REPORT.XLS becomes REPORT.XLS.xls).
std::string withExtension(std::string name, FileType type);

// The type a name's own extension stands for, exactly (".xlsx", ".ods",
// ".pdf"); any other name is an .xls workbook.
FileType fileTypeOfName(std::string_view name);
FileType fileTypeOf(const std::filesystem::path& path);

// A name given without a type to choose (the command line's OUT): kept when
// it ends in a type's extension, else given ".xls".
std::string withOwnExtension(std::string name);

}  // namespace morivane
