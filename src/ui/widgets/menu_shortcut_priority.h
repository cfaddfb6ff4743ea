// Lets a window's menu shortcuts win over the keys a focused text field would
// take for itself (Ctrl+X, Ctrl+A, Ctrl+V...). Ctrl+Z and Ctrl+Y are the
// exception: they undo and redo a field's own typing while it has any, and
// reach the menu otherwise.
#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace morivane {

class MenuShortcutPriority : public QObject {
    Q_OBJECT
public:
    // Watches the focus widgets of the window for the rest of its life.
    explicit MenuShortcutPriority(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEnabledShortcut(const QKeyEvent& key) const;

    QPointer<QWidget> window_;
};

}  // namespace morivane
