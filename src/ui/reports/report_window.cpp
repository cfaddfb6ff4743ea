/*
 * Builds the window around a report's list, sizes it to the figures and finds it a place on the
 * screen. showTable hands the table to the model, fits the columns to their texts, widens the
 * window to the columns, lets the derived window add its part and only then comes to the front;
 * the widths are measured from the model's rows, so that order matters. There is no layout
 * manager: arrange and widenToColumns set child positions by hand, so a new child must fit in with
 * both.
 */
#include "ui/reports/report_window.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>

#include <algorithm>

#include "ui/widgets/fixed_dialog.h"
#include "ui/reports/report_table_model.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/window_registry.h"

namespace morivane {

namespace {

constexpr int kMargin = twips(120), kButtonWidth = twips(1800), kButtonHeight = twips(450);
constexpr int kListTop = twips(300);
// The print, save and close buttons in a row, right to left.
constexpr int kButtons = 3;

}  // namespace

ReportWindow::ReportWindow(ReportKind kind, const QString& caption, int widthTwips, int heightTwips,
                           std::vector<ReportColumn> columns, QWidget* owner)
    : QDialog(owner), kind_(kind), columns_(std::move(columns)), model_(new ReportTableModel(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(caption);
    setFixedDialogFrame(this, widthTwips, heightTwips);
    // The starting width is the limit for narrowing unless allowNarrowing lowers it.
    narrowest_ = width();

    tableGroup = new QGroupBox(this);
    tableView = new QTableView(tableGroup);
    tableView->setModel(model_);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setShowGrid(false);
    tableView->setWordWrap(false);
    tableView->setCornerButtonEnabled(false);
    // Fixed row heights: the view never measures its rows, however many there are.
    QHeaderView* rows = tableView->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(tableView->fontMetrics().height() + 4);
    QHeaderView* header = tableView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setMinimumSectionSize(0);  // the income statement's last column is a sliver

    auto button = [&](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    printButton = button("Excelで印刷(&P)", "printButton");
    saveButton = button("Excelで保存(&S)", "saveButton");
    closeButton = button("閉じる(&C)", "closeButton");
    closeButton->setDefault(true);
    tableGroup->setObjectName(QStringLiteral("tableGroup"));
    tableView->setObjectName(QStringLiteral("tableView"));
    // Named with its class because a virtual call from a constructor does not reach a derived
    // arrange, whose own parts do not exist yet; a derived constructor has to place those.
    ReportWindow::arrange();

    // Esc rejects the window, which closes and unloads it like 閉じる.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // The table is read at the click, so the output has the rows listed then, not those at
    // construction.
    connect(printButton, &QPushButton::clicked, this, [this] { reportExporter().print(kind_, model_->table(), this); });
    connect(saveButton, &QPushButton::clicked, this,
            [this] { reportExporter().chooseFile(kind_, model_->table(), this); });

    // Passes a copy, so columns_ is still there for a later showEmpty.
    model_->clearRows(columns_);
    applyColumnWidths();
    reportExporter().prepare();
}

void ReportWindow::arrange() {
    const int buttonsTop = height() - kMargin - kButtonHeight;
    tableGroup->setGeometry(kMargin, kMargin, width() - 2 * kMargin, buttonsTop - 2 * kMargin);
    tableView->setGeometry(kMargin, kListTop, tableGroup->width() - 2 * kMargin,
                           tableGroup->height() - kListTop - kMargin);
    QPushButton* const rightToLeft[kButtons] = {closeButton, saveButton, printButton};
    for (int i = 0; i < kButtons; ++i) {
        const int left = width() - (i + 1) * (kButtonWidth + kMargin);
        rightToLeft[i]->setGeometry(left, buttonsTop, kButtonWidth, kButtonHeight);
    }
}

// Three buttons with a margin to the right of each and one more on the left: 3 * (1800 + 120) +
// 120 = 5880 twips. The window frame is not included; placeBeside adds it.
void ReportWindow::allowNarrowing() { narrowest_ = kButtons * (kButtonWidth + kMargin) + kMargin; }

void ReportWindow::showTable(ReportTable table) {
    tableGroup->setTitle(QString::fromStdString(table.frameCaption));
    model_->setTable(std::move(table));
    applyColumnWidths();
    widenToColumns();
    tableShown(model_->table());
    bringToFront();
}

void ReportWindow::showEmpty() {
    model_->clearRows(columns_);
    applyColumnWidths();
    bringToFront();
}

void ReportWindow::setFrameCaption(const QString& caption) { tableGroup->setTitle(caption); }

QRect resultWindowPlace(const QRect& anchor, const QSize& size, int narrowestWidth, const QRect& available,
                        std::optional<QPoint> cascadeFrom) {
    const int gap = twips(120), step = twips(360);
    // QRect::right() is the last pixel inside, not one past it. With a screen of 0 to 1919, an
    // anchor ending at 599 and a gap of 8, the room is 1919 - 599 - 8 = 1312; a window that wide
    // starts at 599 + 1 + 8 = 608 and ends exactly at 1919.
    const int roomRight = available.right() - anchor.right() - gap;
    const int roomLeft = anchor.left() - available.left() - gap;
    const int roomBelow = available.bottom() - anchor.bottom() - gap;
    const int roomAbove = anchor.top() - available.top() - gap;
    QRect place(QPoint(), size);
    if (cascadeFrom) {
        place.moveTopLeft(*cascadeFrom + QPoint(step, step));
    } else if (size.width() <= roomRight) {
        place.moveTopLeft({anchor.right() + 1 + gap, anchor.top()});
    } else if (size.width() <= roomLeft) {
        place.moveTopLeft({anchor.left() - gap - size.width(), anchor.top()});
    } else if (size.height() <= roomBelow) {
        place.moveTopLeft({anchor.left(), anchor.bottom() + 1 + gap});
    } else if (size.height() <= roomAbove) {
        place.moveTopLeft({anchor.left(), anchor.top() - gap - size.height()});
    } else if (std::max(roomRight, roomLeft) >= narrowestWidth) {
        // Narrower beside the dialog rather than over it.
        const bool right = roomRight >= roomLeft;
        place.setWidth(right ? roomRight : roomLeft);
        place.moveTopLeft({right ? anchor.right() + 1 + gap : anchor.left() - gap - place.width(), anchor.top()});
    } else {
        // No room anywhere: as far from the dialog's middle as the screen allows.
        const bool right = anchor.center().x() - available.left() < available.right() - anchor.center().x();
        // An anchor in the left half sends the window to the right edge: with a screen of 0 to
        // 1023 and the anchor's middle at 400, 400 < 623, so the left side is 1024 minus the
        // width.
        place.moveTopLeft({right ? available.right() + 1 - size.width() : available.left(), anchor.top()});
    }
    // Also pulls a cascade back from the screen's edge. The maximum is taken last, so a window too
    // big for the screen keeps its top left corner visible: 700 high on a screen of 600 gives
    // min(top, -100), then max(0, -100) = 0.
    place.moveLeft(std::max(available.left(), std::min(place.left(), available.right() + 1 - place.width())));
    place.moveTop(std::max(available.top(), std::min(place.top(), available.bottom() + 1 - place.height())));
    return place;
}

void ReportWindow::placeBeside(const QWidget* anchor, WindowRegistry& windows) {
    if (placed_ || !anchor) return;
    // Set before the screen is looked up, so a missing screen uses up the one attempt, while a
    // missing anchor does not.
    placed_ = true;
    const QScreen* screen = anchor->screen();
    if (!screen) return;
    std::optional<QPoint> cascadeFrom;
    if (const QWidget* last = windows.lastPlaced(); last && last != this) cascadeFrom = last->pos();
    // Places are reckoned with the window frame, but setFixedWidth takes the width without it;
    // this difference converts between the two.
    const int frameExtra = frameGeometry().width() - width();
    const QRect place = resultWindowPlace(anchor->frameGeometry(), frameGeometry().size(), narrowest_ + frameExtra,
                                          screen->availableGeometry(), cascadeFrom);
    if (place.width() != frameGeometry().width()) {
        setFixedWidth(place.width() - frameExtra);
        // Here the virtual call does reach a derived arrange, and it must follow the resize
        // because it reads the new width.
        arrange();
    }
    move(place.topLeft());
    windows.setLastPlaced(this);
}

const ReportTable& ReportWindow::table() const { return model_->table(); }

void ReportWindow::setHighlightedRows(std::vector<int> rows) { model_->setHighlightedRows(std::move(rows)); }

namespace {

// A cheap stand-in for a text's width: two for a double-width character, one
// for the rest, so only the few widest texts of a long report are measured.
int widthUnits(const std::string& utf8) {
    int units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The first byte gives the character's length, so continuation bytes are stepped over:
        // "現金A" is 3 + 3 + 1 bytes and counts 2 + 2 + 1 = 5 units. A cut-off last character only
        // takes i past the end, which stops the loop.
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Three-byte characters are double width, except half-width kana (U+FF61 to U+FF9F).
        const bool halfKana = len == 3 && lead == 0xEF && i + 1 < utf8.size() &&
                              (static_cast<unsigned char>(utf8[i + 1]) == 0xBD ||
                               static_cast<unsigned char>(utf8[i + 1]) == 0xBE);
        units += len >= 3 && !halfKana ? 2 : 1;
        i += len;
    }
    return units;
}

}  // namespace

void ReportWindow::applyColumnWidths() {
    QHeaderView* header = tableView->horizontalHeader();
    const ReportTable& table = model_->table();
    const QFontMetrics metrics = tableView->fontMetrics();
    const int padding = 2 * tableView->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tableView) + 8;
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        // The report's own width, or wider where a text would be cut.
        int units = 0;
        for (const auto& row : table.rows) units = std::max(units, widthUnits(row[c].text));
        int needed = 0;
        // Units only estimate the width, so every text within four fifths of the largest count is
        // measured, not just the top one: with a largest of 20, a text of 16 is measured (80 >=
        // 80) and one of 15 is not (75). Each row must have a cell for every column.
        for (const auto& row : table.rows)
            if (!row[c].empty() && widthUnits(row[c].text) * 5 >= units * 4)
                needed = std::max(needed, metrics.horizontalAdvance(QString::fromStdString(row[c].text)) + padding);
        // Without rows nothing is measured, and the column takes the report's own width.
        header->resizeSection(static_cast<int>(c), std::max(twips(table.columns[c].widthTwips), needed));
    }
}

void ReportWindow::widenToColumns() {
    const QHeaderView* header = tableView->horizontalHeader();
    const int scrollBar = tableView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tableView);
    // Room for the vertical scroll bar is always reserved, so its appearance does not hide part of
    // the last column.
    const int needed = header->length() + scrollBar + 2 * tableView->frameWidth() + 2;
    int extra = needed - tableView->width();
    if (const QScreen* s = screen()) extra = std::min(extra, s->availableGeometry().width() - frameGeometry().width());
    // The window only grows: a later, narrower table keeps the width reached before.
    if (extra <= 0) return;
    setFixedWidth(width() + extra);
    // The buttons keep to the right edge; the frame, the list and the texts beside the buttons grow.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == printButton || child == saveButton || child == closeButton) {
            child->move(child->x() + extra, child->y());
        } else if (!child->isWindow()) {
            // Dialogs owned by this window are direct children too, but have a size of their own
            // and are left alone.
            child->resize(child->width() + extra, child->height());
            if (child == tableGroup)
                for (QWidget* inner : tableGroup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                    inner->resize(inner->width() + extra, inner->height());
        }
    }
}

void ReportWindow::bringToFront() {
    // Showing alone would leave an already open window behind the others, hence the two calls
    // after it.
    show();
    raise();
    activateWindow();
}

}  // namespace morivane
