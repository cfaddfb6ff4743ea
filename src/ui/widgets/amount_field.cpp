#include "ui/widgets/amount_field.h"

#include <QFocusEvent>

#include "model/amount.h"
#include "ui/widgets/half_width_digits.h"

namespace morivane {

AmountField::AmountField(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(20);
    takeFullWidthDigits(this);
}

void AmountField::reformat() {
    const QString now = QString::fromStdString(reformatAmountText(text().toStdString()));
    if (now != text()) setText(now);
}

void AmountField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Switching to another window or opening a context menu leaves the focus
    // where it was inside this window, so the field has not been left.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        reformat();
}

}  // namespace morivane
