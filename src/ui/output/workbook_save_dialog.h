// "Excel形式で保存": the file name of every output that saves a
// workbook; its save runs the pending save it was last shown for.
#pragma once

#include <string>

#include <QDialog>
#include <QString>

#include "export/file_types.h"
#include "ui/output/report_output.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace morivane {

class FileBrowser;
class FolderList;

class WorkbookSaveDialog : public QDialog {
    Q_OBJECT
public:
    // Loads in the folder of the current book, else in the working folder.
    // The output shows it through the window registry.
    WorkbookSaveDialog(ReportOutput& output, QWidget* owner);

    ReportOutput& output() const { return output_; }
    // The folder fileList lists.
    QString folder() const;
    // Shows the folder in folderList and fileList and its drive in driveList; false when
    // it is not a folder.
    bool showFolder(const QString& folder);
    // Where the output saves: the folder, a separator and the name box's text.
    std::string targetPath() const;
    // The type chosen in fileTypeBox.
    FileType fileType() const;

    // What the save button runs; replaced each time the dialog is shown for an output.
    const PendingSave& pendingSave() const { return pending_; }
    void setPendingSave(PendingSave save) { pending_ = std::move(save); }

    QComboBox* driveList;
    FolderList* folderList;
    QListWidget* fileList;
    QLabel* fileNameLabel;
    QLineEdit* fileNameEdit;
    QLabel* fileTypeLabel;
    QComboBox* fileTypeBox;  // .xls first
    QPushButton* saveButton;
    QPushButton* cancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void save();
    // Asks before a file of the target's name is replaced; false on No.
    bool confirmReplacing();

    ReportOutput& output_;
    FileBrowser* files_;
    PendingSave pending_;
};

}  // namespace morivane
