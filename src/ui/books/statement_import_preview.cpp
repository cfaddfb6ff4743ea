// How the statement import dialog lists the rows: every row of the
// statement, the transactions to take or leave, the others greyed for what
// they are.
#include <QTableWidget>

#include <algorithm>

#include "model/long_description.h"
#include "ui/books/book_session.h"
#include "ui/books/statement_import_dialog.h"

namespace morivane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// What a row left out is, in the preview's state column.
QString leftOutState(RowKind kind) {
    // A transaction has no text here, because fillTransaction() describes it; it falls through to
    // the empty string.
    switch (kind) {
    case RowKind::Skipped: return u8("読み飛ばす行");
    case RowKind::Leading: return u8("先頭の取引でない行");
    case RowKind::Header: return u8("見出しの行");
    case RowKind::Trailing: return u8("末尾の取引でない行");
    case RowKind::NoMovement: return u8("金額が 0 か空の行");
    case RowKind::Transaction: break;
    }
    return {};
}

// The journal's entry a duplicate stands for, to be told apart from it.
QString entryText(const JournalList& journal, std::size_t position) {
    // Positions count from 0 and the text from 1, so position 0 reads 1 行目. A position past the
    // end of the journal gives an empty text.
    if (position >= journal.size()) return {};
    const JournalEntry& e = journal.at(position);
    // The last five values are filled in by one arg() call, which replaces them in a single pass.
    // A description holding something like %2 is therefore shown as it is and not taken for a
    // place to fill.
    return u8("%1 行目　%2　%3 / %4　%5　%6")
        .arg(position + 1)
        .arg(qs(e.date), qs(e.debitAccount), qs(e.creditAccount), qs(e.debitAmount), qs(e.description));
}

// Column -1 (none chosen) and a row shorter than the column both give an empty text, so callers
// need not check.
QString cellText(const CsvRow& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.cells.size()) return {};
    return qs(trimBlanks(row.cells[static_cast<std::size_t>(column)]));
}

}  // namespace

void StatementImportDialog::fillPreview() {
    filling_ = true;
    preview->setRowCount(0);
    // The table was emptied first so that no old item survives: the cells set differ by kind of
    // row, and a former Match text or background would otherwise remain.
    preview->setRowCount(static_cast<int>(rows_.size()));
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
        const auto at = static_cast<std::size_t>(i);
        auto* line = new QTableWidgetItem(QString::number(rows_[at].line));
        line->setFlags(line->flags() & ~Qt::ItemIsEditable);
        preview->setItem(i, Line, line);
        // Both branches must set the State cell, because the note on control characters below
        // appends to it without a null check.
        if (rows_[at].kind == RowKind::Transaction) fillTransaction(i);
        else fillLeftOut(i);
        // Said beside anything else: the text differs from the file's.
        if (std::find(controlLines_.begin(), controlLines_.end(), rows_[at].line) != controlLines_.end()) {
            QTableWidgetItem* state = preview->item(i, State);
            state->setText(state->text() + (state->text().isEmpty() ? QString() : u8("　")) + u8("制御文字を取り除きました"));
        }
    }
    preview->resizeColumnToContents(Day);
    filling_ = false;
}

// Builds one row from rows_[row]. The Take, Line and State cells are there in any case; a row with
// an error gets nothing more, and Match is filled only for a duplicate whose entry is known.
void StatementImportDialog::fillTransaction(int row) {
    const ImportRow& r = rows_[static_cast<std::size_t>(row)];
    const bool isTaken = taken(r);
    const auto cell = [&](int column, const QString& value, bool editable = false) {
        auto* item = new QTableWidgetItem(value);
        if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        preview->setItem(row, column, item);
        return item;
    };
    auto* take = cell(Take, QString());
    QStringList state;
    if (!r.error.empty()) {
        // A row with an error can't be ticked, in keeping with taken(), which refuses it whatever
        // the user has set.
        take->setFlags(take->flags() & ~Qt::ItemIsUserCheckable);
        state << qs(r.error);
    } else {
        take->setFlags(take->flags() | Qt::ItemIsUserCheckable);
        take->setCheckState(isTaken ? Qt::Checked : Qt::Unchecked);
        cell(Day, qs(r.date.slashed()));
        // What the book keeps; the statement's whole text stays at hand.
        auto* description = cell(Description, qs(r.description));
        // rows_ and source_.rows run in parallel, so the same index finds the uncut text in the
        // file's own cell.
        if (r.cut)
            description->setToolTip(u8("明細の摘要：") +
                                    cellText(source_.rows[static_cast<std::size_t>(row)], source_.columns.description));
        // The amount goes into one of the two columns and the other stays without an item.
        cell(r.deposit ? Deposit : Withdrawal, qs(r.amount.format()));
        cell(Counter, qs(r.counterAccount), true);
        // Asked before the duplicate mark, because refresh() sets that mark on these rows too and
        // they would be described as being in the journal.
        if (outsideYear_.contains(r.line)) {
            state << u8("会計期間の外（取り込むときはチェック）");
        } else if (r.duplicate) {
            state << u8("重複（仕訳帳にあります）");
            if (r.matchedEntry) cell(Match, entryText(session_.book().journal, *r.matchedEntry));
        } else if (r.counterAccount.empty()) {
            state << u8("ルールなし：相手科目を入れてください");
        }
        if (r.cut) state << u8("摘要は帳簿に入る %1 バイトまでに切ります").arg(kMaxDescriptionBytes);
    }
    cell(State, state.join(u8("　")));
    // Red marks what stops the import, grey what is merely left out, and red wins. A taken row
    // without an account is red; untick it and it turns grey, since it no longer needs one. A row
    // with an error is red though it is never taken.
    const bool needsHand = !r.error.empty() || (isTaken && r.counterAccount.empty());
    if (needsHand || !isTaken) {
        const QColor background = needsHand ? QColor(255, 228, 225) : QColor(235, 235, 235);
        for (int c = 0; c < PreviewColumns; ++c)
            if (auto* item = preview->item(row, c)) item->setBackground(background);
    }
}

void StatementImportDialog::fillLeftOut(int row) {
    const ImportRow& r = rows_[static_cast<std::size_t>(row)];
    const CsvRow& cells = source_.rows[static_cast<std::size_t>(row)];
    QString day, description;
    // Such a row still has its date and description in the mapped columns, so they are shown in
    // their places. For the other kinds the mapping means nothing, and the cells are joined with
    // commas under the description.
    if (r.kind == RowKind::NoMovement) {
        day = cellText(cells, source_.columns.date);
        description = cellText(cells, source_.columns.description);
    } else {
        // Lines about the account, headings, totals: the line as it stands.
        QStringList all;
        for (const std::string& c : cells.cells) all << qs(c);
        description = all.join(QLatin1Char(','));
    }
    const std::pair<int, QString> shown[] = {{Day, day}, {Description, description}, {State, leftOutState(r.kind)}};
    for (const auto& [column, value] : shown) preview->setItem(row, column, new QTableWidgetItem(value));
    // Greyed: shown for what it is, never taken.
    for (int c = 0; c < PreviewColumns; ++c) {
        // Flags belong to items, so the gaps are given empty ones first; otherwise those cells
        // would stay selectable and editable. The line number set by fillPreview() is greyed here
        // as well.
        if (!preview->item(row, c)) preview->setItem(row, c, new QTableWidgetItem);
        preview->item(row, c)->setFlags(Qt::NoItemFlags);
    }
}

}  // namespace morivane
