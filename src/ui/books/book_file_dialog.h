// Form14: the program's own file dialog for books, in open or save mode.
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

enum class BookFileDialogMode {
    Open,                   // "ファイルを開く": open is the default button
    Save,                   // "名前をつけて保存": save is the default button
    SaveFromOverwriteSave,  // as Save, but the default stays on the disabled open button
};

class Form14 : public QDialog {
    Q_OBJECT
public:
    Form14(BookSession& session, QWidget* parent);

    void setMode(BookFileDialogMode mode);
    BookFileDialogMode mode() const { return mode_; }
    BookSession& session() const { return session_; }

    // The folder whose book files File1 lists.
    QString folder() const;
    // Shows the folder in Dir1 and File1 and its drive in Drive1; false when
    // it is not a folder.
    bool showFolder(const QString& folder);

    QComboBox* Drive1;
    FolderList* Dir1;
    QListWidget* File1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;  // 保存
    QPushButton* Command2;  // 開く
    QPushButton* Command3;  // キャンセル

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void openClicked();
    void saveClicked();
    // The name field with ".tmka" appended unless it ends with it exactly.
    void completeExtension();

    BookSession& session_;
    BookFileDialogMode mode_ = BookFileDialogMode::Open;
    FileBrowser* files_;
};

// Shows the book file dialog in the mode; the one already open for the book is
// reused and brought to the front.
Form14* showBookFileDialog(BookSession& session, BookFileDialogMode mode, QWidget* parent);

}  // namespace morivane
