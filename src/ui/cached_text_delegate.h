// Draws the cells of a long list from texts laid out once: repainting the
// visible rows after each change then costs no text shaping.
#pragma once

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace morivane {

class CachedTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CachedTextDelegate(QObject* parent = nullptr);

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
    mutable QHash<Key, QStaticText> cache_;
};

}  // namespace morivane
