// Form11: the spreadsheet save dialog.
#include "ui/output/excel_save_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "export/report_export.h"
#include "ui/books/book_session.h"
#include "ui/books/drive_list.h"
#include "ui/books/file_browser.h"
#include "ui/books/folder_list.h"
#include "ui/output/ledger_workbook_dialog.h"
#include "ui/widgets/messenger.h"
#include "ui/output/report_output.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/single_window_slot.h"

namespace morivane {

namespace {

// Holds the dialog that current(), showFor() and closeEvent() work on; it is created on first use.
SingleWindowSlot<Form11, Module2, &Form11::output>& loaded() {
    static SingleWindowSlot<Form11, Module2, &Form11::output> slot;
    return slot;
}

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Members are initialised in the order the class declares them, so files_ must stay declared after
// Drive1, Dir1 and File1, whose pointers it receives here. The starting pattern has to match the
// first entry of Combo1, because no change signal sets it at load.
Form11::Form11(Module2& output, QWidget* owner)
    : QDialog(owner),
      Drive1(new QComboBox(this)),
      Dir1(new FolderList(this)),
      File1(new QListWidget(this)),
      Label1(new QLabel(QStringLiteral("ファイル名"), this)),
      Text1(new QLineEdit(this)),
      Label2(new QLabel(QStringLiteral("ファイルの種類"), this)),
      Combo1(new QComboBox(this)),
      Command1(new QPushButton(QStringLiteral("保存(&S)"), this)),
      Command3(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      output_(output),
      files_(new FileBrowser(this, Drive1, Dir1, File1, QStringLiteral("*.xls"))) {
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("Excel形式で保存"));
    setModal(false);
    // A sizeable window: the lists grow with it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    const int margin = twips(120);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setSpacing(margin);
    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(Dir1, 1, 0);
    // The file list spans rows 0 and 1, beside both the drive box and the folder list. Row 1 alone
    // stretches, so extra height goes to the lists and not to the rows of boxes and buttons.
    grid->addWidget(File1, 0, 1, 2, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* name = new QHBoxLayout;
    name->addWidget(Label1);
    name->addWidget(Text1, 1);
    grid->addLayout(name, 2, 0, 1, 2);
    auto* type = new QHBoxLayout;
    type->addWidget(Label2);
    type->addWidget(Combo1, 1);
    grid->addLayout(type, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command1, Command3}) {
        b->setMinimumWidth(twips(1200));
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 2);
    // Just the starting size; the layout follows when the user resizes the window.
    resize(twips(5700), twips(4215));

    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1->setObjectName(QStringLiteral("File1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Label1->setBuddy(Text1);
    Label2->setBuddy(Combo1);
    // The enum value travels as item data, so fileType() depends neither on the label nor on the
    // position in the list.
    for (const FileTypeInfo& t : fileTypes())
        Combo1->addItem(qs(t.label), static_cast<int>(t.type));
    // Set before the change handler is connected, so the pattern given to files_ at construction
    // stays in force.
    Combo1->setCurrentIndex(0);
    // The longest label does not widen the dialog.
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Combo1->setMinimumContentsLength(12);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command1->setDefault(true);
    // Each call places its second widget right after its first, so the chain has to be written
    // from front to back.
    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, Text1);
    setTabOrder(Text1, Combo1);
    setTabOrder(Combo1, Command1);
    setTabOrder(Command1, Command3);

    // With at most one row selected, save() can take the front of the selection as the chosen
    // file.
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(Command1, &QPushButton::clicked, this, &Form11::save);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // The file list shows the files of the chosen type.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        // The extension carries its own dot, so ".xls" gives the pattern "*.xls".
        files_->setPattern(QStringLiteral("*") + qs(fileTypeInfo(fileType()).extension));
    });

    // The book file's folder, else where the process stands; a folder that
    // has gone since counts as none.
    files_->showBookFolderOrCurrent(QString::fromStdString(folderPart(output_.session().book().path)));
    // The name box gets the focus although it comes fourth in the tab order, so typing a name can
    // start at once.
    Text1->setFocus();
}

Form11* Form11::current() { return loaded().current(); }

Form11* Form11::showFor(Module2& output, QWidget* owner) { return loaded().show(output, owner); }

QString Form11::folder() const { return files_->folder(); }

bool Form11::showFolder(const QString& folder) { return files_->showFolder(folder); }

// Turns the integer stored with the current entry back into the enum.
FileType Form11::fileType() const { return static_cast<FileType>(Combo1->currentData().toInt()); }

// Computed from the widgets at every call, so the result changes with the folder or the name. The
// extension is part of it only once save() has written it into Text1.
std::string Form11::targetPath() const { return joinPath(folder().toStdString(), Text1->text().toStdString()); }

// The order matters: the name is settled first, then its extension, then the question about
// replacing, so that the question concerns the very path the output will use.
void Form11::save() {
    const auto selected = File1->selectedItems();
    // A selected file takes precedence over typed text and is copied into Text1, the one place
    // targetPath() reads the name from.
    if (!selected.isEmpty()) Text1->setText(selected.front()->text());
    if (Text1->text().isEmpty()) {
        messenger().tell(this, qs(kFileNameMissingMessage), MessageIcon::None);
        return;
    }
    Text1->setText(QString::fromStdString(withExtension(Text1->text().toStdString(), fileType())));
    // After a No the dialog stays open with the name box focused, and the pending save is kept for
    // another attempt.
    if (!confirmReplacing()) return;
    // Other outputs need no further input, so they run at once, with this dialog passed along and
    // still visible.
    if (!pending_.isLedgerWorkbook()) {
        output_.savePending(pending_, *this);
        return;
    }
    // Form13 reads the target path from here when it saves.
    hide();
    // A step set on the output takes the place of Form13. Otherwise Form13 gets this dialog's
    // parent as its owner, because this dialog is hidden by now and will be closed before Form13
    // is finished with.
    if (output_.ledgerWorkbookStep())
        output_.ledgerWorkbookStep()(*this);
    else
        Form13::showFor(output_, parentWidget());
}

bool Form11::confirmReplacing() {
    // A new name needs no question and counts as agreed.
    if (!QFileInfo::exists(QString::fromStdString(targetPath()))) return true;
    if (messenger().ask(this, QString::fromUtf8(kReplaceFileQuestion), MessageIcon::Question, false))
        return true;
    Text1->setFocus();
    return false;
}

void Form11::closeEvent(QCloseEvent* event) {
    // Gives up the slot on every close, whether by the cancel button, the title bar or Form13.
    // Hiding does not come through here, which is why Form13 can still find the dialog.
    loaded().release(this);
    event->accept();
}

// Escape is sent through the cancel button and so ends in close() and closeEvent(), which frees
// the slot; QDialog's own reject() would merely hide the dialog.
void Form11::reject() { Command3->click(); }

}  // namespace morivane
