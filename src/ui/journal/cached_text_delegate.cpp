#include "ui/journal/cached_text_delegate.h"

#include <QApplication>
#include <QPainter>

namespace morivane {

namespace {

// Enough for every text of a few screens of rows; beyond it the cache starts over.
constexpr qsizetype kCacheLimit = 4000;
// Each side of a cell's text; the styles' own margin is wider.
constexpr int kMargin = 2;

}  // namespace

CachedTextDelegate::CachedTextDelegate(int columnWithoutMargin, QObject* parent)
    : QStyledItemDelegate(parent), columnWithoutMargin_(columnWithoutMargin) {}

QRect CachedTextDelegate::textRoom(const QRect& cell, int column) const {
    const int margin = column == columnWithoutMargin_ ? 0 : kMargin;
    return cell.adjusted(margin, 0, -margin, 0);
}

const QStaticText& CachedTextDelegate::layout(const QString& text, const QFont& font, int width) const {
    Key key{text, font.key(), width};
    auto it = cache_.constFind(key);
    if (it != cache_.constEnd()) return *it;
    if (cache_.size() >= kCacheLimit) cache_.clear();
    const QFontMetrics metrics(font);
    QStaticText laid(metrics.horizontalAdvance(text) <= width ? text
                                                              : metrics.elidedText(text, Qt::ElideRight, width));
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    return *cache_.insert(std::move(key), std::move(laid));
}

void CachedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, selection and focus as the style draws them; the text here.
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty()) return;

    // The cells hold text alone (no icon, no check box), so the text has the
    // whole cell less its margin.
    const QRect room = textRoom(opt.rect, index.column());
    if (room.width() <= 0) return;
    const QStaticText& laid = layout(text, opt.font, room.width());
    const QSizeF size = laid.size();
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    qreal x = room.left();
    if (align & Qt::AlignRight)
        x = room.right() + 1 - size.width();
    else if (align & Qt::AlignHCenter)
        x = room.left() + (room.width() - size.width()) / 2;
    const qreal y = room.top() + (room.height() - size.height()) / 2;

    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(QPointF(x, y), laid);
    painter->restore();
}

}  // namespace morivane
