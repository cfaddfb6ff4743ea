/*
 * Turns saved column mappings into tab-separated text and back, one profile a line. Reading
 * decodes the bytes, cuts them into lines and cells, and keeps a line only when its name,
 * encoding, mapping and optional skip count all read. Both directions share the table of encoding
 * names and rely on parseColumns and columnsText being inverses, so a change to one side needs the
 * same change on the other.
 */
#include "import/import_profiles.h"

namespace morivane {
namespace {

constexpr std::pair<TextEncoding, std::string_view> kEncodingNames[] = {
    {TextEncoding::Auto, "auto"}, {TextEncoding::Utf8, "utf-8"}, {TextEncoding::ShiftJis, "shift_jis"}};

// Empty pieces are kept, so an empty account between two tabs still counts as a cell. The pieces
// point into the text behind line, which must outlive them.
std::vector<std::string_view> split(std::string_view line, char by) {
    std::vector<std::string_view> out;
    for (std::size_t start = 0;;) {
        const std::size_t at = line.find(by, start);
        out.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

}  // namespace

std::vector<ImportProfile> parseProfiles(std::string_view bytes) {
    const std::string text = decodeText(bytes).utf8;
    std::vector<ImportProfile> profiles;
    for (std::string_view line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto cells = split(line, '\t');
        if ((cells.size() != 4 && cells.size() != 5) || cells[0].empty()) continue;
        ImportProfile p;
        p.name = cells[0];
        bool known = false;
        for (const auto& [encoding, name] : kEncodingNames)
            if (name == cells[1]) {
                p.encoding = encoding;
                known = true;
            }
        const auto columns = parseColumns(cells[2]);
        if (!known || !columns) continue;
        p.columns = *columns;
        p.account = cells[3];
        if (cells.size() == 5) {
            const std::string_view skip = cells[4];
            // Nine digits at most keep the number within even a 32-bit size_t: "12" builds 0, 1,
            // 12, while a sign, a blank or a tenth digit drops the whole profile.
            if (skip.empty() || skip.size() > 9 || skip.find_first_not_of("0123456789") != std::string_view::npos)
                continue;
            for (const char c : skip) p.skipLines = p.skipLines * 10 + static_cast<std::size_t>(c - '0');
        }
        profiles.push_back(std::move(p));
    }
    return profiles;
}

std::string profilesText(const std::vector<ImportProfile>& profiles) {
    std::string out;
    for (const ImportProfile& p : profiles) {
        std::string_view encoding;
        for (const auto& [e, name] : kEncodingNames)
            if (e == p.encoding) encoding = name;
        out += p.name + '\t' + std::string(encoding) + '\t' + columnsText(p.columns) + '\t' + p.account;
        if (p.skipLines > 0) out += '\t' + std::to_string(p.skipLines);
        out += '\n';
    }
    return out;
}

}  // namespace morivane
