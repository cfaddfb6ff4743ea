// Digits and signs typed with the input method still on (０-９，．－／) become
// half-width as they reach a field, so the field's reformat and checks see
// the digits they know.
#pragma once

#include <QValidator>

class QLineEdit;

namespace morivane {

class HalfWidthDigits : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    // Every text is acceptable: only the full-width digits and signs change.
    State validate(QString& input, int& pos) const override;
};

// The text with ０-９，．－／ made half-width, nothing else changed.
QString halfWidthDigits(QString text);

// Gives the field a HalfWidthDigits of its own.
void takeFullWidthDigits(QLineEdit* field);

}  // namespace morivane
