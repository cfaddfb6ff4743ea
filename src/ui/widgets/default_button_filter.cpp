#include "ui/widgets/default_button_filter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace morivane {

DefaultButtonFilter::DefaultButtonFilter(QWidget* container, QAbstractButton* defaultButton)
    : QObject(container), container_(container), defaultButton_(defaultButton) {
    container->installEventFilter(this);
    for (QWidget* w : container->findChildren<QWidget*>()) w->installEventFilter(this);
}

bool DefaultButtonFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // A filter sees the event again on each parent it propagates to; only the
    // widget with the focus decides.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->hasFocus()) return false;
    // A drop-down's open list is a window of its own: Enter there picks an item.
    if (!container_ || widget->window() != container_->window()) return false;
    QAbstractButton* target = qobject_cast<QAbstractButton*>(widget);
    if (!target) target = defaultButton_;
    if (!target || !target->isEnabled() || !target->isVisible()) return false;
    target->click();
    return true;
}

}  // namespace morivane
