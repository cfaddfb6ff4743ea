// `cmake --install` into a scratch prefix: the programs, and a desktop entry
// whose icon and book file type a desktop can resolve.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktopEntry(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (line.starts_with('[')) inEntry = line == "[Desktop Entry]";
        else if (auto eq = line.find('='); inEntry && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = fs::temp_directory_path() / ("morivane-install-" + std::to_string(getpid()));
        fs::remove_all(prefix_);
        unsetenv("DESTDIR");
        log_ = run(std::string("\"") + MORIVANE_CMAKE + "\" --install \"" + MORIVANE_BINARY_DIR + "\" --prefix \"" +
                   prefix_.string() + "\" 2>&1");
    }
    static void TearDownTestSuite() { fs::remove_all(prefix_); }

    static fs::path prefix_;
    static std::string log_;
};
fs::path Installed::prefix_;
std::string Installed::log_;

TEST_F(Installed, PutsBothPrograms) {
    const fs::path report = prefix_ / "bin/morivane-report";
    ASSERT_TRUE(fs::is_regular_file(report)) << log_;
    EXPECT_NE(run("\"" + report.string() + "\" --version").find(MORIVANE_VERSION), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/morivane")) << log_;
}

TEST_F(Installed, DesktopOpensBooksWithTheProgram) {
    const fs::path share = prefix_ / "share";
    const auto entry = desktopEntry(share / "applications/morivane.desktop");
    ASSERT_FALSE(entry.empty()) << log_;
    EXPECT_EQ(entry.at("Type"), "Application");
    EXPECT_EQ(entry.at("Exec"), "morivane %f");
    // A Japanese name whatever the desktop's language.
    for (const char* key : {"Name", "Name[ja]"})
        EXPECT_NE(entry.at(key).find("簡易会計"), std::string::npos) << key;
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/apps" / (entry.at("Icon") + ".svg")));

    const std::string type = "application/x-morivane-book";
    EXPECT_EQ(entry.at("MimeType"), type + ";");
    // The install refreshed the file-type database, which maps the extension.
    const std::string globs = slurp(share / "mime/globs2");
    EXPECT_NE(globs.find(type + ":*.tmka"), std::string::npos) << globs;
    EXPECT_TRUE(fs::is_regular_file(share / "icons/hicolor/scalable/mimetypes/application-x-morivane-book.svg"));
}

}  // namespace
