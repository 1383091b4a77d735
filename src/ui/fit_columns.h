#pragma once

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QWidget>
#include <algorithm>

namespace ui {

// Sizes every column of a table to its contents and widens its window so that they show
// whole, never beyond the screen's free area nor below the window's present width.
inline void fitColumnsToContents(QWidget& window, QTableView& view) {
    view.resizeColumnsToContents();
    QHeaderView* header = view.horizontalHeader();
    int columns = 0;
    for (int section = 0; section < header->count(); ++section)
        if (!header->isSectionHidden(section))
            columns += header->sectionSize(section);
    const int frame =
        view.frameWidth() * 2 + view.verticalHeader()->width() + view.verticalScrollBar()->sizeHint().width();
    const int outside = window.width() - view.viewport()->width();
    int wanted = std::max(window.width(), columns + frame + std::max(0, outside - frame));
    if (const QScreen* screen = window.screen())
        wanted = std::min(wanted, screen->availableGeometry().width());
    window.resize(wanted, window.height());
}

} // namespace ui
