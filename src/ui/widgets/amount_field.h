// A right-aligned text field for an amount that shows "#,##0" once the focus
// leaves it.
#pragma once

#include <QLineEdit>

namespace morivane {

class AmountField : public QLineEdit {
    Q_OBJECT
public:
    explicit AmountField(QWidget* parent = nullptr);

    // What leaving the field does to its text; a command pressed by Enter
    // calls it first so the field it reads is formatted like the others.
    void reformat();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace morivane
