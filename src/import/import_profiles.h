// Named column mappings, one for each bank or card a user imports from, so the
// next statement of the same bank needs no mapping again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "import/statement.h"

namespace morivane {

struct ImportProfile {
    std::string name;
    TextEncoding encoding = TextEncoding::Auto;
    ColumnMap columns;
    std::string account;  // the book's account the statement belongs to
    std::size_t skipLines = 0;  // 先頭から N 行を読み飛ばす
    friend bool operator==(const ImportProfile&, const ImportProfile&) = default;
};

// "NAME<TAB>ENCODING<TAB>COLUMNS<TAB>ACCOUNT[<TAB>SKIP]" a line, in UTF-8;
// ENCODING is auto, utf-8 or shift_jis, COLUMNS as the command line's
// --columns, SKIP the lines to skip, written only when there are any (so a
// file without skips reads as before). Lines that do not read are passed
// over: a damaged file loses only those profiles.
std::vector<ImportProfile> parseProfiles(std::string_view bytes);
std::string profilesText(const std::vector<ImportProfile>& profiles);

// The file the windows keep the profiles in, inside the working folder.
inline constexpr std::string_view kProfilesFileName = "torikomi-profiles.tsv";

}  // namespace morivane
