// scripts/start builds what is out of date, showing the build's progress, and
// says nothing when there is nothing to build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace fs = std::filesystem;
using morivane::test::readBytes;

namespace {

// Runs scripts/start through the shell on a copy of a small project in a temporary folder. SetUp
// copies and configures that project but does not build it; start() runs the script and returns
// its status with the text of both output streams. The test calls it three times on one build
// folder, so each run depends on what the one before left: a first build, nothing to do, then a
// changed source.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

struct Started {
    int status;
    std::string out, err;
};

class StartScript : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(MORIVANE_SOURCE_DIR) / "tests/scripts/start_fixture", source_);
        const std::string configure = std::string("'") + MORIVANE_CMAKE + "' -S " + quoted(source_) + " -B " +
                                      quoted(build_) + " >" + quoted(folder_.path / "configure.log") + " 2>&1";
        ASSERT_EQ(std::system(configure.c_str()), 0) << readBytes(folder_.path / "configure.log");
    }

    Started start() const {
        const fs::path out = folder_.path / "out", err = folder_.path / "err";
        // Input from /dev/null ends at once, so nothing in the script can wait for the keyboard.
        const std::string command = "MORIVANE_BUILD=" + quoted(build_) + " bash " +
                                    quoted(fs::path(MORIVANE_SOURCE_DIR) / "scripts/start") + " book.tmka </dev/null >" +
                                    quoted(out) + " 2>" + quoted(err);
        const int status = std::system(command.c_str());
        return {status, readBytes(out), readBytes(err)};
    }

    // Must stay before source_ and build_: members are initialised in order of declaration, and
    // both use its path.
    morivane::test::TempFolder folder_{"morivane-start"};
    fs::path source_ = folder_.path / "source";
    fs::path build_ = folder_.path / "build";
};

TEST_F(StartScript, ShowsTheBuildOnlyWhenSomethingIsBuilt) {
    const std::string launched = "started book.tmka with " + (build_ / "data/sample-book.tmka").string() + "\n";
    const Started first = start();
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, launched);
    EXPECT_NE(first.err.find("start: ビルドしています…\n"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("Building CXX object"), std::string::npos) << first.err;
    EXPECT_TRUE(first.err.ends_with("start: ビルドが終わりました。起動します。\n")) << first.err;

    const Started again = start();
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, launched);
    EXPECT_EQ(again.err, "") << "an up-to-date build prints nothing";

    // Even an added comment makes the source newer than its object file, so there is something to
    // build again.
    std::ofstream(source_ / "main.cpp", std::ios::app) << "// changed\n";
    const Started changed = start();
    EXPECT_NE(changed.err.find("start: ビルドしています…\n"), std::string::npos) << changed.err;
}

}  // namespace
