#pragma once

#include "ui/data_grid.h"

#include <QAction>
#include <QToolButton>

// The framework's own control classes. The detail base's read-only mode recognises these
// by their exact class name ("TSpeedButton", "TMenuItem", "TDBGrid"): controls of classes
// derived from them are left alone, as descendants rely on.

// A flat toolbar button with a bold navy caption under its glyph place.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    TSpeedButton(QWidget* parent, const QString& name, int width);
};

// An item of a window's context menu; its shortcut acts anywhere in the window.
class TMenuItem : public QAction {
    Q_OBJECT
public:
    TMenuItem(QObject* parent, const QString& name, const QKeySequence& shortcut = {});
};

// A plain data grid.
class TDBGrid : public ui::DataGrid {
    Q_OBJECT
public:
    using ui::DataGrid::DataGrid;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
};

namespace framework {

// Enter in a window that sees keys first: in a data grid the current column moves one to
// the right (wrapping to the first visible one) and the key goes on; in a multi-line edit
// the key goes on; elsewhere focus moves to the next control and the key is swallowed.
// Returns whether the key was swallowed.
bool moveOnEnter(QWidget* window, QWidget* target);

// For a window's event filter on its controls: applies moveOnEnter to an Enter key press
// (inside the error guard) and returns whether the key was swallowed.
bool previewEnter(QWidget* window, QObject* watched, QEvent* event);

} // namespace framework
