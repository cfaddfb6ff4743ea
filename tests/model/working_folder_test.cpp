/*
 * Checks how the program's working folder is chosen from environment variables and how it is
 * created on disk. The choice is tried under sets of variables that a scoped helper installs and
 * puts back, and the creation runs inside a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "model/working_folder.h"
#include "support/temp_folder.h"

namespace morivane::test {
namespace {

// Sets the variables for the scope, restoring what was there.
class Environment {
public:
    // A null value removes the variable instead of setting it, so that a case can run without it.
    Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // The old value is copied into a string before the change, because the pointer from
            // getenv may not survive the setenv or unsetenv that follows.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    // An empty optional records that the variable did not exist, so the destructor removes it
    // again rather than leaving it set to an empty text.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

// The same folder as the launcher's, so the command line keeps its copies
// where the windows look for them.
TEST(WorkingFolder, TheLaunchersRule) {
    // The program's own variable wins as it stands; otherwise XDG_DATA_HOME is used if it is an
    // absolute path, with the program's name appended, and HOME is the fallback.
    const struct {
        const char *home, *xdg, *own, *folder;
    } cases[] = {
        {"/home/u", nullptr, nullptr, "/home/u/.local/share/morivane"},
        {"/home/u", "/data", nullptr, "/data/morivane"},
        {"/home/u", "relative", nullptr, "/home/u/.local/share/morivane"},
        {"/home/u", "/data", "/books/work", "/books/work"},
    };
    for (const auto& c : cases) {
        // The variables last for one turn of the loop, so no case sees those of the case before.
        Environment env{{"HOME", c.home}, {"XDG_DATA_HOME", c.xdg}, {"MORIVANE_HOME", c.own}};
        EXPECT_EQ(programWorkingFolder(), c.folder);
    }
}

TEST(WorkingFolder, MadePrivateWhereMissingLeftAloneWhereThere) {
    TempFolder dir;
    // The mask belongs to the whole process. Under 022 a plain mkdir would give 0755, so the 0700
    // expected below has to come from the function itself.
    const mode_t mask = umask(022);
    const fs::path made = dir.path / "share" / "morivane";
    // The result is an optional error, so an empty one means success. The missing parent folder is
    // made on the way.
    EXPECT_FALSE(createWorkingFolder(made.string()));
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_directory(dir.path / "share"));

    const fs::path there = dir.path / "there";
    fs::create_directory(there);
    // The folder starts at 0750, which differs from the private 0700, so any change made to it
    // would show.
    fs::permissions(there, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_FALSE(createWorkingFolder(there.string()));
    EXPECT_EQ(fs::status(there).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);

    std::ofstream(dir.path / "file") << "x";
    const auto refused = createWorkingFolder((dir.path / "file").string());
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->text().find("Not a directory"), std::string::npos) << refused->text();
    umask(mask);
}

}  // namespace morivane::test
