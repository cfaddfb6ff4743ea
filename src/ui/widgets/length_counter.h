// "28 / 30" beside a text field with a limit, red once the limit is reached,
// so that typing past it is not lost unseen.
#pragma once

#include <QLabel>

class QLineEdit;

namespace morivane {

class LengthCounter : public QLabel {
    Q_OBJECT
public:
    // Counts the field's characters against its maximum length.
    LengthCounter(QLineEdit* field, QWidget* parent);

    bool atLimit() const { return atLimit_; }

private:
    void update(const QString& text);

    int limit_;
    bool atLimit_ = false;
};

}  // namespace morivane
