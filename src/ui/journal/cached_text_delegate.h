// Draws the cells of a long list from texts laid out once, so repainting the
// visible rows after each change shapes no text again. Cells keep a thin
// margin around their text, and one column may have none: the journal's date
// then shows whole in its 1400-twip column in the substituted font.
#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace morivane {

class CachedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CachedTextDelegate(int columnWithoutMargin = -1, QObject* parent = nullptr);

    // Where a cell's text goes inside the cell's rectangle.
    QRect textRoom(const QRect& cell, int column) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The text as it fits the width, laid out for the font.
    const QStaticText& layout(const QString& text, const QFont& font, int width) const;

    struct Key {
        QString text;
        QString font;
        int width;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font, k.width); }
    };
    int columnWithoutMargin_;
    mutable QHash<Key, QStaticText> cache_;
};

}  // namespace morivane
