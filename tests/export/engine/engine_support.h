// What the tests through the real engine share: temporary folders, the
// reading of files, and the check that no office of ours is left running.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace morivane::test {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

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

struct TempFolder {
    fs::path path;
    TempFolder() {
        char name[] = "/tmp/morivane-test-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
    // Names in the folder, for checking that nothing half-written stayed behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

inline fs::path sourceTemplate(const char* name) { return fs::path(MORIVANE_SOURCE_DIR) / "templates" / name; }

}  // namespace morivane::test
