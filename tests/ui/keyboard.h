// Keys as a user presses them: to whatever widget has the focus, Japanese
// text included (QTest::keyClicks takes Latin-1 only).
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace morivane::test {

inline QWidget* focused() { return QApplication::focusWidget(); }

inline void type(const QString& text) {
    for (const QChar ch : text) {
        QWidget* target = focused();
        if (!target) return;
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (QWidget* target = focused()) QTest::keyClick(target, key, mods);
}

// Gives the focus to the field, empties it and types the text.
inline void fill(QWidget* field, const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->clear();
    if (auto* combo = qobject_cast<QComboBox*>(field)) combo->setEditText(QString());
    type(text);
}

}  // namespace morivane::test
