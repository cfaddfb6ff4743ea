// Enter in any field of a window that is not a dialog presses the window's
// default button; Enter on a focused button presses that button.
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace morivane {

class DefaultButtonFilter : public QObject {
    Q_OBJECT
public:
    // Watches the container and every widget inside it at the time of the call.
    DefaultButtonFilter(QWidget* container, QAbstractButton* defaultButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> container_;
    QPointer<QAbstractButton> defaultButton_;
};

}  // namespace morivane
