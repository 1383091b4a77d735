#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace ui {

// Draws a data grid's cells with the grid's font-colour hook and turns Enter in one
// column's editor into moving down a row.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The font colour of a cell (grid row, column), or none for the usual one.
    using CellColor = std::function<std::optional<QColor>(const QModelIndex& index)>;

    explicit GridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    void setCellColor(CellColor cellColor) { cellColor_ = std::move(cellColor); }
    // Enter in this column's editor commits the value and calls moveDown (-1: none).
    void setEnterMovesDown(int column, std::function<void()> moveDown);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // The user changed the text of a cell's editor (before it is committed).
    void editorTextEdited(const QModelIndex& index, const QString& text) const;
    // An editor's value was handed to the model; the cell held `before` until then.
    void editorCommitted(const QModelIndex& index, const QVariant& before) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CellColor cellColor_;
    int enterDownColumn_ = -1;
    std::function<void()> moveDown_;
};

} // namespace ui
