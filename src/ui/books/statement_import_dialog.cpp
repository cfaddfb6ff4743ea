/*
 * Keeps the statement's raw bytes in bytes_ and derives the rest from them: refresh() decodes
 * them, fills the column boxes if they are empty, builds rows_, and redraws the preview and the
 * summary. What the user sets by hand is stored apart, by statement line, and laid over the new
 * rows on each refresh, so changing the account or a rule does not lose it. Code that fills the
 * widgets raises filling_, so the change signals it causes are not taken for the user's edits.
 * importRows() refreshes once more, checks the rows and hands the entries to the session in one
 * call.
 */
#include "ui/books/statement_import_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "import/statement_file.h"
#include "reports/year_rules.h"
#include "ui/books/book_session.h"
#include "ui/widgets/messenger.h"

namespace morivane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
// The length is passed along because a string_view need not end in a zero byte; u8() above does
// need one.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string text(const QString& s) { return s.toStdString(); }

// The order is that of the fields in roleColumn(): role 0 is the date, role 4 the single amount
// column. Both lists must change together.
constexpr const char* kRoleNames[StatementImportDialog::kRoles] = {"日付", "摘要", "出金", "入金", "金額"};
// Indexed by encodingBox's current index, so the order must match the items added in
// buildSourceFields().
constexpr TextEncoding kEncodings[] = {TextEncoding::Auto, TextEncoding::ShiftJis, TextEncoding::Utf8};
const QString kStepName = QStringLiteral("明細の取り込み");

// Returns a reference, so the same call reads a mapping (fillColumnBoxes) and writes one
// (chosenColumns). The role must lie in 0 to kRoles - 1; it is not checked here.
int& roleColumn(ColumnMap& m, int role) {
    int* fields[] = {&m.date, &m.description, &m.withdrawal, &m.deposit, &m.amount};
    return *fields[role];
}

// A file that cannot be opened, a missing one included, gives nullopt. The callers then simply
// start with no rules or no profiles.
std::optional<std::string> fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray all = f.readAll();
    return std::string(all.constData(), static_cast<std::size_t>(all.size()));
}

// QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failed
// save leaves the former rules or profiles in place. commit() also returns false after a failed
// write, which is why the result of write() is not looked at.
bool writeFile(const QString& path, const std::string& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return f.commit();
}

// The counter account of a row is picked from the chart (or typed).
class AccountCellDelegate : public QStyledItemDelegate {
public:
    AccountCellDelegate(const BookSession& session, QObject* parent) : QStyledItemDelegate(parent), session_(session) {}
    // The accounts are read from the book each time an editor opens, so the list follows the chart
    // as it is then. The box is editable, so a name that is not in the chart can be entered too.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        for (const Account& a : session_.book().accounts) box->addItem(qs(a.name));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setEditText(index.data().toString());
    }
    // Setting the data makes the table emit cellChanged, which leads on to previewEdited() or
    // rulesEdited(). The blanks around a typed name are dropped first.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText().trimmed());
    }

private:
    const BookSession& session_;
};

}  // namespace

// The order matters. The widgets must exist before the rules and profiles are loaded into them,
// and the signals are connected only after that, so loading triggers no handler. The closing
// refresh() finds the column boxes empty and gives them their first item.
StatementImportDialog::StatementImportDialog(BookSession& session, const QString& workingFolder, QWidget* parent)
    : QDialog(parent), session_(session), folder_(workingFolder) {
    // Closing deletes the object, so a dialog must be created with new and not touched after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kStepName);
    resize(900, 640);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buildSourceFields());
    layout->addLayout(buildColumnBoxes());
    layout->addWidget(buildPreview(), 3);
    buildRules(layout);
    layout->addLayout(buildButtons());

    loadRules();
    loadProfiles();
    connectControls();
    refresh();
}

QLayout* StatementImportDialog::buildSourceFields() {
    auto* grid = new QGridLayout;
    fileField = new QLineEdit(this);
    fileField->setReadOnly(true);
    browseButton = new QPushButton(u8("参照..."), this);
    encodingBox = new QComboBox(this);
    encodingBox->addItems({u8("自動判定"), u8("Shift_JIS"), u8("UTF-8")});
    skipLinesBox = new QSpinBox(this);
    skipLinesBox->setRange(0, 999999999);
    accountBox = new QComboBox(this);
    for (const Account& a : session_.book().accounts) accountBox->addItem(qs(a.name));
    // Chosen by the user (or the profile): a card statement must not become deposits unseen.
    accountBox->setCurrentIndex(-1);
    profileBox = new QComboBox(this);
    profileBox->setEditable(true);  // a new profile's name is typed here
    // A typed name does not become an item by itself. The items thus stay in step with profiles_:
    // item 0 is the prompt, item n is profiles_[n - 1].
    profileBox->setInsertPolicy(QComboBox::NoInsert);
    saveProfileButton = new QPushButton(u8("プロファイルを保存"), this);
    grid->addWidget(new QLabel(u8("明細ファイル"), this), 0, 0);
    grid->addWidget(fileField, 0, 1, 1, 3);
    grid->addWidget(browseButton, 0, 4);
    grid->addWidget(new QLabel(u8("文字コード"), this), 1, 0);
    grid->addWidget(encodingBox, 1, 1);
    grid->addWidget(new QLabel(u8("明細の勘定科目"), this), 1, 2);
    grid->addWidget(accountBox, 1, 3);
    grid->addWidget(new QLabel(u8("プロファイル"), this), 2, 0);
    grid->addWidget(profileBox, 2, 1, 1, 3);
    grid->addWidget(saveProfileButton, 2, 4);
    // Reads as one sentence: 先頭から N 行を読み飛ばす.
    auto* skip = new QHBoxLayout;
    skip->addWidget(new QLabel(u8("先頭から"), this));
    skip->addWidget(skipLinesBox);
    skip->addWidget(new QLabel(u8("行を読み飛ばす"), this));
    skip->addStretch(1);
    grid->addLayout(skip, 3, 1, 1, 3);
    return grid;
}

// The boxes are left without items on purpose: a count of 0 is what tells refresh() to find the
// columns.
QLayout* StatementImportDialog::buildColumnBoxes() {
    auto* row = new QHBoxLayout;
    for (int r = 0; r < kRoles; ++r) {
        row->addWidget(new QLabel(u8(kRoleNames[r]), this));
        columnBoxes[r] = new QComboBox(this);
        row->addWidget(columnBoxes[r], 1);
    }
    return row;
}

QWidget* StatementImportDialog::buildPreview() {
    preview = new QTableWidget(0, PreviewColumns, this);
    preview->setHorizontalHeaderLabels(
        {u8("取込"), u8("行"), u8("日付"), u8("摘要"), u8("出金"), u8("入金"), u8("相手科目"), u8("状態"),
         u8("仕訳帳の仕訳")});
    preview->verticalHeader()->hide();
    preview->horizontalHeader()->setSectionResizeMode(Description, QHeaderView::Stretch);
    // A view does not take ownership of its delegate, so the table is made its parent and deletes
    // it.
    preview->setItemDelegateForColumn(Counter, new AccountCellDelegate(session_, preview));
    preview->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    return preview;
}

void StatementImportDialog::buildRules(QBoxLayout* layout) {
    rulesTable = new QTableWidget(0, 2, this);
    rulesTable->setHorizontalHeaderLabels({u8("摘要に含む文字列"), u8("勘定科目")});
    rulesTable->verticalHeader()->hide();
    rulesTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    rulesTable->setItemDelegateForColumn(1, new AccountCellDelegate(session_, rulesTable));
    addRuleButton = new QPushButton(u8("ルールを追加"), this);
    removeRuleButton = new QPushButton(u8("ルールを削除"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(u8("ルール（上のものから順に当てはめます）"), this), 1);
    buttons->addWidget(addRuleButton);
    buttons->addWidget(removeRuleButton);
    layout->addLayout(buttons);
    layout->addWidget(rulesTable, 1);
}

QLayout* StatementImportDialog::buildButtons() {
    summaryLabel = new QLabel(this);
    importButton = new QPushButton(u8("取り込む"), this);
    closeButton = new QPushButton(u8("閉じる"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(summaryLabel, 1);
    row->addWidget(importButton);
    row->addWidget(closeButton);
    return row;
}

void StatementImportDialog::connectControls() {
    connect(browseButton, &QPushButton::clicked, this, &StatementImportDialog::browse);
    // Other bytes, or other lines skipped, give other headings: the mapping is found again.
    const auto findColumnsAgain = [this] {
        clearColumns();
        refresh();
    };
    connect(encodingBox, &QComboBox::currentIndexChanged, this, findColumnsAgain);
    connect(skipLinesBox, &QSpinBox::valueChanged, this, findColumnsAgain);
    // Another account changes how the rows are read but not where the columns are, so the mapping
    // is kept and only the rows are built again.
    connect(accountBox, &QComboBox::currentIndexChanged, this, &StatementImportDialog::refresh);
    for (QComboBox* box : columnBoxes)
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!filling_) refresh();
        });
    // activated is emitted when the user picks an item, not when code sets the index, so
    // loadProfiles() and saveProfile() can move the selection without applying a profile.
    connect(profileBox, &QComboBox::activated, this, &StatementImportDialog::applyProfile);
    connect(saveProfileButton, &QPushButton::clicked, this, &StatementImportDialog::saveProfile);
    connect(preview, &QTableWidget::cellChanged, this, &StatementImportDialog::previewEdited);
    connect(rulesTable, &QTableWidget::cellChanged, this, &StatementImportDialog::rulesEdited);
    connect(addRuleButton, &QPushButton::clicked, this, &StatementImportDialog::addRule);
    connect(removeRuleButton, &QPushButton::clicked, this, &StatementImportDialog::removeRule);
    // The dialog stays open when nothing was added, so the user can mend what the message named
    // and try again.
    connect(importButton, &QPushButton::clicked, this, [this] {
        if (importRows()) close();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

void StatementImportDialog::addRule() {
    // Placing the empty items emits cellChanged; without the flag rulesEdited() would save the
    // rules and queue a refresh before anything was typed. The flag is down again before the
    // editor opens, so the text typed there is heard.
    filling_ = true;
    const int r = rulesTable->rowCount();
    rulesTable->insertRow(r);
    rulesTable->setItem(r, 0, new QTableWidgetItem);
    rulesTable->setItem(r, 1, new QTableWidgetItem);
    filling_ = false;
    rulesTable->setCurrentCell(r, 0);
    rulesTable->editItem(rulesTable->item(r, 0));
}

void StatementImportDialog::removeRule() {
    if (rulesTable->currentRow() < 0) return;
    rulesTable->removeRow(rulesTable->currentRow());
    // Removing a row emits no cellChanged, so the rules are gathered and saved by a direct call.
    rulesEdited();
}

void StatementImportDialog::clearColumns() {
    // Cleared boxes are filled anew from the statement by the next refresh.
    filling_ = true;
    for (QComboBox* box : columnBoxes) box->clear();
    filling_ = false;
}

QString StatementImportDialog::folderFile(std::string_view name) const { return QDir(folder_).filePath(qs(name)); }

void StatementImportDialog::browse() {
    const QString path = QFileDialog::getOpenFileName(this, kStepName, folder_, u8("明細 (*.csv *.CSV *.txt);;すべて (*)"));
    if (!path.isEmpty()) openStatement(path);
}

bool StatementImportDialog::openStatement(const QString& path) {
    // Bounded: a device without end or a huge file is refused, not read into memory.
    StatementBytes read = readStatementFile(path.toStdString());
    // On an error nothing has been changed yet: the statement opened before, its rows and the
    // choices made for it stay.
    if (!read.error.empty()) {
        messenger().tell(this, u8("明細のファイルを開けませんでした。") + "\n" + qs(read.error), MessageIcon::Error);
        return false;
    }
    bytes_ = std::move(read.bytes);
    fileField->setText(path);
    // Choices made by hand are keyed by line number and would fall on unrelated rows of the new
    // file. The column mapping is found anew as well, while the encoding, the lines to skip and
    // the account stay as set.
    counterByLine_.clear();
    takenByLine_.clear();
    clearColumns();
    refresh();
    return true;
}

void StatementImportDialog::fillColumnBoxes(const std::vector<CsvRow>& rows, std::optional<std::size_t> namesRow,
                                            ColumnMap columns) {
    // Rows may differ in length, so the widest one decides how many columns are offered.
    std::size_t width = 0;
    for (const CsvRow& r : rows) width = std::max(width, r.cells.size());
    // Without a naming row, or with one past the end, the captions are numbers only. With one, the
    // third column headed 日付 reads 3列目：日付; the heading is cut to 12 characters.
    const CsvRow* names = namesRow && *namesRow < rows.size() ? &rows[*namesRow] : nullptr;
    filling_ = true;
    for (int role = 0; role < kRoles; ++role) {
        QComboBox* box = columnBoxes[role];
        box->clear();
        box->addItem(u8("（なし）"));
        for (std::size_t c = 0; c < width; ++c) {
            QString caption = QString::number(c + 1) + u8("列目");
            if (names && c < names->cells.size() && !names->cells[c].empty())
                caption += u8("：") + qs(names->cells[c]).left(12);
            box->addItem(caption);
        }
        // Item 0 stands for no column, so the index is the column plus one: column 2 selects item
        // 3, and -1 selects （なし）.
        box->setCurrentIndex(roleColumn(columns, role) + 1);
    }
    filling_ = false;
}

// The reverse of fillColumnBoxes(): item 0 gives -1, item 3 gives column 2. An incomplete mapping
// gives nullopt, and refresh() then lists no rows.
std::optional<ColumnMap> StatementImportDialog::chosenColumns() const {
    ColumnMap m;
    for (int role = 0; role < kRoles; ++role) roleColumn(m, role) = columnBoxes[role]->currentIndex() - 1;
    if (!m.complete()) return std::nullopt;
    return m;
}

// Rebuilds all that is derived from bytes_ and the controls. It may run as often as wanted, since
// the choices made by hand and the rules are only read here. It must not be called directly from a
// cellChanged handler, because it replaces the preview's items.
void StatementImportDialog::refresh() {
    // Not valid in the encoding it looks like: refused, naming the line, until one is chosen.
    auto intake = statementText(bytes_, kEncodings[std::max(0, encodingBox->currentIndex())]);
    const std::string* refused = std::get_if<std::string>(&intake);
    refusal_ = refused ? qs(*refused) : QString();
    // A refused statement goes on as empty text, so the boxes still get their （なし） item and the
    // preview is emptied rather than showing rows of an earlier reading.
    const StatementText decoded = refused ? StatementText{} : std::get<StatementText>(std::move(intake));
    controlLines_ = decoded.controlCharacterLines;
    const auto skip = static_cast<std::size_t>(skipLinesBox->value());
    rows_.clear();
    outsideYear_.clear();
    source_ = ImportSource{};
    // True only after clearColumns() or on the first run. Otherwise the mapping the user or a
    // profile has set is left alone.
    if (columnBoxes[0]->count() == 0) {
        // The headings after the lines skipped name the columns, or else the first row does.
        const auto found = statementSource(decoded.utf8, std::nullopt, skip);
        if (const auto* s = std::get_if<ImportSource>(&found)) {
            fillColumnBoxes(s->rows, s->headerRow, s->columns);
        } else {
            const auto rows = parseCsv(decoded.utf8);
            std::size_t first = 0;
            while (first < rows.size() && rows[first].line <= skip) ++first;
            fillColumnBoxes(rows, first, ColumnMap{});
        }
    }
    // With no account chosen the text is empty and the lookup decides; a null result leaves rows_
    // empty, and showSummary() asks for the account.
    const Account* account = session_.book().accounts.findByName(text(accountBox->currentText()));
    const auto columns = chosenColumns();
    if (!bytes_.empty() && !refused && account && columns) {
        source_ = std::get<ImportSource>(statementSource(decoded.utf8, columns, skip));
        rows_ = readStatementRows(source_, *account, rules_, session_.book().journal);
        for (ImportRow& r : rows_) {
            if (r.kind != RowKind::Transaction) continue;
            // This comes after the rules have been applied, so an account set by hand wins over
            // them. An empty name set by hand counts too: the row is then without an account and
            // holds the import back.
            if (const auto it = counterByLine_.find(r.line); it != counterByLine_.end()) r.counterAccount = it->second;
            // A row outside the business year is marked and left out, as a duplicate is.
            if (r.error.empty() && !r.duplicate && outsideYear(session_.book().info, r.date)) {
                r.duplicate = true;
                outsideYear_.insert(r.line);
            }
        }
    }
    fillPreview();
    showSummary();
}

// Counts on the rows as they would be imported, with the ticks already applied. Of 10 readable
// transactions with 2 left out and 1 of the others lacking an account, 8 are taken and 1 is
// unmatched, so the button stays disabled. One unreadable transaction disables it as well, even
// though that row is never taken.
void StatementImportDialog::showSummary() {
    int taken = 0, unmatched = 0, unreadable = 0;
    const std::vector<ImportRow> rows = rowsToImport();
    for (const ImportRow& r : rows) {
        if (!r.error.empty()) ++unreadable;
        else if (!r.duplicate) {
            ++taken;
            if (r.counterAccount.empty()) ++unmatched;
        }
    }
    importButton->setEnabled(taken > 0 && unmatched == 0 && unreadable == 0);
    const bool accountChosen = session_.book().accounts.findByName(text(accountBox->currentText())) != nullptr;
    // Nothing can be listed until these are settled, so the label names the first one missing, in
    // the order the user has to deal with them.
    if (bytes_.empty() || !refusal_.isEmpty() || !accountChosen || !chosenColumns()) {
        summaryLabel->setText(bytes_.empty()          ? u8("明細ファイルを選んでください。")
                              : !refusal_.isEmpty() ? refusal_ + u8("文字コードを選んでください。")
                              : !accountChosen      ? u8("明細の勘定科目を選んでください。")
                                                    : u8("日付、摘要と、出金・入金（または金額）の列を割り当ててください。"));
        return;
    }
    // Taken over rows_, not the filtered list, because rowsToImport() drops the leading, trailing
    // and zero-amount rows that are told below.
    const ImportCounts found = countRows(rows_);
    QString summary =
        u8("取り込む行 %1　重複 %2　ルールなし %3　読めない行 %4")
            .arg(taken)
            .arg(found.duplicates - outsideYear_.size())
            .arg(unmatched)
            .arg(unreadable);
    // What is left out or changed, as import-csv tells it.
    QStringList notes;
    const auto note = [&](std::size_t count, const char* what) {
        if (count > 0) notes << u8(what).arg(count);
    };
    note(found.leading, "先頭の取引でない行 %1");
    note(found.trailing, "末尾の取引でない行 %1");
    note(found.noMovement, "金額が 0 か空の行 %1");
    note(outsideYear_.size(), "会計期間の外の行 %1");
    note(countRows(rows).cut, "摘要を切った行 %1");
    if (!notes.isEmpty()) summary += QLatin1Char('\n') + notes.join(u8("　"));
    summaryLabel->setText(summary);
}

bool StatementImportDialog::taken(const ImportRow& r) const {
    if (r.kind != RowKind::Transaction || !r.error.empty()) return false;
    const auto it = takenByLine_.find(r.line);
    return it != takenByLine_.end() ? it->second : !r.duplicate;
}

std::vector<ImportRow> StatementImportDialog::rowsToImport() const {
    std::vector<ImportRow> rows;
    for (const ImportRow& r : rows_) {
        if (r.kind != RowKind::Transaction) continue;
        rows.push_back(r);
        // From here on the duplicate mark means "left out": a new row unticked by hand gets it, a
        // ticked duplicate loses it. A row with an error keeps its own mark, so that it is still
        // counted as unreadable.
        if (r.error.empty()) rows.back().duplicate = !taken(r);  // ticked by hand: taken, or left out
    }
    return rows;
}

void StatementImportDialog::previewEdited(int row, int column) {
    // Preview row i shows rows_[i], so the index leads to the statement line under which the
    // choice is kept. While fillPreview() works, its own cell changes end here.
    if (filling_ || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return;
    const std::size_t line = rows_[static_cast<std::size_t>(row)].line;
    if (column == Take) takenByLine_[line] = preview->item(row, Take)->checkState() == Qt::Checked;
    else if (column == Counter) counterByLine_[line] = text(preview->item(row, Counter)->text().trimmed());
    else return;
    // Leave the signal's handler before the table is built anew.
    QMetaObject::invokeMethod(this, &StatementImportDialog::refresh, Qt::QueuedConnection);
}

// Reads the whole table anew, in its order from top to bottom. A row with only one cell filled
// stays visible but is neither applied nor saved until the other is filled.
void StatementImportDialog::rulesEdited() {
    if (filling_) return;
    rules_.clear();
    for (int r = 0; r < rulesTable->rowCount(); ++r) {
        const auto textOf = [&](int c) {
            QString s = rulesTable->item(r, c) ? rulesTable->item(r, c)->text() : QString();
            // Tabs and line feeds, which pasted text may hold, are removed before the text becomes
            // part of a rule.
            return text(s.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')));
        };
        ImportRule rule{textOf(0), textOf(1)};
        if (!rule.text.empty() && !rule.account.empty()) rules_.push_back(std::move(rule));
    }
    saveRules();
    // Queued for the same reason as in previewEdited(): this also runs inside a table's change
    // signal.
    QMetaObject::invokeMethod(this, &StatementImportDialog::refresh, Qt::QueuedConnection);
}

void StatementImportDialog::loadRules() {
    rules_.clear();
    if (const auto bytes = fileBytes(folderFile(kRulesFileName))) {
        auto parsed = parseRules(*bytes);
        if (auto* rules = std::get_if<std::vector<ImportRule>>(&parsed)) rules_ = std::move(*rules);
        else messenger().tell(this, qs(std::get<std::string>(parsed)), MessageIcon::Warning);
    }
    filling_ = true;
    rulesTable->setRowCount(static_cast<int>(rules_.size()));
    for (int r = 0; r < static_cast<int>(rules_.size()); ++r) {
        rulesTable->setItem(r, 0, new QTableWidgetItem(qs(rules_[static_cast<std::size_t>(r)].text)));
        rulesTable->setItem(r, 1, new QTableWidgetItem(qs(rules_[static_cast<std::size_t>(r)].account)));
    }
    filling_ = false;
}

void StatementImportDialog::saveRules() {
    if (!writeFile(folderFile(kRulesFileName), rulesText(rules_)))
        messenger().tell(this, u8("ルールを保存できませんでした。") + "\n" + folderFile(kRulesFileName),
                         MessageIcon::Error);
}

void StatementImportDialog::loadProfiles() {
    profiles_.clear();
    if (const auto bytes = fileBytes(folderFile(kProfilesFileName))) profiles_ = parseProfiles(*bytes);
    profileBox->clear();
    // The prompt takes index 0, which shifts the profiles by one; applyProfile() undoes the shift
    // and saveProfile() refuses the prompt as a name.
    profileBox->addItem(u8("（プロファイルを選ぶ）"));
    for (const ImportProfile& p : profiles_) profileBox->addItem(qs(p.name));
}

void StatementImportDialog::applyProfile(int index) {
    if (index <= 0 || static_cast<std::size_t>(index) > profiles_.size()) return;
    const ImportProfile& p = profiles_[static_cast<std::size_t>(index - 1)];
    {
        // With its signal blocked the box does not set off a column search of its own; the
        // encoding, the lines to skip and the account take effect together in the refresh below.
        const QSignalBlocker block(encodingBox);
        for (int e = 0; e < static_cast<int>(std::size(kEncodings)); ++e)
            if (kEncodings[e] == p.encoding) encodingBox->setCurrentIndex(e);
    }
    {
        const QSignalBlocker block(skipLinesBox);
        // Limited to the box's maximum before the cast, so a huge stored count cannot overflow
        // int.
        skipLinesBox->setValue(static_cast<int>(std::min<std::size_t>(p.skipLines, skipLinesBox->maximum())));
    }
    // If the book has no account of that name, the one chosen so far stays.
    if (const int a = accountBox->findText(qs(p.account)); a >= 0) {
        const QSignalBlocker block(accountBox);
        accountBox->setCurrentIndex(a);
    }
    clearColumns();
    refresh();  // the boxes get the statement's columns back
    // The refresh above filled the boxes with the columns it recognised; the profile's own are now
    // set over them. The flag holds back a refresh per box, and one refresh follows when the
    // mapping is whole.
    filling_ = true;
    ColumnMap m = p.columns;
    for (int role = 0; role < kRoles; ++role) {
        // A profile may name a column the statement at hand does not reach. For column 5 the
        // wanted index is 6; a box with 4 items then gets 4列目, 5列目 and 6列目, so that the index
        // exists.
        const int want = roleColumn(m, role) + 1;
        while (columnBoxes[role]->count() <= want) columnBoxes[role]->addItem(QString::number(columnBoxes[role]->count()) + u8("列目"));
        columnBoxes[role]->setCurrentIndex(want);
    }
    filling_ = false;
    refresh();
}

void StatementImportDialog::saveProfile() {
    const auto columns = chosenColumns();
    if (!columns) {
        messenger().tell(this, u8("日付、摘要と、出金・入金（または金額）の列を割り当ててください。"), MessageIcon::None);
        return;
    }
    // The name typed in the profile box, or the profile chosen there.
    QString name = profileBox->currentText().remove(QLatin1Char('\t')).trimmed();
    // An empty name and the prompt's own text at index 0 are both refused, as neither names a
    // profile.
    if (name.isEmpty() || profileBox->findText(name) == 0) {
        messenger().tell(this, u8("プロファイルの名前（銀行やカードの名前）を入れてください。"), MessageIcon::None);
        profileBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    ImportProfile p{text(name), kEncodings[std::max(0, encodingBox->currentIndex())], *columns,
                    text(accountBox->currentText()), static_cast<std::size_t>(skipLinesBox->value())};
    // Saving under a name already in use overwrites that profile at its place in the list; only a
    // new name is appended.
    bool replaced = false;
    for (ImportProfile& old : profiles_)
        if (old.name == p.name) {
            old = p;
            replaced = true;
        }
    if (!replaced) profiles_.push_back(p);
    if (!writeFile(folderFile(kProfilesFileName), profilesText(profiles_))) {
        messenger().tell(this, u8("プロファイルを保存できませんでした。") + "\n" + folderFile(kProfilesFileName),
                         MessageIcon::Error);
        return;
    }
    // Reading the file back rebuilds the box, which clears its selection, so the saved profile is
    // selected again by name.
    loadProfiles();
    profileBox->setCurrentIndex(profileBox->findText(name));
}

bool StatementImportDialog::importRows() {
    // An edit in the preview only queues its refresh, so one may still be waiting. Running it now
    // makes the rows match the latest ticks, accounts and rules.
    refresh();
    const std::string account = text(accountBox->currentText());
    const std::vector<ImportRow> rows = rowsToImport();
    // Checked here and not left to the button's state, since this method is public and can be
    // called without it. The first problem found is the one told, and nothing is added to the
    // journal.
    std::string problem = importProblem(rows, account, rules_, session_.book().accounts);
    if (problem.empty() && !chosenColumns()) problem = "日付、摘要と、出金・入金（または金額）の列を割り当ててください。";
    if (problem.empty() && bytes_.empty()) problem = "明細ファイルを選んでください。";
    if (!problem.empty()) {
        messenger().tell(this, qs(problem), MessageIcon::Error);
        return false;
    }
    std::vector<JournalEntry> entries;
    for (const ImportRow& r : rows)
        if (!r.duplicate) entries.push_back(importEntry(r, account, session_.book().accounts));
    // Reached when there is no problem but the rows are all left out, for example a statement
    // whose transactions are in the journal already.
    if (entries.empty()) {
        messenger().tell(this, u8("取り込む行がありません。"), MessageIcon::None);
        return false;
    }
    const std::size_t count = entries.size();
    // One call for all the entries, with the step name, so that they form a single step. The count
    // is taken before, because the vector has been moved from afterwards.
    session_.addEntries(std::move(entries), kStepName);
    saveRules();
    messenger().tell(this, u8("%1 件の仕訳を取り込みました。").arg(count), MessageIcon::Information);
    return true;
}

}  // namespace morivane
