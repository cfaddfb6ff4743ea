// A report as text, written row by row: tab-separated cells (a separator
// inside a cell becomes a blank, other control bytes \xNN) or CSV after a
// byte order mark (a text that starts like a formula gets a leading '). Rows go to
// the stream in blocks as they come, so a long report needs no room for its
// whole text.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "app/commands.h"

namespace morivane::cli {

class ReportTextWriter {
public:
    ReportTextWriter(Streams io, bool csv);
    ReportTextWriter(const ReportTextWriter&) = delete;
    ReportTextWriter& operator=(const ReportTextWriter&) = delete;

    // The caption line (CSV: after the byte order mark).
    void caption(std::string_view text);
    // One line of exactly `cells` cells: the missing ones empty, the further ones left out.
    void row(std::span<const std::string_view> texts, std::size_t cells);
    // Sends what is left; kFailed when standard output could not take it all.
    int finish();

private:
    void field(std::string_view text);
    void sendWhenFull();

    Streams io_;
    bool csv_;
    bool started_ = false;
    std::string buffer_;
    std::string cell_;  // a CSV field before its quotes
};

}  // namespace morivane::cli
