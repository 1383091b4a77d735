#pragma once

#include <QTableView>
#include <functional>

namespace ui {

// The table view of a data grid: keyboard navigation passes over columns that are not
// focusable, and a right-button press goes to the grid's popup callback instead of a
// context menu.
class GridView : public QTableView {
    Q_OBJECT
public:
    using Popup = std::function<void(const QPoint& globalPosition)>;

    explicit GridView(QWidget* parent = nullptr) : QTableView(parent) {}

    // An empty callback gives the right button back to the usual context menu.
    void setPopup(Popup popup);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool focusable(int column) const;

    Popup popup_;
};

} // namespace ui
