#include "ui/narrow_cell_style.h"

#include <QAbstractItemView>
#include <QProxyStyle>
#include <QStyleOptionViewItem>

namespace morivane {

namespace {

class NarrowCellStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // The item delegate pads each side of a cell's text by this plus one.
        if (metric == PM_FocusFrameHMargin) return 1;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        QRect r = QProxyStyle::subElementRect(element, option, widget);
        // The first column (the date) gets the padding back: its text then
        // has the whole cell.
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (element == SE_ItemViewItemText && item && item->index.column() == 0) {
            const int pad = pixelMetric(PM_FocusFrameHMargin, nullptr, widget) + 1;
            r.adjust(-pad, 0, pad, 0);
        }
        return r;
    }
};

}  // namespace

void useNarrowCells(QAbstractItemView* view) {
    auto* style = new NarrowCellStyle;
    style->setParent(view);
    view->setStyle(style);
}

}  // namespace morivane
