// Steps a user takes in the book and chart-of-accounts windows: finding the
// window a command showed, choosing from a list and leaving it, files on disk.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "model/book_file.h"

namespace morivane::test {

// The shown top-level window of the class, if any.
template <class Window>
Window* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Window*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// Windows closed by their buttons are deleted on the next turn of the loop.
inline void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A dialog counts as active with its parent window already, so the wait is
// for the application's active window itself.
inline bool activate(QWidget* window) {
    window->activateWindow();
    for (int i = 0; i < 200 && QApplication::activeWindow() != window; ++i) QTest::qWait(5);
    return QApplication::activeWindow() == window;
}

// Enters the list as by Tab, then picks the text (nothing for an empty text).
inline void choose(QComboBox* list, const QString& text) {
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(list->findText(text));
}

// Moves the focus on as by Tab, so the field left runs its lost-focus step.
inline void leaveTo(QWidget* next) { next->setFocus(Qt::TabFocusReason); }

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline Book readBack(const QString& path) {
    auto read = readBookFile(path.toStdString());
    if (auto* error = std::get_if<BookFileError>(&read)) {
        ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << error->message;
        return {};
    }
    return std::get<Book>(std::move(read));
}

}  // namespace morivane::test
