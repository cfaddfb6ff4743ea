/*
 * Turns a folder and a file name picked by the user into a path and hands it to openBookAt or
 * saveBookAs, which do the file work and tell the user how it went. The mode decides which of the
 * two action buttons is enabled, while FileBrowser ties the drive, folder and file lists together.
 * The path is built from the shown folder and the name field, so a row chosen for opening is first
 * copied into that field. The dialog is listed in the WindowRegistry and leaves it in closeEvent.
 */
#include "ui/books/book_file_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "ui/books/book_file_commands.h"
#include "ui/books/book_session.h"
#include "ui/books/recovery_copy.h"
#include "ui/books/drive_list.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/books/file_browser.h"
#include "ui/books/folder_list.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

// Used both as the list's filter, "*.tmka", and as the ending added to typed names, so saved names
// match what the list shows.
const QString kExtension = QStringLiteral(".tmka");

QRect twipsRect(int x, int y, int w, int h) {
    return QRect(twips(x), twips(y), twips(w), twips(h));
}

}  // namespace

BookFileDialog::BookFileDialog(BookSession& session, WindowRegistry& windows, QWidget* parent)
    : QDialog(parent),
      driveList(new QComboBox(this)),
      folderList(new FolderList(this)),
      fileList(new QListWidget(this)),
      fileNameLabel(new QLabel(QStringLiteral("ファイル名"), this)),
      fileNameEdit(new QLineEdit(this)),
      saveButton(new QPushButton(QStringLiteral("保存(&S)"), this)),
      openButton(new QPushButton(QStringLiteral("開く(&O)"), this)),
      cancelButton(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      session_(session),
      windows_(windows),
      files_(new FileBrowser(this, driveList, folderList, fileList, QStringLiteral("*") + kExtension)) {
    setFixedDialogFrame(this, 5850, 4395);
    // The recovery copy is the program's own: it is offered at start, not opened as a book.
    files_->leaveOut([](const QString& name) { return isRecoveryCopyName(name.toStdString()); });

    // Positions are in twips. The right column ends at one edge: 2940 + 2790 = 5730 for the folder
    // list and 4380 + 1350 = 5730 for the cancel button.
    fileNameLabel->setGeometry(twipsRect(120, 120, 2700, 255));
    fileNameEdit->setGeometry(twipsRect(120, 390, 2700, 330));
    fileList->setGeometry(twipsRect(120, 840, 2700, 2760));
    folderList->setGeometry(twipsRect(2940, 120, 2790, 2520));
    driveList->setGeometry(twipsRect(2940, 2760, 2790, 345));
    saveButton->setGeometry(twipsRect(1440, 3840, 1380, 405));
    openButton->setGeometry(twipsRect(2940, 3840, 1320, 405));
    cancelButton->setGeometry(twipsRect(4380, 3840, 1350, 405));
    setTabOrder(fileNameEdit, fileList);
    setTabOrder(fileList, folderList);
    setTabOrder(folderList, driveList);
    setTabOrder(driveList, saveButton);
    setTabOrder(saveButton, openButton);
    setTabOrder(openButton, cancelButton);
    fileNameEdit->setFocus();

    fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(saveButton, &QPushButton::clicked, this, &BookFileDialog::saveClicked);
    connect(openButton, &QPushButton::clicked, this, &BookFileDialog::openClicked);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    // A double-click opens the book; saving takes the name only, as a click
    // on 保存 asks before replacing a file.
    connect(fileList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // openClicked reads the selection, so the clicked row has to be selected first.
        fileList->setCurrentItem(item);
        if (mode_ == BookFileDialogMode::Open)
            openClicked();
        else
            fileNameEdit->setText(item->text());
    });

    files_->showBookFolderOr(QString::fromStdString(folderPart(session_.book().path)), windows_.workingFolder());

    // Only a starting state: showBookFileDialog passes a callback that sets the mode really asked
    // for.
    setMode(BookFileDialogMode::Open);
}

void BookFileDialog::setMode(BookFileDialogMode mode) {
    mode_ = mode;
    const bool open = mode == BookFileDialogMode::Open;
    setWindowTitle(open ? QStringLiteral("ファイルを開く") : QStringLiteral("名前をつけて保存"));
    saveButton->setEnabled(!open);
    openButton->setEnabled(open);
    // For SaveFromOverwriteSave both open and saveIsDefault are false, so Enter in the name field
    // meets a disabled default button and saves nothing; the user has to press 保存.
    const bool saveIsDefault = mode == BookFileDialogMode::Save;
    saveButton->setDefault(saveIsDefault);
    openButton->setDefault(!saveIsDefault);
}

QString BookFileDialog::folder() const { return files_->folder(); }

bool BookFileDialog::showFolder(const QString& folder) { return files_->showFolder(folder); }

// The match is exact: "a" becomes "a.tmka", "a.tmka" stays, and "a.TMKA" becomes "a.TMKA.tmka".
// Callers test for an empty name first, as it would otherwise turn into ".tmka".
void BookFileDialog::completeExtension() {
    if (!fileNameEdit->text().endsWith(kExtension, Qt::CaseSensitive))
        fileNameEdit->setText(fileNameEdit->text() + kExtension);
}

// A selected row takes precedence over text typed in the name field.
void BookFileDialog::openClicked() {
    const auto selected = fileList->selectedItems();
    if (!selected.isEmpty()) fileNameEdit->setText(selected.front()->text());
    if (fileNameEdit->text().isEmpty()) {
        messenger().tell(this, QStringLiteral("ファイル名を入力してください。"), MessageIcon::None);
        return;
    }
    completeExtension();
    // The result is not used: the dialog closes whether or not a book was opened. A save dialog
    // queued by askToSaveFirst appears from a zero timer, so after this close.
    openBookAt(session_, windows_, joinPath(folder().toStdString(), fileNameEdit->text().toStdString()), this);
    close();
}

void BookFileDialog::saveClicked() {
    if (fileNameEdit->text().isEmpty()) {
        messenger().tell(this, QStringLiteral("ファイル名を入力してください。"), MessageIcon::None);
        return;
    }
    completeExtension();
    // saveBookAs does not ask about replacing a file, so the question is put here. A refusal keeps
    // the dialog open with the focus on the name.
    for (int i = 0; i < fileList->count(); ++i) {
        fileList->setCurrentRow(i);
        if (fileList->item(i)->text() != fileNameEdit->text()) continue;
        if (!messenger().ask(this, QString::fromUtf8(kReplaceFileQuestion), MessageIcon::Question, false)) {
            fileNameEdit->setFocus();
            return;
        }
        break;
    }
    // A successful save emits BookSession::saved inside this call. askToSaveFirst ties its
    // follow-up to this dialog, so the dialog must still exist at that point.
    saveBookAs(session_, windows_, joinPath(folder().toStdString(), fileNameEdit->text().toStdString()), this);
    close();
}

// QDialog's own handler is not called, as it would call reject(), which here clicks cancel and
// closes again.
void BookFileDialog::closeEvent(QCloseEvent* event) {
    windows_.release(this);
    event->accept();
}

// Escape takes the same way out as the cancel button, and so reaches closeEvent.
void BookFileDialog::reject() { cancelButton->click(); }

BookFileDialog* showBookFileDialog(WindowRegistry& windows, BookSession& session, BookFileDialogMode mode,
                                   QWidget* parent) {
    return windows.show<BookFileDialog>([&] { return new BookFileDialog(session, windows, parent); },
                                        [mode](BookFileDialog& dialog) { dialog.setMode(mode); });
}

}  // namespace morivane
