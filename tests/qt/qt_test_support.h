#pragma once

// What the tests of both Linux windows use to drive them as a user would.

#include <QApplication>
#include <QWidget>
#include <QtTest>

namespace tamsel::test {

// The child of `window` named `name`.
template <typename T>
T* Child(const QWidget& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Types `text` into `widget` one character at a time, as a keyboard would.
inline void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A key to the widget that has the focus.
inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

}  // namespace tamsel::test
