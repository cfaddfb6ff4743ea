/*
 * Lets the user choose folder, name and type for a workbook, then passes the work on. The dialog
 * writes no file itself: save() completes the name, asks before replacing a file and either has
 * ReportOutput run the pending report save or hides itself and starts the ledger workbook's next
 * step. In that second case it has to stay loaded, because its controls hold the target path that
 * is read later. Closing it takes it out of the window registry.
 */
#include "ui/output/workbook_save_dialog.h"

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
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

WorkbookSaveDialog::WorkbookSaveDialog(ReportOutput& output, QWidget* owner)
    : QDialog(owner),
      driveList(new QComboBox(this)),
      folderList(new FolderList(this)),
      fileList(new QListWidget(this)),
      fileNameLabel(new QLabel(QStringLiteral("ファイル名"), this)),
      fileNameEdit(new QLineEdit(this)),
      fileTypeLabel(new QLabel(QStringLiteral("ファイルの種類"), this)),
      fileTypeBox(new QComboBox(this)),
      saveButton(new QPushButton(QStringLiteral("保存(&S)"), this)),
      cancelButton(new QPushButton(QStringLiteral("キャンセル(&C)"), this)),
      output_(output),
      files_(new FileBrowser(this, driveList, folderList, fileList, QStringLiteral("*.xls"))) {
    setObjectName(QStringLiteral("WorkbookSaveDialog"));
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
    grid->addWidget(driveList, 0, 0);
    grid->addWidget(folderList, 1, 0);
    // Spans rows 0 and 1, beside both the drive box and the folder list.
    grid->addWidget(fileList, 0, 1, 2, 1);
    // Row 1 alone takes extra height, so the drive box and the rows below the lists keep theirs.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto* name = new QHBoxLayout;
    name->addWidget(fileNameLabel);
    name->addWidget(fileNameEdit, 1);
    grid->addLayout(name, 2, 0, 1, 2);
    auto* type = new QHBoxLayout;
    type->addWidget(fileTypeLabel);
    type->addWidget(fileTypeBox, 1);
    grid->addLayout(type, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    // The stretch in front pushes both buttons to the right edge.
    buttons->addStretch(1);
    for (QPushButton* b : {saveButton, cancelButton}) {
        b->setMinimumWidth(twips(1200));
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(twips(5700), twips(4215));

    driveList->setObjectName(QStringLiteral("driveList"));
    folderList->setObjectName(QStringLiteral("folderList"));
    fileList->setObjectName(QStringLiteral("fileList"));
    fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    fileTypeBox->setObjectName(QStringLiteral("fileTypeBox"));
    fileNameLabel->setBuddy(fileNameEdit);
    fileTypeLabel->setBuddy(fileTypeBox);
    // The type travels as the item's data, and fileType() casts it back; the order of the entries
    // can change without harm to that.
    for (const FileTypeInfo& t : fileTypes()) fileTypeBox->addItem(qs(t.label), static_cast<int>(t.type));
    fileTypeBox->setCurrentIndex(0);
    // The longest label does not widen the dialog.
    fileTypeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box asks for room for 12 characters; its stretch factor in the row gives it whatever
    // else is free.
    fileTypeBox->setMinimumContentsLength(12);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    saveButton->setDefault(true);
    setTabOrder(driveList, folderList);
    setTabOrder(folderList, fileList);
    setTabOrder(fileList, fileNameEdit);
    setTabOrder(fileNameEdit, fileTypeBox);
    setTabOrder(fileTypeBox, saveButton);
    setTabOrder(saveButton, cancelButton);

    fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(saveButton, &QPushButton::clicked, this, &WorkbookSaveDialog::save);
    // Goes through close() so that closeEvent runs and releases the dialog; hiding alone would
    // leave it registered.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    // The file list shows the files of the chosen type.
    connect(fileTypeBox, &QComboBox::currentIndexChanged, this,
            [this] { files_->setPattern(QStringLiteral("*") + qs(fileTypeInfo(fileType()).extension)); });

    // The book file's folder, else the working folder; a folder that has gone
    // since counts as none.
    files_->showBookFolderOr(QString::fromStdString(folderPart(output_.session().book().path)),
                             output_.windows().workingFolder());
    // The name is what is left to fill in once the folder is shown, so typing can start at once.
    fileNameEdit->setFocus();
}

QString WorkbookSaveDialog::folder() const { return files_->folder(); }

bool WorkbookSaveDialog::showFolder(const QString& folder) { return files_->showFolder(folder); }

FileType WorkbookSaveDialog::fileType() const { return static_cast<FileType>(fileTypeBox->currentData().toInt()); }

// Put together from the controls at each call, so it follows later changes of folder or name. The
// extension is certain to be there only after save() has added it to the box.
std::string WorkbookSaveDialog::targetPath() const {
    return joinPath(folder().toStdString(), fileNameEdit->text().toStdString());
}

void WorkbookSaveDialog::save() {
    const auto selected = fileList->selectedItems();
    // A file selected in the list takes the place of whatever was typed in the name box.
    if (!selected.isEmpty()) fileNameEdit->setText(selected.front()->text());
    // Checked before withExtension, so that an extension is added only to a name with some text.
    if (fileNameEdit->text().isEmpty()) {
        messenger().tell(this, qs(kFileNameMissingMessage), MessageIcon::None);
        return;
    }
    // Written back into the box because targetPath() reads it there; the check for an existing
    // file below then looks at the final name.
    fileNameEdit->setText(QString::fromStdString(withExtension(fileNameEdit->text().toStdString(), fileType())));
    if (!confirmReplacing()) return;
    // A PendingSave with nothing chosen also goes this way, and savePending answers it with its
    // message.
    if (!pending_.isLedgerWorkbook()) {
        output_.savePending(pending_, *this);
        return;
    }
    // LedgerWorkbookDialog reads the target path from here when it saves.
    hide();
    // A step that was set replaces the usual one entirely, so it has to open whatever comes next
    // itself.
    if (output_.ledgerWorkbookStep())
        output_.ledgerWorkbookStep()(*this);
    else
        output_.openLedgerWorkbookDialog(parentWidget());
}

// True when no file has the target path or the user agrees to replace it. On a refusal the focus
// goes to the name box, ready for another name.
bool WorkbookSaveDialog::confirmReplacing() {
    if (!QFileInfo::exists(QString::fromStdString(targetPath()))) return true;
    if (messenger().ask(this, QString::fromUtf8(kReplaceFileQuestion), MessageIcon::Question, false)) return true;
    fileNameEdit->setFocus();
    return false;
}

// Release and accept are all that happens here; QDialog's own handler would call reject(), which
// clicks cancelButton and closes again.
void WorkbookSaveDialog::closeEvent(QCloseEvent* event) {
    output_.windows().release(this);
    event->accept();
}

// Escape takes the same way as the button, so the dialog is closed and released instead of just
// hidden.
void WorkbookSaveDialog::reject() { cancelButton->click(); }

}  // namespace morivane
