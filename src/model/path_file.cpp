/*
 * Makes and reads the short text that names a path in quotes, with an optional second line for the
 * size and hash of the file it goes with. To check that line, readPathFileIn builds it anew from
 * the bytes the caller holds and compares the two as text; only then does it take the path from
 * the first line.
 */
#include "model/path_file.h"

#include <cstdint>
#include <cstdio>

#include "model/file_descriptor.h"
#include "model/folder_files.h"

namespace morivane {
namespace {

// A path is far shorter; more is no path file of ours.
constexpr std::size_t kMaxPathFileBytes = 65536;

bool continuationByte(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// "#<size> <FNV-1a 64>": enough to tell one copy from another, not a seal.
std::string tieLine(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char ch : bytes) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    // Sixteen digits and the closing NUL. Small hashes are padded with zeros, so equal bytes give
    // the same line.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "#" + std::to_string(bytes.size()) + " " + hex;
}

}  // namespace

std::string pathFileText(const std::string& path) { return "\"" + path + "\"\r\n"; }

std::string pathFileText(const std::string& path, std::string_view belongsTo) {
    return pathFileText(path) + tieLine(belongsTo) + "\r\n";
}

std::string pathInFileText(std::string_view text) {
    std::string_view line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // Characters, not bytes: the quotes are dropped whatever stands inside them.
    std::size_t first = line.empty() ? 0 : 1;
    while (first < line.size() && continuationByte(line[first])) ++first;
    std::size_t last = line.size();
    if (last > 0) --last;
    while (last > 0 && continuationByte(line[last])) --last;
    // A quoted /a is four bytes: first is 1, last is 3, and the two between are the path. A lone
    // quote gives first 1 and last 0, hence the empty result.
    if (line.empty() || last < first) return {};
    return std::string(line.substr(first, last - first));
}

std::optional<std::string> readPathFileIn(int folderFd, const std::string& name,
                                          std::optional<std::string_view> belongsTo) {
    FileDescriptor fd = openOwnFile(folderFd, name);
    if (!fd.open()) return std::nullopt;
    std::string bytes(kMaxPathFileBytes, '\0');
    std::size_t got = 0;
    // A read may bring fewer bytes than asked for, so this goes on to the end of the file or a
    // full buffer; what lies beyond the buffer is not looked at.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (belongsTo) {
        const std::size_t second = bytes.find('\n');
        std::string_view tie = second == std::string::npos ? std::string_view() : std::string_view(bytes).substr(second + 1);
        tie = tie.substr(0, tie.find_first_of("\r\n"));
        // Only a line beginning with # can refuse the path; a missing or different second line
        // makes no claim.
        if (tie.starts_with('#') && tie != tieLine(*belongsTo)) return std::nullopt;
    }
    return pathInFileText(bytes);
}

}  // namespace morivane
