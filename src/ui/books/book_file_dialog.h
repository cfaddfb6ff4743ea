// The program's own file dialog for books, in open or save mode.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace morivane {

class BookSession;
class FileBrowser;
class FolderList;
class WindowRegistry;

enum class BookFileDialogMode {
    Open,                   // "ファイルを開く": open is the default button
    Save,                   // "名前をつけて保存": save is the default button
    SaveFromOverwriteSave,  // as Save, but the default stays on the disabled open button
};

class BookFileDialog : public QDialog {
    Q_OBJECT
public:
    BookFileDialog(BookSession& session, WindowRegistry& windows, QWidget* parent);

    void setMode(BookFileDialogMode mode);
    BookFileDialogMode mode() const { return mode_; }
    BookSession& session() const { return session_; }

    // The folder whose book files fileList lists.
    QString folder() const;
    // Shows the folder in folderList and fileList and its drive in driveList; false when
    // it is not a folder.
    bool showFolder(const QString& folder);

    QComboBox* driveList;
    FolderList* folderList;
    QListWidget* fileList;
    QLabel* fileNameLabel;
    QLineEdit* fileNameEdit;
    QPushButton* saveButton;
    QPushButton* openButton;
    QPushButton* cancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void openClicked();
    void saveClicked();
    // The name field with ".tmka" appended unless it ends with it exactly.
    void completeExtension();

    BookSession& session_;
    WindowRegistry& windows_;
    BookFileDialogMode mode_ = BookFileDialogMode::Open;
    FileBrowser* files_;
};

// Shows the book file dialog in the mode; the one already open is reused and
// brought to the front.
BookFileDialog* showBookFileDialog(WindowRegistry& windows, BookSession& session, BookFileDialogMode mode,
                                   QWidget* parent);

}  // namespace morivane
