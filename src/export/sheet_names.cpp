/*
 * Decides whether the accounts' names can serve as sheet names in one workbook, and words the
 * refusal when they cannot. checkAccountSheetNames walks the list in order, tests each name by
 * itself with sheetNameProblem, then looks up its case-folded form among the names before it. It
 * stops at the first trouble, so a caller learns of one account at a time. Length and folding both
 * read UTF-8 through nextCodePoint.
 */
#include "export/sheet_names.h"

#include <unordered_map>

#include "model/cp932.h"

namespace morivane {
namespace {

constexpr std::string_view kRenameHint = "「勘定科目設定」で名前を変えてください。";

// Decodes one character; a malformed or cut sequence counts its lead byte as one.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    // The top bits of the lead byte give the number of following bytes: 0xE3 means two more. The
    // index always moves at least one byte, so the loops calling this end.
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return b;
    }
    char32_t cp = b & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

// Maps by fixed offsets within the listed ranges, without the locale; other characters come back
// unchanged. The two skipped code points, 0xD7 and 0x03A2, lie inside their ranges but are not
// capital letters.
char32_t toLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;      // Latin-1 letters
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;               // full-width Ａ-Ｚ
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2) return c + 0x20;  // Greek
    if (c >= 0x0410 && c <= 0x042F) return c + 0x20;               // Cyrillic
    if (c >= 0x0400 && c <= 0x040F) return c + 0x50;               // Cyrillic Ё and kin
    if (c >= 0x2160 && c <= 0x216F) return c + 0x10;               // Roman numerals Ⅰ-Ⅿ
    return c;
}

std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    // Characters from 0x10000 up take a surrogate pair in UTF-16: a kanji such as 科 counts one, an
    // emoji two.
    for (std::size_t i = 0; i < s.size();) n += nextCodePoint(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string accountLabel(const Account& a) {
    return a.name.empty() ? "コード「" + a.code + "」の科目" : "科目「" + a.name + "」（コード「" + a.code + "」）";
}

}  // namespace

std::string foldSheetNameCase(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = nextCodePoint(utf8, i);
        // A real character from 0x80 up takes at least two bytes, so a step of one marks a stray
        // byte. Passing it to appendUtf8 would encode it as a different character.
        if (cp >= 0x80 && i - start == 1)
            out += utf8[start];  // not a character: kept as the byte it is
        else
            appendUtf8(out, toLower(cp));
    }
    return out;
}

// Returns the reason as a clause without a full stop, because checkAccountSheetNames puts it in
// brackets within its sentence. The empty test must come first, as front() and back() need at
// least one character.
std::optional<std::string> sheetNameProblem(std::string_view name) {
    if (name.empty()) return "名前が空です";
    if (utf16Length(name) > kMaxSheetNameLength)
        return "名前が" + std::to_string(kMaxSheetNameLength) + "文字を超えています";
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos)
        return "名前にシート名に使えない文字（: \\ / ? * [ ]）があります";
    if (name.front() == '\'' || name.back() == '\'')
        return "名前の最初か最後にアポストロフィ（'）があります";
    return std::nullopt;
}

std::optional<SheetNameRefusal> checkAccountSheetNames(const AccountList& accounts) {
    std::unordered_map<std::string, std::size_t> seen;  // folded name -> first account
    seen.reserve(accounts.size());
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        const Account& a = accounts.at(i);
        if (const auto problem = sheetNameProblem(a.name))
            return SheetNameRefusal{i, accountLabel(a) + "はシート名にできません（" + *problem + "）。" +
                                           std::string(kRenameHint)};
        // emplace leaves an existing entry alone, so it->second is the earlier account: with
        // "Cash" at 0 and "CASH" at 3, both fold to "cash" and the refusal carries index 3 while
        // naming both.
        const auto [it, fresh] = seen.emplace(foldSheetNameCase(a.name), i);
        if (!fresh) {
            const Account& first = accounts.at(it->second);
            const std::string why = first.name == a.name
                                        ? "は名前が同じため、別々のシートにできません。"
                                        : "はシート名としては同じ名前になります（シート名は英字の大文字と小文字を区別しません）。";
            return SheetNameRefusal{i, accountLabel(first) + "と" + accountLabel(a) + why +
                                           "「勘定科目設定」でどちらかの名前を変えてください。"};
        }
    }
    return std::nullopt;
}

}  // namespace morivane
