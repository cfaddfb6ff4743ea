// Drives and the path rules of the book file dialog.
#include <gtest/gtest.h>

#include "ui/books/drive_list.h"

namespace morivane {
namespace {

// Checks on plain path strings and the real root how a folder is matched to a drive and how paths
// are split and joined. A root matches at a separator, so /home/user2 belongs to / and not to
// /home/user.
TEST(DriveListTest, AFolderBelongsToTheDriveWithTheLongestRootHoldingIt) {
    const std::vector<Drive> drives = {{"/", "/"}, {"/home/user", "home"}, {"/media/user/USB", "USB"}};
    const std::pair<const char*, std::size_t> cases[] = {
        {"/", 0},          {"/etc", 0},          {"/home/user", 1},         {"/home/user/帳簿", 1},
        {"/home/user2", 0}, {"/media/user/USB/a", 2}, {"/media/user/USB2", 0}, {"relative", 0}};
    for (auto [folder, drive] : cases) EXPECT_EQ(driveIndexOf(drives, folder), drive) << folder;
}

// Relies on / being readable and /no-such-medium being absent.
TEST(DriveListTest, TheRootFileSystemComesFirstAndCanBeRead) {
    const auto drives = listDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front().root, "/");
    EXPECT_TRUE(driveReadable("/"));
    EXPECT_FALSE(driveReadable("/no-such-medium"));
}

// The two functions fit together at the root, where no second slash may appear.
TEST(DriveListTest, FolderPartKeepsTheLastSeparatorAndJoiningAddsOne) {
    EXPECT_EQ(folderPart("/home/user/帳簿/2025.tmka"), "/home/user/帳簿/");
    EXPECT_EQ(folderPart("/2025.tmka"), "/");
    EXPECT_EQ(folderPart("2025.tmka"), "");
    EXPECT_EQ(joinPath("/home/user", "a.tmka"), "/home/user/a.tmka");
    EXPECT_EQ(joinPath("/", "a.tmka"), "/a.tmka");
}

}  // namespace
}  // namespace morivane
