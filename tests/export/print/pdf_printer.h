// The private print server of the print tests: started once per test program
// by whoever runs it, its printer "PDF" writing every job as a PDF into the
// server's own folder, and the reading of those PDFs.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "support/engine_support.h"

namespace morivane::test {

namespace fs = std::filesystem;


// A CUPS server of our own with the PDF printer as default, for the whole
// test program; always stopped again, with everything it printed.
class PrivateCups : public ::testing::Environment {
public:
    void SetUp() override {
        char name[] = "/tmp/morivane-cups-XXXXXX";
        dir_ = ::mkdtemp(name);
        // The filters of a server run by root run as another user and must reach the spool inside.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        const std::string said = commandOutput(quoted(script()) + " start " + quoted(dir_ / "server") + " 2>&1");
        const fs::path socket = dir_ / "server" / "cups.sock";
        ASSERT_TRUE(fs::exists(socket)) << said;
        ::setenv("CUPS_SERVER", socket.c_str(), 1);
    }
    void TearDown() override {
        if (dir_.empty()) return;
        commandOutput(quoted(script()) + " stop " + quoted(dir_ / "server"));
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

private:
    static fs::path script() { return fs::path(MORIVANE_SOURCE_DIR) / "scripts" / "cups-test-server"; }
    fs::path dir_;
};

// Where the PDF printer of the server in CUPS_SERVER puts its jobs.
inline fs::path pdfFolder() {
    const char* server = std::getenv("CUPS_SERVER");
    return server ? fs::path(server).parent_path() / "pdf" : fs::path();
}

// The PDFs printed so far; each job has a file of its own.
inline std::map<fs::path, fs::file_time_type> pdfs() {
    std::map<fs::path, fs::file_time_type> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pdfFolder(), ec))
        if (e.path().extension() == ".pdf") out[e.path()] = fs::last_write_time(e.path(), ec);
    return out;
}
using PdfFiles = std::map<fs::path, fs::file_time_type>;

// 0 while the file is not yet a complete PDF.
inline int pageCount(const fs::path& pdf) {
    const std::string info = commandOutput("pdfinfo " + quoted(pdf) + " 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

inline std::string pageText(const fs::path& pdf, int page) {
    return commandOutput("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                         quoted(pdf) + " - 2>/dev/null");
}

// The next PDF not among before, complete; empty when none comes in time.
inline fs::path awaitNewPdf(const PdfFiles& before, std::chrono::seconds wait = std::chrono::seconds(90)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& [p, time] : pdfs())
            if (!before.count(p) && pageCount(p) > 0) return p;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return {};
}

}  // namespace morivane::test
