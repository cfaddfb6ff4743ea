/*
 * Takes a bank or card statement from raw bytes to typed cells. decodeText yields the UTF-8 text
 * that parseCsv cuts into rows; findHeader works out the columns from the headings, or
 * parseColumns reads them from a written mapping; statementDate and statementAmount then read
 * single cells. Headings, dates and amounts all pass through trimBlanks and foldWidth before they
 * are compared or parsed, so the width a bank writes in makes no difference. No state is kept
 * between calls.
 */
#include "import/statement.h"

#include <array>

#include "model/cp932.h"

namespace morivane {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// How far down a header row is looked for.
constexpr std::size_t kHeaderSearchRows = 10;

// The code point at s[i] and its length; malformed bytes count as one.
char32_t codePointAt(std::string_view s, std::size_t i, std::size_t& len) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length, and a sequence cut off by the end of the text falls
    // back to one byte. Continuation bytes are not checked here; decodeText asks isUtf8 about the
    // piece itself. E3 80 80 gives n = 3, mask 0x0F and so U+3000.
    std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (i + n > s.size()) n = 1;
    char32_t cp = n == 1 ? b : (b & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    len = n;
    return cp;
}

// Half-width katakana U+FF61..U+FF9F as their full-width forms.
constexpr std::array<char16_t, 63> kHalfWidthKana = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};

// The voiced (mark 0xFF9E) or semi-voiced (0xFF9F) form of a full-width
// katakana, or 0 when it has none.
char32_t voiced(char32_t kana, char32_t mark) {
    // These five kana sit three apart, each followed by its voiced and then its semi-voiced form:
    // ハ, バ at +1, パ at +2.
    const bool ha = kana == U'ハ' || kana == U'ヒ' || kana == U'フ' || kana == U'ヘ' || kana == U'ホ';
    if (mark == 0xFF9F) return ha ? kana + 2 : 0;
    if (ha) return kana + 1;
    if (kana == U'ウ') return U'ヴ';
    // カ to チ sit two apart with the voiced form between; ツ テ ト one apart.
    if (kana >= U'カ' && kana <= U'チ' && (kana - U'カ') % 2 == 0) return kana + 1;
    if (kana == U'ツ' || kana == U'テ' || kana == U'ト') return kana + 1;
    return 0;
}

// Takes off one suffix, so "出金金額(円)" becomes "出金金額". A cell that is nothing but the suffix is left
// whole rather than made empty.
std::string_view withoutYenSuffix(std::string_view s) {
    for (std::string_view suffix : {"(円)", "（円）"})
        if (s.size() > suffix.size() && s.ends_with(suffix)) return s.substr(0, s.size() - suffix.size());
    return s;
}

struct Heading {
    std::string_view text;
    ColumnRole role;
};
// A heading is compared whole and after foldWidth, so an entry must be written in folded form:
// katakana full-width, Latin letters half-width and upper case.
constexpr Heading kHeadings[] = {
    {"日付", ColumnRole::Date},           {"取引日", ColumnRole::Date},
    {"お取引日", ColumnRole::Date},       {"ご利用日", ColumnRole::Date},
    {"摘要", ColumnRole::Description},    {"内容", ColumnRole::Description},
    {"お取引内容", ColumnRole::Description}, {"ご利用店名", ColumnRole::Description},
    {"お引出し", ColumnRole::Withdrawal}, {"出金", ColumnRole::Withdrawal},
    {"出金金額", ColumnRole::Withdrawal}, {"お支払金額", ColumnRole::Withdrawal},
    {"お預入れ", ColumnRole::Deposit},    {"入金", ColumnRole::Deposit},
    {"入金金額", ColumnRole::Deposit},    {"お預り金額", ColumnRole::Deposit},
    {"金額", ColumnRole::Amount},         {"ご利用金額", ColumnRole::Amount},
    {"残高", ColumnRole::Balance},        {"差引残高", ColumnRole::Balance},
};

// The index of a name is the numeric value of its ColumnRole, which parseColumns and columnsText
// cast back. The order must follow the enum, and Balance can go without a name only because it
// comes last there.
constexpr std::string_view kColumnNames[] = {"date", "description", "withdrawal", "deposit", "amount"};

int& columnOf(ColumnMap& m, ColumnRole role) {
    switch (role) {
    case ColumnRole::Date: return m.date;
    case ColumnRole::Description: return m.description;
    case ColumnRole::Withdrawal: return m.withdrawal;
    case ColumnRole::Deposit: return m.deposit;
    case ColumnRole::Balance: return m.balance;
    case ColumnRole::Amount: break;
    }
    return m.amount;
}

// Both of withdrawal and deposit, else the amount alone.
ColumnMap settled(ColumnMap m) {
    if (m.withdrawal >= 0 && m.deposit >= 0) m.amount = -1;
    else m.withdrawal = m.deposit = -1;
    return m;
}

}  // namespace

DecodedText decodeText(std::string_view bytes, TextEncoding choice) {
    const bool bom = bytes.starts_with(kBom);
    // The check runs over all the bytes: without a mark, a single malformed sequence anywhere
    // makes the whole text Shift_JIS.
    if (choice == TextEncoding::Auto) choice = bom || isUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::ShiftJis;
    DecodedText d;
    d.encoding = choice;
    if (choice == TextEncoding::ShiftJis) {
        d.utf8 = cp932ToUtf8(bytes);
        return d;
    }
    if (bom) bytes.remove_prefix(kBom.size());
    if (isUtf8(bytes)) {
        d.utf8 = std::string(bytes);
        return d;
    }
    // Forced UTF-8 over bytes that are not: each malformed byte as U+FFFD.
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t len;
        const char32_t cp = codePointAt(bytes, i, len);
        if (len > 1 && isUtf8(bytes.substr(i, len))) d.utf8.append(bytes.substr(i, len));
        else if (cp < 0x80) d.utf8 += static_cast<char>(cp);
        else d.utf8 += "\xEF\xBF\xBD";
        // After a piece that isUtf8 refuses, only one byte is passed, so that good text behind a
        // broken lead byte survives: E3 41 42 gives U+FFFD, then "A" and "B".
        i += len > 1 && isUtf8(bytes.substr(i, len)) ? len : 1;
    }
    return d;
}

std::vector<CsvRow> parseCsv(std::string_view text) {
    std::vector<CsvRow> rows;
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvRow row;
        // Taken before the row is read, since line breaks inside quoted cells move line on while
        // the row still starts here.
        row.line = line;
        std::string cell;
        bool quoted = false;  // inside a quoted stretch
        bool blank = true;    // nothing but a line break so far
        for (;;) {
            // The end of the text closes the row even inside quotes, so an unmatched quote takes
            // everything after it into one cell. It also supplies the empty last cell of a text
            // ending in a comma.
            if (i >= text.size()) {
                row.cells.push_back(std::move(cell));
                break;
            }
            const char c = text[i++];
            if (quoted) {
                if (c == '"') {
                    if (i < text.size() && text[i] == '"') {
                        cell += '"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    if (c == '\n') ++line;
                    cell += c;
                }
                continue;
            }
            // A quote may open anywhere in a cell and is not kept itself: ab"c,d"e reads as the
            // one cell abc,de. It also makes the row count as non-blank, so a line holding just ""
            // gives a row with one empty cell.
            if (c == '"') {
                quoted = true;
                blank = false;
            } else if (c == ',') {
                row.cells.push_back(std::move(cell));
                cell.clear();
                blank = false;
            } else if (c == '\n' || c == '\r') {
                // CR LF is one line break; a CR alone ends the row as well.
                if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
                ++line;
                row.cells.push_back(std::move(cell));
                break;
            } else {
                cell += c;
                blank = false;
            }
        }
        if (!blank) rows.push_back(std::move(row));
    }
    return rows;
}

bool ColumnMap::complete() const {
    if (date < 0 || description < 0) return false;
    if (amount >= 0) return withdrawal < 0 && deposit < 0;
    return withdrawal >= 0 && deposit >= 0;
}

std::optional<ColumnMap> parseColumns(std::string_view text) {
    ColumnMap m;
    std::size_t start = 0;
    // The <= lets a trailing comma through to one more, empty item, which has no "=" and is
    // refused. Empty text fails the same way.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view name = item.substr(0, eq);
        const std::string_view number = item.substr(eq + 1);
        int* slot = nullptr;
        for (std::size_t k = 0; k < std::size(kColumnNames); ++k)
            if (kColumnNames[k] == name) slot = &columnOf(m, static_cast<ColumnRole>(k));
        // A slot that is no longer -1 means the name came twice. Four digits at most keep n at
        // 9999 or below.
        if (!slot || *slot >= 0 || number.empty() || number.size() > 4) return std::nullopt;
        int n = 0;
        for (const char c : number) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        // Zero would be stored as -1, the mark for a missing column; "amount=3" is stored as 2.
        if (n < 1) return std::nullopt;
        *slot = n - 1;
        if (end == text.size()) break;
    }
    if (!m.complete()) return std::nullopt;
    return m;
}

std::string columnsText(const ColumnMap& columns) {
    // columnOf hands out a writable reference, so it needs a copy of the const argument.
    ColumnMap m = columns;
    std::string out;
    for (std::size_t k = 0; k < std::size(kColumnNames); ++k) {
        const int c = columnOf(m, static_cast<ColumnRole>(k));
        if (c < 0) continue;
        if (!out.empty()) out += ',';
        out += std::string(kColumnNames[k]) + "=" + std::to_string(c + 1);
    }
    return out;
}

std::optional<ColumnRole> headingRole(std::string_view cell) {
    // name is a view into folded, which therefore has to stay a named variable. Folding first also
    // turns "（円）" into "(円)" before the suffix is looked for.
    const std::string folded = foldWidth(trimBlanks(cell));
    const std::string_view name = withoutYenSuffix(folded);
    for (const Heading& h : kHeadings)
        if (h.text == name) return h.role;
    return std::nullopt;
}

std::optional<HeaderRow> findHeader(const std::vector<CsvRow>& rows, std::size_t from) {
    // With from = 0 this looks at rows 0 to 9. Blank lines are not among them, as parseCsv gives
    // no row for those, and the index returned counts from the start of rows, not from `from`.
    for (std::size_t r = from; r < rows.size() && r < from + kHeaderSearchRows; ++r) {
        ColumnMap m;
        for (std::size_t c = 0; c < rows[r].cells.size(); ++c) {
            const auto role = headingRole(rows[r].cells[c]);
            if (!role) continue;
            int& slot = columnOf(m, *role);
            // When two headings name the same role, the leftmost column keeps it.
            if (slot < 0) slot = static_cast<int>(c);
        }
        // complete() refuses a map with both an amount and a withdrawal or deposit column, so a
        // header listing 出金, 入金 and 金額 would be passed over without this step.
        m = settled(m);
        if (m.complete()) return HeaderRow{r, m};
    }
    return std::nullopt;
}

std::string_view trimBlanks(std::string_view t) {
    constexpr std::string_view kWide = "\xE3\x80\x80";  // U+3000
    // Each pass takes one blank off one end, so half- and full-width blanks may be mixed in any
    // order. The result is a view into the argument.
    for (;;) {
        if (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        else if (t.starts_with(kWide)) t.remove_prefix(kWide.size());
        else if (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        else if (t.ends_with(kWide)) t.remove_suffix(kWide.size());
        else return t;
    }
}

std::string foldWidth(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len;
        char32_t cp = codePointAt(s, i, len);
        if (len == 1 && cp >= 0x80) {  // a stray byte stays as it was
            out += s[i++];
            continue;
        }
        i += len;
        // Full-width ASCII lies 0xFEE0 above the plain characters: Ａ, U+FF21, becomes 0x41.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;
        else if (cp == 0x3000) cp = ' ';
        else if (cp == 0x2212) cp = '-';  // the minus sign
        else if (cp >= 0xFF61 && cp <= 0xFF9F) {
            cp = kHalfWidthKana[cp - 0xFF61];
            if (i < s.size()) {
                std::size_t markLen;
                const char32_t mark = codePointAt(s, i, markLen);
                if (mark == 0xFF9E || mark == 0xFF9F) {
                    // The mark is consumed only when it joins: ﾃ and ﾞ become デ. After a kana with
                    // no voiced form it stays for the next round, which writes it as ゛ by itself.
                    if (const char32_t v = voiced(cp, mark)) {
                        cp = v;
                        i += markLen;
                    }
                }
            }
        }
        // Comes after the width step, so that a full-width ａ is raised to "A" too.
        if (cp >= 'a' && cp <= 'z') cp -= 0x20;
        appendUtf8(out, cp);
    }
    return out;
}

std::optional<Date> statementDate(std::string_view cell) {
    const std::string folded = foldWidth(trimBlanks(cell));
    return Date::parse(trimBlanks(folded));
}

std::optional<Amount> statementAmount(std::string_view cell) {
    std::string folded = foldWidth(trimBlanks(cell));
    std::string text;
    std::string_view rest = folded;
    // Yen signs (¥, ￥, and the backslash that Shift_JIS shows as one), 円 and blanks go.
    while (!rest.empty()) {
        bool dropped = false;
        // These are dropped wherever they stand, not just at the ends, while commas and signs are
        // left for Amount::parse: "￥１，２００円" reaches it as "1,200".
        for (std::string_view drop : {"\xC2\xA5", "\xEF\xBF\xA5", "円", "\\", " "}) {
            if (rest.starts_with(drop)) {
                rest.remove_prefix(drop.size());
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            // Copying byte by byte cannot split a match: in UTF-8 none of the dropped strings
            // begins with a continuation byte.
            text += rest.front();
            rest.remove_prefix(1);
        }
    }
    const auto a = Amount::parse(text);
    // A remainder by kScale is a part of a yen, so "12.5" gives nullopt instead of being rounded.
    if (!a || a->units() % Amount::kScale != 0) return std::nullopt;
    return a;
}

}  // namespace morivane
