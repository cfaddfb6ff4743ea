/*
 * Chooses the working folder from the environment and creates it with the folders above it.
 * Choosing touches no disk folder; creation reports failure with the path and the system's error
 * number.
 */
#include "model/working_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace morivane {
namespace {

// An unset variable and an empty one both give "", so callers fall through alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string homeFolder() {
    if (std::string home = environment("HOME"); !home.empty()) return home;
    // The password entry of the effective user stands in when HOME gives nothing.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

}  // namespace

std::string programWorkingFolder() {
    if (std::string own = environment("MORIVANE_HOME"); !own.empty()) return own;
    // Only an absolute XDG_DATA_HOME counts.
    if (std::string data = environment("XDG_DATA_HOME"); data.starts_with('/')) return data + "/morivane";
    return homeFolder() + "/.local/share/morivane";
}

std::optional<SystemFailure> createWorkingFolder(const std::string& path) {
    struct stat st {};
    if (path.empty()) return std::nullopt;  // the current folder
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return std::nullopt;
        return SystemFailure{path + " を作業フォルダにできません", ENOTDIR};
    }
    // Starting at 1 skips the root slash: "/a/b" makes "/a" here and "/a/b" below.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string above = path.substr(0, slash);
        // EEXIST is the usual answer for folders already there.
        if (::mkdir(above.c_str(), 0755) != 0 && errno != EEXIST)
            return SystemFailure{above + " を作れませんでした", errno};
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return SystemFailure{path + " を作れませんでした", errno};
    return std::nullopt;
}

}  // namespace morivane
