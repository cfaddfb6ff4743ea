// Form11, "Excel形式で保存": the file name of every output that saves a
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

class Form11 : public QDialog {
    Q_OBJECT
public:
    // Loads in the folder of the current book, else in the current directory.
    Form11(Module2& output, QWidget* owner);

    // The loaded dialog (shown or hidden); nullptr when it is unloaded.
    static Form11* current();
    // Shows the loaded dialog in front, loading it first when needed.
    static Form11* showFor(Module2& output, QWidget* owner);

    Module2& output() const { return output_; }
    // The folder File1 lists.
    QString folder() const;
    // Shows the folder in Dir1 and File1 and its drive in Drive1; false when
    // it is not a folder.
    bool showFolder(const QString& folder);
    // Where the output saves: the folder, a separator and the name box's text.
    std::string targetPath() const;
    // The type chosen in Combo1.
    FileType fileType() const;

    // What the save button runs; replaced each time the dialog is shown for an output.
    const PendingSave& pendingSave() const { return pending_; }
    void setPendingSave(PendingSave save) { pending_ = std::move(save); }

    QComboBox* Drive1;
    FolderList* Dir1;
    QListWidget* File1;
    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QComboBox* Combo1;  // the file type, .xls first
    QPushButton* Command1;  // 保存
    QPushButton* Command3;  // キャンセル

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void save();
    // Asks before a file of the target's name is replaced; false on No.
    bool confirmReplacing();

    Module2& output_;
    FileBrowser* files_;
    PendingSave pending_;
};

}  // namespace morivane
