// Lets a window's menu shortcuts win over the keys a focused text field would
// take for itself, except the usual editing keys: in a text field Ctrl+A,
// Ctrl+X, Ctrl+C and Ctrl+V select, cut, copy and paste, and Ctrl+Z and
// Ctrl+Y undo and redo its typing while it has some; the menus keep those
// keys everywhere else.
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
