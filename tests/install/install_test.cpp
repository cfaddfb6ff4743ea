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
        // A space in the prefix, as in a user's folder, must survive the
        // desktop entry's and the launcher's quoting.
        prefix_ = fs::temp_directory_path() / ("morivane install-" + std::to_string(getpid()));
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
    EXPECT_EQ(entry.at("Exec"), "\"" + (prefix_ / "libexec/morivane/morivane-start").string() + "\" %f");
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

// The desktop entry and scripts/start both go through the launcher, so the
// program keeps jidouload.dat (and its recovery copy) in one working folder.
TEST_F(Installed, LauncherStartsTheProgramInTheWorkingFolder) {
    const fs::path launcher = prefix_ / "libexec/morivane/morivane-start";
    ASSERT_TRUE(fs::is_regular_file(launcher)) << log_;
    // Without an override it starts the program installed beside it.
    EXPECT_NE(slurp(launcher).find("\"${MORIVANE_PROGRAM:-" + (prefix_ / "bin/morivane").string() + "}\""),
              std::string::npos);

    const fs::path scratch = prefix_ / "scratch";
    const fs::path caller = scratch / "caller";
    fs::create_directories(caller);
    std::ofstream(caller / "book.tmka") << "";
    const fs::path fake = scratch / "fake-morivane";
    std::ofstream(fake) << "#!/bin/sh\npwd\nfor a; do echo \"$a\"; done\n";
    fs::permissions(fake, fs::perms::owner_all);

    struct Case {
        const char* name;
        std::string environment;  // what the user's session sets
        fs::path folder;          // where the program must run
    } const cases[] = {
        {"MORIVANE_HOME", "MORIVANE_HOME='" + (scratch / "own").string() + "' XDG_DATA_HOME=/nowhere", scratch / "own"},
        {"XDG_DATA_HOME", "XDG_DATA_HOME='" + (scratch / "data").string() + "'", scratch / "data/morivane"},
        {"HOME", "HOME='" + (scratch / "home").string() + "'", scratch / "home/.local/share/morivane"},
        {"a relative XDG_DATA_HOME", "HOME='" + (scratch / "home2").string() + "' XDG_DATA_HOME=data",
         scratch / "home2/.local/share/morivane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = run("cd '" + caller.string() +
                                    "' && env -u MORIVANE_HOME -u XDG_DATA_HOME MORIVANE_PROGRAM='" + fake.string() +
                                    "' " + c.environment + " '" + launcher.string() + "' book.tmka -platform offscreen");
        // A book named relative to the caller's folder still names that book.
        EXPECT_EQ(out, c.folder.string() + "\n" + (caller / "book.tmka").string() + "\n-platform\noffscreen\n");
        // It holds copies of books.
        EXPECT_EQ(fs::status(c.folder).permissions() & fs::perms::all, fs::perms::owner_all);
    }
    // A folder that is there already is left as the user made it.
    const fs::path shared = scratch / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    run("MORIVANE_PROGRAM='" + fake.string() + "' MORIVANE_HOME='" + shared.string() + "' '" + launcher.string() + "'");
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

}  // namespace
