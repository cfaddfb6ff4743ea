// Reading what the private PDF printer of the print tests made.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace morivane::test {

namespace fs = std::filesystem;

// What a shell command prints on standard output.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (const std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Where the PDF printer puts the jobs of this user.
inline fs::path pdfFolder() {
    const passwd* pw = ::getpwuid(::geteuid());
    return fs::path(pw ? pw->pw_dir : "/root") / "PDF";
}

// The printer names its files after the job, so a file may come again under
// an old name: its time tells it apart.
using PdfFiles = std::map<fs::path, fs::file_time_type>;
inline PdfFiles pdfs() {
    PdfFiles out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pdfFolder(), ec))
        if (e.path().extension() == ".pdf") out[e.path()] = fs::last_write_time(e.path(), ec);
    return out;
}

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

}  // namespace morivane::test
