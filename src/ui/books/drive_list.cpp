// Mounted file systems as drives, and the dialog's path rules.
#include "ui/books/drive_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace morivane {

namespace {

constexpr char kSeparator = '/';

// The root must end at a separator or at the folder's own end: "/mnt/usb" holds "/mnt/usb/a" but
// not "/mnt/usb2", whose character at index 8 is '2'.
bool isUnder(const std::string& folder, const std::string& root) {
    // "/" already ends in the separator, so the boundary test below would look at the 'h' of
    // "/home" and refuse it.
    if (root == "/") return !folder.empty() && folder.front() == '/';
    if (folder.compare(0, root.size(), root) != 0) return false;
    return folder.size() == root.size() || folder[root.size()] == kSeparator;
}

// Removable media sit one or two levels below their mount folder
// (/media/usb, /media/user/usb, /run/media/user/usb, /mnt/usb); deeper mounts
// belong to the system, not to a medium.
bool isRemovableMount(const QString& mount) {
    struct Place { const char* base; int maxDepth; };
    static constexpr Place places[] = {{"/media/", 2}, {"/run/media/", 2}, {"/mnt/", 1}};
    for (const auto& p : places) {
        const QString base = QString::fromLatin1(p.base);
        if (!mount.startsWith(base)) continue;
        const QString rest = mount.mid(base.size());
        if (rest.isEmpty()) return false;
        // Slashes in the rest give the depth less one: "user/usb" has one and passes the limit of
        // 2, "user/usb/sub" has two and fails.
        return rest.count(QLatin1Char('/')) < p.maxDepth;
    }
    return false;
}

}  // namespace

std::vector<Drive> listDrives() {
    std::vector<Drive> drives;
    drives.push_back({"/", "/"});
    const QString home = QDir::homePath();
    // A home at "/" would list the root twice.
    if (!home.isEmpty() && home != QLatin1String("/"))
        drives.push_back({home.toStdString(), home.toStdString() + " [ホーム]"});

    std::vector<Drive> media;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString mount = volume.rootPath();
        if (!isRemovableMount(mount)) continue;
        std::string caption = mount.toStdString();
        const QString name = volume.displayName();
        // A volume without a label gives its root path as display name, which would only repeat
        // the caption.
        if (!name.isEmpty() && name != mount) caption += " [" + name.toStdString() + "]";
        media.push_back({mount.toStdString(), caption});
    }
    // Sorted first because unique() drops only neighbouring duplicates; a folder mounted over more
    // than once is then listed once.
    std::sort(media.begin(), media.end(), [](const Drive& a, const Drive& b) { return a.root < b.root; });
    media.erase(std::unique(media.begin(), media.end(),
                            [](const Drive& a, const Drive& b) { return a.root == b.root; }),
                media.end());
    drives.insert(drives.end(), media.begin(), media.end());
    return drives;
}

std::size_t driveIndexOf(const std::vector<Drive>& drives, const std::string& folder) {
    std::size_t best = 0;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const std::string& root = drives[i].root;
        // For "/home/u/books", "/" matches with length 1 and "/home/u" then wins with 7, whatever
        // the order of the drives.
        if (isUnder(folder, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

bool driveReadable(const std::string& root) {
    const QFileInfo info(QString::fromStdString(root));
    // Reading a folder gives its names; entering it needs the execute permission as well.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

std::string folderPart(const std::string& path) {
    const auto last = path.rfind(kSeparator);
    // Keeping the separator lets "/book" give "/" instead of an empty folder.
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // Tested after the empty case, since back() on an empty string is undefined.
    if (folder.back() == kSeparator) return folder + name;
    return folder + kSeparator + name;
}

}  // namespace morivane
