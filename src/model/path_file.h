// A file that names a path, as "jidouload.dat" does: one line, the path in
// double quotes, CR LF. A second line may tie it to the bytes of the file it
// goes with ("#<size> <hash>"): written one after the other, the two may be
// of different moments, and then the path is not that file's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morivane {

std::string pathFileText(const std::string& path);
std::string pathFileText(const std::string& path, std::string_view belongsTo);

// The path of the file's first line: its first and last characters (the
// quotes) dropped; empty when the line is shorter than two characters.
std::string pathInFileText(std::string_view text);

// The path named by the folder's file, read without following a link;
// nullopt when it cannot be read, or when it is tied to other bytes than
// `belongsTo` (a file without the second line belongs to any).
std::optional<std::string> readPathFileIn(int folderFd, const std::string& name,
                                          std::optional<std::string_view> belongsTo = std::nullopt);

}  // namespace morivane
