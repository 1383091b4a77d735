#include "grid_delegate.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {
// The column an editor was opened for, kept on the editor itself.
constexpr const char* kEditorColumn = "gridColumn";
} // namespace

void GridDelegate::setEnterMovesDown(int column, std::function<void()> moveDown) {
    enterDownColumn_ = column;
    moveDown_ = std::move(moveDown);
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (!editor)
        return editor;
    editor->setProperty(kEditorColumn, index.column());
    // Spin boxes type into a line edit of their own.
    auto* text = qobject_cast<QLineEdit*>(editor);
    if (!text)
        text = editor->findChild<QLineEdit*>();
    if (text)
        connect(text, &QLineEdit::textEdited, this,
                [this, cell = QPersistentModelIndex(index)](const QString& typed) {
                    if (cell.isValid())
                        emit editorTextEdited(cell, typed);
                });
    return editor;
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // The model may start afresh while it takes the value (a reload from a handler).
    const QPersistentModelIndex cell(index);
    const QVariant before = cell.data(Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
    if (cell.isValid())
        emit editorCommitted(cell, before);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // A selected cell keeps the selection's colours whatever the hook says.
    if (!cellColor_ || option->state.testFlag(QStyle::State_Selected))
        return;
    if (const std::optional<QColor> color = cellColor_(index))
        option->palette.setColor(QPalette::Text, *color);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress && moveDown_ && enterDownColumn_ >= 0 &&
        editor->property(kEditorColumn).toInt() == enterDownColumn_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            moveDown_();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ui
