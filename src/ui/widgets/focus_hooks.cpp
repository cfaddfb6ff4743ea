// Focus-in and focus-out actions of controls.
#include "ui/widgets/focus_hooks.h"

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace morivane {

namespace {

enum class Edge { In, Out };

// Follows which control of the window is the current one; the application's
// focus changes across windows and popups are seen here as well, which a
// control's own focus events do not tell apart.
class FocusHook : public QObject {
public:
    FocusHook(QWidget* control, Edge edge, std::function<void()> action)
        : QObject(control), control_(control), edge_(edge), action_(std::move(action)),
          current_(control->hasFocus()) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { changed(now); });
    }

private:
    void changed(QWidget* now) {
        if (!control_ || !now || now->window() != control_->window()) return;
        if (now == control_) {
            if (current_) return;
            current_ = true;
            if (edge_ == Edge::In) action_();
        } else if (current_) {
            current_ = false;
            if (edge_ == Edge::Out) action_();
        }
    }

    QPointer<QWidget> control_;
    Edge edge_;
    std::function<void()> action_;
    bool current_;
};

}  // namespace

void onFocusIn(QWidget* control, std::function<void()> action) {
    new FocusHook(control, Edge::In, std::move(action));
}

void onFocusOut(QWidget* control, std::function<void()> action) {
    new FocusHook(control, Edge::Out, std::move(action));
}

}  // namespace morivane
