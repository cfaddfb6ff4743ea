// What the tests through the real engine share: the templates of the source
// tree and the check that no office of ours is left running.
#pragma once

#include <unistd.h>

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

inline fs::path sourceTemplate(const char* name) { return fs::path(MORIVANE_SOURCE_DIR) / "templates" / name; }

}  // namespace morivane::test
