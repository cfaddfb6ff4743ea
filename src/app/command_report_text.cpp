#include "app/command_report_text.h"

#include <ostream>

#include "model/visible_text.h"

namespace morivane::cli {
namespace {

constexpr std::size_t kBlock = 1 << 16;

// A number as the reports print one: [-+]?[0-9][0-9,]*(\.[0-9]+)?
bool printedNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == ',')) ++i;
    if (i == t.size()) return true;
    if (t[i] != '.' || i + 1 == t.size()) return false;
    for (++i; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// Whether the text needs no care: no control byte (C0, DEL, or a lead byte
// of C1 in UTF-8) and, for CSV, no quote or comma. Most cells are such.
bool plainBytes(std::string_view text, bool csv) {
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F || b == 0xC2 || (csv && (b == ',' || b == '"'))) return false;
    }
    return true;
}

}  // namespace

ReportTextWriter::ReportTextWriter(Streams io, bool csv) : io_(io), csv_(csv) { buffer_.reserve(kBlock + 4096); }

void ReportTextWriter::field(std::string_view text) {
    const bool formulaLike =
        csv_ && !text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos;
    if (!formulaLike && plainBytes(text, csv_)) {
        buffer_ += text;
        return;
    }
    if (!csv_) {
        // A line keeps its cells: a separator inside a book's text becomes a
        // blank, any other control byte \xNN.
        std::string blanked(text);
        for (char& ch : blanked)
            if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
        appendVisible(buffer_, blanked);
        return;
    }
    cell_.clear();
    // A text a spreadsheet would take for a formula stays text, as the workbooks keep it.
    if (formulaLike && !printedNumber(text)) cell_ += '\'';
    // Line breaks are the field's own inside its quotes; other control bytes are shown.
    appendVisible(cell_, text, "\t\r\n");
    if (cell_.find_first_of(",\"\r\n") == std::string::npos) {
        buffer_ += cell_;
        return;
    }
    buffer_ += '"';
    for (const char ch : cell_) {
        if (ch == '"') buffer_ += '"';
        buffer_ += ch;
    }
    buffer_ += '"';
}

void ReportTextWriter::caption(std::string_view text) {
    // So that a spreadsheet reads the file as UTF-8.
    if (csv_ && !started_) buffer_ += "\xEF\xBB\xBF";
    started_ = true;
    field(text);
    buffer_ += csv_ ? "\r\n" : "\n";
    sendWhenFull();
}

void ReportTextWriter::row(std::span<const std::string_view> texts, std::size_t cells) {
    if (csv_ && !started_) buffer_ += "\xEF\xBB\xBF";
    started_ = true;
    for (std::size_t c = 0; c < cells; ++c) {
        if (c > 0) buffer_ += csv_ ? ',' : '\t';
        if (c < texts.size()) field(texts[c]);
    }
    buffer_ += csv_ ? "\r\n" : "\n";
    sendWhenFull();
}

void ReportTextWriter::sendWhenFull() {
    if (buffer_.size() < kBlock) return;
    io_.out.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

int ReportTextWriter::finish() {
    if (csv_ && !started_) buffer_ += "\xEF\xBB\xBF";
    started_ = true;
    io_.out.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    io_.out.flush();
    return io_.out ? kOk : kFailed;
}

}  // namespace morivane::cli
