// The drive list, folder list and file list of a file dialog working together:
// the folder shown, its files by pattern, and its drive.
#pragma once

#include <functional>
#include <vector>

#include <QObject>
#include <QString>

#include "ui/books/drive_list.h"

class QComboBox;
class QListWidget;
class QWidget;

namespace morivane {

class FolderList;

class FileBrowser : public QObject {
    Q_OBJECT
public:
    // The lists belong to the dialog; pattern is like "*.tmka" (letter case counts).
    FileBrowser(QWidget* dialog, QComboBox* drives, FolderList* folders, QListWidget* files, QString pattern);

    QString folder() const;
    // Lists the shown folder's files again by another pattern.
    void setPattern(QString pattern);
    // Shows the folder in the folder and file lists and its drive in the
    // drive list; false when it is not a folder.
    bool showFolder(const QString& folder);
    // The book file's folder, else the fallback (also when the book's folder
    // has gone).
    void showBookFolderOr(const QString& bookFolder, const QString& fallback);
    // Files the rule names are never listed (the recovery copies among the books).
    void leaveOut(std::function<bool(const QString&)> rule);

private:
    void driveChosen(int index);
    void showDriveOf(const QString& folder);
    void fillFiles(const QString& folder);

    QWidget* dialog_;
    QComboBox* drives_;
    FolderList* folders_;
    QListWidget* files_;
    QString pattern_;
    std::function<bool(const QString&)> leftOut_;
    std::vector<Drive> driveList_;
};

}  // namespace morivane
