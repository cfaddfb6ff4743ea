// Drives of the book file dialog: on this platform, the mounted file systems a
// user keeps books on, and the path rules the dialog relies on.
#pragma once

#include <string>
#include <vector>

namespace morivane {

struct Drive {
    std::string root;     // the folder the drive opens at
    std::string caption;  // what the drive list shows
};

// The root file system first, then the user's home, then removable media
// mounted under /media, /mnt or /run/media.
std::vector<Drive> listDrives();

// The drive that holds the folder: the one with the longest root containing it;
// 0 (the root file system) when none does.
std::size_t driveIndexOf(const std::vector<Drive>& drives, const std::string& folder);

// Whether the drive's folder can be listed now.
bool driveReadable(const std::string& root);

// The folder part of a path, up to and including its last separator; empty
// when the path has none.
std::string folderPart(const std::string& path);

// The folder and a name joined by one separator.
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace morivane
