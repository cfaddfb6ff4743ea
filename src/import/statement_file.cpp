/*
 * Turns a statement's raw bytes into clean UTF-8 text, or into a Japanese message saying why it
 * cannot. Reading only gathers bytes; statementText then checks line lengths, settles the
 * encoding, decodes, and strips control characters last, since that step works on UTF-8. The first
 * failure ends the work and is the one reported. Lines are counted from 1 at '\n' both in the raw
 * bytes and in the decoded text.
 */
#include "import/statement_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/cp932.h"
#include "model/file_descriptor.h"

namespace morivane {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::size_t kLinesNamed = 5;

std::string lineLabel(std::size_t line) { return "明細の " + std::to_string(line) + " 行目"; }

// The lines of the bytes, each without its line break.
template <class F>
void eachLine(std::string_view bytes, F&& f) {
    // The callback returns false to stop early. Cutting before decoding is sound because 0x0A is
    // never a later byte of a character in UTF-8 or Shift_JIS; a '\r' stays in the line.
    std::size_t line = 1;
    for (std::size_t start = 0; start <= bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        if (!f(line, bytes.substr(start, end - start))) return;
        start = end + 1;
    }
}

// Whether the bytes read as UTF-8 more than as anything else: more
// well-formed sequences of two bytes or more than bytes that fit none.
bool looksLikeUtf8(std::string_view bytes) {
    std::size_t sequences = 0, stray = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Zero marks a byte that cannot start a character: a continuation byte, or 0xC0 and 0xC1,
        // which would only begin overlong forms.
        const std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (n == 1) {
            ++i;
        } else if (n > 1 && i + n <= bytes.size() && isUtf8(bytes.substr(i, n))) {
            ++sequences;
            i += n;
        } else {
            // Step one byte only, so that a good sequence starting right after a bad byte is still
            // counted.
            ++stray;
            ++i;
        }
    }
    // A tie is not UTF-8: E3 81 82 FF holds one sequence and one stray byte, so the answer is
    // false.
    return sequences > stray;
}

std::string firstInvalidLine(std::string_view bytes, TextEncoding encoding) {
    std::string message;
    eachLine(bytes, [&](std::size_t line, std::string_view text) {
        // The Shift_JIS side has no validity test of its own; a U+FFFD in the converted line is
        // taken as the sign of a bad byte.
        const bool valid = encoding == TextEncoding::Utf8
                               ? isUtf8(text)
                               : cp932ToUtf8(text).find("\xEF\xBF\xBD") == std::string::npos;
        if (!valid)
            message = lineLabel(line) + "に、" + (encoding == TextEncoding::Utf8 ? "UTF-8" : "Shift_JIS") +
                      " として読めないバイトがあります。";
        return valid;
    });
    return message;
}

// Control characters out of the text, line by line; the lines they were on.
std::vector<std::size_t> removeControlCharacters(std::string& utf8) {
    std::vector<std::size_t> lines;
    std::string out;
    out.reserve(utf8.size());
    std::size_t line = 1;
    bool marked = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == '\n') {
            ++line;
            marked = false;
            out += '\n';
            continue;
        }
        if (b == '\r') {
            out += '\r';
            continue;
        }
        if (b == '\t') {
            out += ' ';
            continue;
        }
        // The controls U+0080 to U+009F take two bytes in UTF-8, C2 80 to C2 9F, so both must go
        // or a lone continuation byte would remain.
        const bool c1 = b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
        if (b < 0x20 || b == 0x7F || c1) {
            if (c1) ++i;
            if (!marked) lines.push_back(line);
            marked = true;
            continue;
        }
        out += utf8[i];
    }
    utf8 = std::move(out);
    return lines;
}

}  // namespace

StatementBytes readStatementFile(const std::string& path, const std::string& what) {
    // The error number comes in as an argument, fixed before the string building below can disturb
    // errno.
    const auto unreadable = [&](int err) {
        return StatementBytes{{}, what + "のファイル " + path + " を読めません（" + std::strerror(err) + "）。"};
    };
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.open()) return unreadable(errno);
    StatementBytes read;
    std::string& bytes = read.bytes;
    std::size_t got = 0;
    // Read to one byte past the limit: a file that reaches it is too large.
    while (got <= kMaxStatementBytes) {
        // Grows by 1 MiB only when full, and got is within the limit here, so read is never asked
        // for zero bytes, whose result of 0 would pass for the end of the file.
        if (got == bytes.size()) bytes.resize(std::min(kMaxStatementBytes + 1, bytes.size() + (std::size_t{1} << 20)));
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return unreadable(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A file of exactly 67108864 bytes passes; one byte more is refused.
    if (got > kMaxStatementBytes)
        return StatementBytes{{}, what + "のファイル " + path + " は大きすぎます（" +
                                      std::to_string(kMaxStatementBytes >> 20) + " MB まで）。"};
    // Drops the unfilled tail of the last growth.
    bytes.resize(got);
    return read;
}

std::variant<StatementText, std::string> statementText(std::string_view bytes, TextEncoding choice) {
    std::string tooLong;
    eachLine(bytes, [&](std::size_t line, std::string_view text) {
        if (text.size() <= kMaxStatementLineBytes) return true;
        tooLong = lineLabel(line) + "が長すぎます（1 行 " + std::to_string(kMaxStatementLineBytes) + " バイトまで）。";
        return false;
    });
    if (!tooLong.empty()) return tooLong;
    if (choice == TextEncoding::Auto) {
        const bool bom = bytes.starts_with(kBom);
        const std::string_view body = bom ? bytes.substr(kBom.size()) : bytes;
        if (!isUtf8(body)) {
            // A byte order mark settles it as UTF-8 even when stray bytes outnumber the sequences.
            const TextEncoding seen = bom || looksLikeUtf8(body) ? TextEncoding::Utf8 : TextEncoding::ShiftJis;
            if (std::string invalid = firstInvalidLine(body, seen); !invalid.empty()) return invalid;
        }
    }
    const DecodedText decoded = decodeText(bytes, choice);
    StatementText text{decoded.utf8, decoded.encoding, {}};
    text.controlCharacterLines = removeControlCharacters(text.utf8);
    return text;
}

std::string statementLinesLabel(const std::vector<std::size_t>& lines) {
    std::string out = "明細の ";
    // Seven lines show as the first five numbers followed by "ほか 2 行".
    for (std::size_t k = 0; k < lines.size() && k < kLinesNamed; ++k) out += (k ? "、" : "") + std::to_string(lines[k]);
    out += " 行目";
    if (lines.size() > kLinesNamed) out += "ほか " + std::to_string(lines.size() - kLinesNamed) + " 行";
    return out;
}

}  // namespace morivane
