#pragma once

#include <QKeyEvent>

namespace ui {

// Enter as data entry types it: the main keyboard's Return or the keypad's Enter, which Qt
// marks with the keypad modifier, and no other modifier.
inline bool isPlainEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace ui
