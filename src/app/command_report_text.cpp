#include "app/command_report_text.h"

#include <ostream>

namespace morivane::cli {
namespace {

constexpr std::size_t kBlock = 1 << 16;

}  // namespace

ReportTextWriter::ReportTextWriter(Streams io, bool csv) : io_(io), csv_(csv) { buffer_.reserve(kBlock + 4096); }

void ReportTextWriter::field(std::string_view text) {
    if (!csv_) {
        // A line keeps its cells: a separator inside a book's text becomes a blank.
        for (const char ch : text) buffer_ += (ch == '\t' || ch == '\n' || ch == '\r') ? ' ' : ch;
        return;
    }
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        buffer_ += text;
        return;
    }
    buffer_ += '"';
    for (const char ch : text) {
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
