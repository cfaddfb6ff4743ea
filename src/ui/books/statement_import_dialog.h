// 明細の取り込み: a bank or card statement (CSV) previewed, its columns mapped,
// each row given its counter account by the rules or by hand, and the rows
// added to the journal as one step of undo. Every row of the statement is
// listed: those that are no transaction greyed and left out, each duplicate
// beside the entry it matches. The rules and the named mappings are kept in
// the working folder.
#pragma once

#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "import/import_profiles.h"
#include "import/statement_import.h"

class QBoxLayout;
class QComboBox;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace morivane {

class BookSession;

class StatementImportDialog : public QDialog {
    Q_OBJECT
public:
    // The preview's columns.
    // Match: the journal's entry a duplicate stands for.
    enum PreviewColumn { Take, Line, Day, Description, Withdrawal, Deposit, Counter, State, Match, PreviewColumns };
    // The column boxes, in the order of ColumnRole.
    static constexpr int kRoles = 5;

    // workingFolder holds the rules and profiles files. Deletes itself when closed.
    StatementImportDialog(BookSession& session, const QString& workingFolder, QWidget* parent = nullptr);

    // Reads a statement file into the preview; false (after a message) when it cannot be read.
    bool openStatement(const QString& path);
    // Adds the rows to the journal, or tells what stops them; true when added.
    bool importRows();

    QLineEdit* fileField;
    QPushButton* browseButton;
    QComboBox* encodingBox;  // 自動判定, Shift_JIS, UTF-8
    QSpinBox* skipLinesBox;  // 先頭から N 行を読み飛ばす
    QComboBox* accountBox;
    QComboBox* profileBox;
    QPushButton* saveProfileButton;
    QComboBox* columnBoxes[kRoles];  // item 0 is "（なし）", item n the n-th column
    QTableWidget* preview;
    QTableWidget* rulesTable;
    QPushButton* addRuleButton;
    QPushButton* removeRuleButton;
    QLabel* summaryLabel;
    QPushButton* importButton;
    QPushButton* closeButton;

private:
    QLayout* buildSourceFields();
    QLayout* buildColumnBoxes();
    QWidget* buildPreview();
    void buildRules(QBoxLayout* layout);
    QLayout* buildButtons();
    void connectControls();
    void addRule();
    void removeRule();
    void browse();
    void refresh();
    void clearColumns();
    void fillColumnBoxes(const std::vector<CsvRow>& rows, std::optional<std::size_t> namesRow, ColumnMap columns);
    std::optional<ColumnMap> chosenColumns() const;
    void fillPreview();
    void fillTransaction(int row);
    void fillLeftOut(int row);
    void showSummary();
    void previewEdited(int row, int column);
    void rulesEdited();
    void loadRules();
    void saveRules();
    void loadProfiles();
    void applyProfile(int index);
    void saveProfile();
    // Whether the row goes into the journal: a transaction, not a duplicate
    // unless ticked by hand.
    bool taken(const ImportRow& r) const;
    // The transactions, a duplicate ticked by hand no longer marked one.
    std::vector<ImportRow> rowsToImport() const;
    QString folderFile(std::string_view name) const;

    BookSession& session_;
    QString folder_;
    std::string bytes_;  // the statement file as read
    std::vector<std::size_t> controlLines_;  // its lines that held control characters, taken out
    QString refusal_;  // why the statement cannot be read in the encoding chosen; empty when it can
    std::vector<ImportRule> rules_;
    std::vector<ImportProfile> profiles_;
    ImportSource source_;        // the statement's rows and columns as last read
    std::vector<ImportRow> rows_;  // one for each of source_.rows
    // What the user set by hand, by statement line: a counter account, a row taken or left.
    std::map<std::size_t, std::string> counterByLine_;
    std::map<std::size_t, bool> takenByLine_;
    std::set<std::size_t> outsideYear_;  // lines dated outside the business year: left out unless ticked
    bool filling_ = false;
};

}  // namespace morivane
