#include "ui/widgets/half_width_digits.h"

#include <QLineEdit>

namespace morivane {

QString halfWidthDigits(QString text) {
    for (QChar& ch : text) {
        const char16_t c = ch.unicode();
        // U+FF0C to U+FF19 are ，－．／ and ０-９ one after the other, 0xFEE0 above ,-./0-9.
        if (c >= u'\uFF0C' && c <= u'\uFF19') ch = QChar(static_cast<char16_t>(c - 0xFEE0));
    }
    return text;
}

QValidator::State HalfWidthDigits::validate(QString& input, int&) const {
    // One character for one: the cursor stays where it was.
    input = halfWidthDigits(std::move(input));
    return Acceptable;
}

void takeFullWidthDigits(QLineEdit* field) { field->setValidator(new HalfWidthDigits(field)); }

}  // namespace morivane
