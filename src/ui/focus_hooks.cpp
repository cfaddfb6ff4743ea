// Focus-in and focus-out actions of controls.
#include "ui/focus_hooks.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

#include <utility>

namespace morivane {

namespace {

// An event filter whose parent is the control it watches, so it is destroyed with the control and
// the two functions below need not keep a pointer to it.
class FocusHook : public QObject {
public:
    FocusHook(QWidget* control, QEvent::Type type, std::function<void()> action)
        : QObject(control), type_(type), action_(std::move(action)) {
        control->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_) {
            // The cast holds because type_ is only FocusIn or FocusOut here, and Qt delivers both
            // as QFocusEvent.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) action_();
        }
        // Passes the event on, so the control still does its own focus handling after the action.
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

}  // namespace

void onFocusIn(QWidget* control, std::function<void()> action) {
    new FocusHook(control, QEvent::FocusIn, std::move(action));
}

void onFocusOut(QWidget* control, std::function<void()> action) {
    new FocusHook(control, QEvent::FocusOut, std::move(action));
}

}  // namespace morivane
