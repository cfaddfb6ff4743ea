// Form14: the book file dialog.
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
#include "ui/books/drive_list.h"
#include "ui/widgets/fixed_dialog.h"
#include "ui/books/file_browser.h"
#include "ui/books/folder_list.h"
#include "ui/widgets/messenger.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/single_window_slot.h"

namespace morivane {

namespace {

const QString kExtension = QStringLiteral(".tmka");

SessionWindowSlot<Form14>& openDialog() {
    static SessionWindowSlot<Form14> slot;
    return slot;
}

QRect twipsRect(int x, int y, int w, int h) {
    return QRect(twips(x), twips(y), twips(w), twips(h));
}

}  // namespace

Form14::Form14(BookSession& session, QWidget* parent)
    : QDialog(parent),
      Drive1(new QComboBox(this)),
      Dir1(new FolderList(this)),
      File1(new QListWidget(this)),
      Label1(new QLabel(QStringLiteral("ファイル名"), this)),
      Text1(new QLineEdit(this)),
      Command1(new QPushButton(QStringLiteral("保存(&S)"), this)),
      Command2(new QPushButton(QStringLiteral("開く(&O)"), this)),
      Command3(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      session_(session),
      files_(new FileBrowser(this, Drive1, Dir1, File1, QStringLiteral("*") + kExtension)) {
    setFixedDialogFrame(this, 5850, 4395);

    Label1->setGeometry(twipsRect(120, 120, 2700, 255));
    Text1->setGeometry(twipsRect(120, 390, 2700, 330));
    File1->setGeometry(twipsRect(120, 840, 2700, 2760));
    Dir1->setGeometry(twipsRect(2940, 120, 2790, 2520));
    Drive1->setGeometry(twipsRect(2940, 2760, 2790, 345));
    Command1->setGeometry(twipsRect(1440, 3840, 1380, 405));
    Command2->setGeometry(twipsRect(2940, 3840, 1320, 405));
    Command3->setGeometry(twipsRect(4380, 3840, 1350, 405));
    setTabOrder(Text1, File1);
    setTabOrder(File1, Dir1);
    setTabOrder(Dir1, Drive1);
    setTabOrder(Drive1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    Text1->setFocus();

    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(Command1, &QPushButton::clicked, this, &Form14::saveClicked);
    connect(Command2, &QPushButton::clicked, this, &Form14::openClicked);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // A double-click opens the book; saving takes the name only, as a click
    // on 保存 asks before replacing a file.
    connect(File1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        File1->setCurrentItem(item);
        if (mode_ == BookFileDialogMode::Open)
            openClicked();
        else
            Text1->setText(item->text());
    });

    files_->showBookFolderOrCurrent(QString::fromStdString(folderPart(session_.book().path)));

    setMode(BookFileDialogMode::Open);
}

void Form14::setMode(BookFileDialogMode mode) {
    mode_ = mode;
    const bool open = mode == BookFileDialogMode::Open;
    setWindowTitle(open ? QStringLiteral("ファイルを開く") : QStringLiteral("名前をつけて保存"));
    Command1->setEnabled(!open);
    Command2->setEnabled(open);
    const bool saveIsDefault = mode == BookFileDialogMode::Save;
    Command1->setDefault(saveIsDefault);
    Command2->setDefault(!saveIsDefault);
}

QString Form14::folder() const { return files_->folder(); }

bool Form14::showFolder(const QString& folder) { return files_->showFolder(folder); }

void Form14::completeExtension() {
    if (!Text1->text().endsWith(kExtension, Qt::CaseSensitive)) Text1->setText(Text1->text() + kExtension);
}

void Form14::openClicked() {
    const auto selected = File1->selectedItems();
    if (!selected.isEmpty()) Text1->setText(selected.front()->text());
    if (Text1->text().isEmpty()) {
        messenger().tell(this, QStringLiteral("ファイル名を入力してください。"), MessageIcon::None);
        return;
    }
    completeExtension();
    openBookAt(session_, joinPath(folder().toStdString(), Text1->text().toStdString()), this);
    close();
}

void Form14::saveClicked() {
    if (Text1->text().isEmpty()) {
        messenger().tell(this, QStringLiteral("ファイル名を入力してください。"), MessageIcon::None);
        return;
    }
    completeExtension();
    for (int i = 0; i < File1->count(); ++i) {
        File1->setCurrentRow(i);
        if (File1->item(i)->text() != Text1->text()) continue;
        if (!messenger().ask(this, QString::fromUtf8(kReplaceFileQuestion), MessageIcon::Question, false)) {
            Text1->setFocus();
            return;
        }
        break;
    }
    saveBookAs(session_, joinPath(folder().toStdString(), Text1->text().toStdString()), this);
    close();
}

void Form14::closeEvent(QCloseEvent* event) {
    openDialog().release(this);
    event->accept();
}

void Form14::reject() { Command3->click(); }

Form14* showBookFileDialog(BookSession& session, BookFileDialogMode mode, QWidget* parent) {
    return openDialog().show(session, mode, parent);
}

}  // namespace morivane
