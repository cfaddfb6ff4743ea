/*
 * Keeps the three lists of a file dialog in step, with the folder list's path as the one record of
 * where the dialog stands. A change of that path refills the files and selects the matching drive,
 * while a drive chosen by the user works the other way, by setting the path.
 */
#include "ui/books/file_browser.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>

#include "ui/books/folder_list.h"
#include "ui/widgets/messenger.h"

namespace morivane {

FileBrowser::FileBrowser(QWidget* dialog, QComboBox* drives, FolderList* folders, QListWidget* files,
                         QString pattern)
    : QObject(dialog),
      dialog_(dialog),
      drives_(drives),
      folders_(folders),
      files_(files),
      pattern_(std::move(pattern)),
      driveList_(listDrives()) {
    drives_->setEditable(false);
    for (const Drive& d : driveList_)
        drives_->addItem(QString::fromStdString(d.caption), QString::fromStdString(d.root));
    // Connected after the filling: the first item added becomes current and would otherwise count
    // as a drive chosen.
    connect(drives_, &QComboBox::currentIndexChanged, this, &FileBrowser::driveChosen);
    connect(folders_, &FolderList::pathChanged, this, [this](const QString& folder) {
        fillFiles(folder);
        showDriveOf(folder);
    });
}

QString FileBrowser::folder() const { return folders_->path(); }

void FileBrowser::setPattern(QString pattern) {
    pattern_ = std::move(pattern);
    fillFiles(folders_->path());
}

bool FileBrowser::showFolder(const QString& folder) {
    if (!folders_->setPath(folder)) return false;
    // Unchanged folders are listed again too: files may have come or gone.
    fillFiles(folders_->path());
    showDriveOf(folders_->path());
    return true;
}

void FileBrowser::showBookFolderOr(const QString& bookFolder, const QString& fallback) {
    // When the fallback is no folder either, the lists stay as they were.
    if (bookFolder.isEmpty() || !showFolder(bookFolder)) showFolder(fallback);
}

void FileBrowser::showDriveOf(const QString& folder) {
    // Unblocked, showing "/media/usb/books" would select the drive "/media/usb", and driveChosen()
    // would then jump to that drive's root.
    const QSignalBlocker quiet(drives_);
    drives_->setCurrentIndex(static_cast<int>(driveIndexOf(driveList_, folder.toStdString())));
}

void FileBrowser::driveChosen(int index) {
    const QString root = drives_->itemData(index).toString();
    if (!driveReadable(root.toStdString()) || !folders_->setPath(root)) {
        // The folder list has not moved, so the box returns to the drive of the folder still shown
        // before the message appears.
        showDriveOf(folders_->path());
        messenger().tell(dialog_, QStringLiteral("エラーが発生しました。デバイスを確認してください。"),
                         MessageIcon::Error);
    }
}

void FileBrowser::leaveOut(std::function<bool(const QString&)> rule) {
    leftOut_ = std::move(rule);
    fillFiles(folder());
}

void FileBrowser::fillFiles(const QString& folder) {
    files_->clear();
    // As a file list shows them: by name, letter case aside.
    QStringList names = QDir(folder).entryList({pattern_}, QDir::Files | QDir::CaseSensitive, QDir::Name | QDir::IgnoreCase);
    // An unset rule must not be called; without one the pattern alone decides.
    if (leftOut_) names.removeIf(leftOut_);
    files_->addItems(names);
}

}  // namespace morivane
