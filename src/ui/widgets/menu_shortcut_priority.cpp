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

QKeySequence pressedKeys(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(key.key())));
}

// The text field a key goes to: a line edit, or an editable box's.
QLineEdit* textFieldOf(QObject* widget) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
    if (auto* box = qobject_cast<QComboBox*>(widget)) return box->lineEdit();
    return nullptr;
}

// Ctrl+A, Ctrl+X, Ctrl+C and Ctrl+V select, cut, copy and paste in a field.
bool isEditingKey(const QKeyEvent& key) {
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    switch (key.key()) {
    case Qt::Key_A:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V: return true;
    default: return false;
    }
}

enum class FieldStep { None, Undo, Redo };

// The undo or redo the key asks of the field, when the field has typing for it.
FieldStep fieldStep(const QKeyEvent& key, const QLineEdit* field) {
    if (!field || field->isReadOnly()) return FieldStep::None;
    const QKeySequence pressed = pressedKeys(key);
    // Ctrl+Y is the menu's redo key, whether or not the platform binds it.
    if (key.matches(QKeySequence::Undo) && field->isUndoAvailable()) return FieldStep::Undo;
    if ((key.matches(QKeySequence::Redo) || pressed == QKeySequence(Qt::CTRL | Qt::Key_Y)) &&
        field->isRedoAvailable())
        return FieldStep::Redo;
    return FieldStep::None;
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
    const QKeySequence pressed = pressedKeys(key);
    for (const QAction* action : window_->findChildren<QAction*>()) {
        if (!action->isEnabled()) continue;
        for (const QKeySequence& s : action->shortcuts())
            if (s == pressed) return true;
    }
    return false;
}

bool MenuShortcutPriority::eventFilter(QObject* watched, QEvent* event) {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if ((!override && event->type() != QEvent::KeyPress) || !window_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* field = textFieldOf(widget);
    const FieldStep step = fieldStep(*key, field);
    if (!override) {
        if (step == FieldStep::None) return false;
        // Done here, so that Ctrl+Y redoes the typing on every platform.
        step == FieldStep::Undo ? field->undo() : field->redo();
        return true;
    }
    if (step != FieldStep::None || (field && isEditingKey(*key))) {
        // Accepted, the key skips the shortcuts and comes to the field.
        event->accept();
        return true;
    }
    if (!isEnabledShortcut(*key)) return false;
    // Left unaccepted, the key goes on to the shortcut map and the menu.
    event->ignore();
    return true;
}

}  // namespace morivane
