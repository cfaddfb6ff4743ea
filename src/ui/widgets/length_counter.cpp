#include "ui/widgets/length_counter.h"

#include <QLineEdit>

namespace morivane {

LengthCounter::LengthCounter(QLineEdit* field, QWidget* parent) : QLabel(parent), limit_(field->maxLength()) {
    setObjectName(QStringLiteral("lengthCounter"));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for "30 / 30" whatever is counted.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00 / 00")) + 4);
    connect(field, &QLineEdit::textChanged, this, &LengthCounter::update);
    update(field->text());
}

void LengthCounter::update(const QString& text) {
    // Characters as the field counts them (its limit is in UTF-16 units).
    const int n = static_cast<int>(text.size());
    atLimit_ = n >= limit_;
    setText(QString::number(n) + QStringLiteral(" / ") + QString::number(limit_));
    setStyleSheet(atLimit_ ? QStringLiteral("color: #c00000;") : QString());
}

}  // namespace morivane
