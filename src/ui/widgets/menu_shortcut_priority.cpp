#include "ui/widgets/menu_shortcut_priority.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWidget>

namespace morivane {
namespace {

// Whether the focused field keeps the key for its own editing.
bool fieldKeeps(QObject* watched, const QKeyEvent& key) {
    const QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    // An editable list gets the key itself; its text is in its line edit.
    if (const auto* combo = qobject_cast<QComboBox*>(watched)) edit = combo->lineEdit();
    if (!edit || (key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    switch (key.key()) {
    case Qt::Key_A:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V: return true;
    case Qt::Key_Z: return edit->isUndoAvailable();
    case Qt::Key_Y: return edit->isRedoAvailable();
    default: return false;
    }
}

}  // namespace

MenuShortcutPriority::MenuShortcutPriority(QWidget* window) : QObject(window), window_(window) {
    // A text field asks for its editing keys through ShortcutOverride before
    // any shortcut is tried; only an application filter sees that first.
    qApp->installEventFilter(this);
}

bool MenuShortcutPriority::isEnabledShortcut(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
    const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key.key())));
    for (const QAction* action : window_->findChildren<QAction*>()) {
        if (!action->isEnabled()) continue;
        for (const QKeySequence& s : action->shortcuts())
            if (s == pressed) return true;
    }
    return false;
}

bool MenuShortcutPriority::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride || !window_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (fieldKeeps(watched, *key)) {
        // Accepted here, the key reaches the field instead of the menu.
        event->accept();
        return true;
    }
    if (!isEnabledShortcut(*key)) return false;
    // Left unaccepted, the key goes on to the shortcut map and the menu.
    event->ignore();
    return true;
}

}  // namespace morivane
