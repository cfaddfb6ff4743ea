// A file that names a path, as "jidouload.dat" does: one line, the path in
// double quotes, CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morivane {

std::string pathFileText(const std::string& path);

// The path of the file's first line: its first and last characters (the
// quotes) dropped; empty when the line is shorter than two characters.
std::string pathInFileText(std::string_view text);

// The path named by the folder's file, read without following a link;
// nullopt when it cannot be read.
std::optional<std::string> readPathFileIn(int folderFd, const std::string& name);

}  // namespace morivane
