// What the tests through the real engine share: the templates of the source
// tree and the check that no office of ours is left running.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace morivane::test {

namespace fs = std::filesystem;

// Offices started by this process carry its pid in their pipe name.
inline int officesOfThisProcess() {
    const std::string mark = "morivane_" + std::to_string(::getpid()) + "_";
    int found = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string cmdline = readBytes(entry.path() / "cmdline");
        if (cmdline.find(mark) != std::string::npos) ++found;
    }
    return found;
}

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

// A path as one word of a shell command.
inline std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

inline fs::path sourceTemplate(const char* name) { return fs::path(MORIVANE_SOURCE_DIR) / "templates" / name; }

}  // namespace morivane::test
