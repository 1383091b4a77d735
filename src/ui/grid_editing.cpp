/*
 * Adds copy, paste, fill down, undo and redo commands to a DataGrid as shortcut actions, and keeps
 * the grid's edit history. Each command goes through run, which commits an open editor and sends
 * errors to the guard. Paste and fill down build CellWrite lists, checking each target with
 * refusalOf; write applies them and collects before and after values into an EditStep. showApplied
 * then selects the changed cells, history_ records the step and tell lists what was refused. Undo
 * and redo replay a recorded step through apply and write, and recordTyped adds editor commits
 * unless applying_ is set.
 */
#include "grid_editing.h"

#include "banded_header.h"
#include "cell_block.h"
#include "data_grid.h"
#include "db/display_format.h"
#include "error_guard.h"
#include "grid_localizer.h"
#include "prompts.h"

#include <QAction>
#include <QDateTime>
#include <QItemSelection>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <map>

namespace ui {

namespace {

constexpr const char* kCommandProperty = "ui.gridCommand";
// The refused values a message lists one by one; the rest it counts.
constexpr int kListedRefusals = 25;

// A date as the grids show it, with or without its time.
QDateTime readDateTime(const QString& text) {
    // The full date-and-time form is tried first. A text with only day, month and year is read as
    // the start of that day, and anything else is invalid.
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return moment.isValid() ? moment : QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).startOfDay();
}

} // namespace

GridEditing::GridEditing(DataGrid& grid)
    : QObject(&grid), grid_(grid), copy_(new QAction(this)), paste_(new QAction(this)),
      fillDown_(new QAction(this)), undo_(new QAction(this)), redo_(new QAction(this)) {
    copy_->setShortcut(QKeySequence::Copy);
    paste_->setShortcut(QKeySequence::Paste);
    fillDown_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    undo_->setShortcut(QKeySequence::Undo);
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    actions_ = {copy_, paste_, fillDown_, undo_, redo_, separator};
    for (QAction* action : actions_) {
        // The property marks these as the grid's own commands for isCommand. The shortcut context
        // lets them fire only while focus is in the widget they are added to or its children.
        action->setProperty(kCommandProperty, true);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(copy_, &QAction::triggered, this,
            [this] { run([this] { Prompts::current().copyToClipboard(selectionText()); }); });
    connect(paste_, &QAction::triggered, this,
            [this] { run([this] { paste(Prompts::current().clipboardText()); }); });
    connect(fillDown_, &QAction::triggered, this, [this] { run([this] { fillDown(); }); });
    connect(undo_, &QAction::triggered, this, [this] { run([this] { undo(); }); });
    connect(redo_, &QAction::triggered, this, [this] { run([this] { redo(); }); });
    // Texts first, then undo and redo are enabled to match the history.
    retranslate();
    refreshActions();
}

bool GridEditing::isCommand(const QAction* action) {
    return action && action->property(kCommandProperty).toBool();
}

void GridEditing::retranslate() {
    copy_->setText(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Copiar")));
    paste_->setText(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Colar")));
    fillDown_->setText(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Preencher para baixo")));
    undo_->setText(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Desfazer")));
    redo_->setText(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Refazer")));
}

// Committing first makes the command see the value being typed rather than the cell's old one. An
// abort or error in either step ends the command without crossing the event loop.
void GridEditing::run(const std::function<void()>& command) {
    guarded([&] {
        // A cell still being typed is taken first, as Enter would.
        grid_.commitOpenEditor();
        command();
    });
}

// Null unless the grid has a model bound to an active dataset; each command checks this before
// touching cells.
DatasetModel* GridEditing::model() const {
    DatasetModel* rows = grid_.model();
    return rows && rows->isBound() && rows->dataset().isActive() ? rows : nullptr;
}

// In visual order, as the user arranged the header, without hidden columns. Copy and paste map
// block columns onto this order, so a pasted block fills the columns as they appear.
std::vector<int> GridEditing::shownColumns() const {
    std::vector<int> columns;
    const QHeaderView& header = *grid_.view()->horizontalHeader();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (!grid_.view()->isColumnHidden(column))
            columns.push_back(column);
    }
    return columns;
}

// With a band the text is "Band - Caption", without one just the caption. The same text heads
// copied blocks and is what isCaptionLine matches.
QString GridEditing::captionOf(int column) const {
    const QString band = grid_.header()->bandCaption(column);
    const QString caption = grid_.model()->column(column).caption;
    return band.isEmpty() ? caption : band + QStringLiteral(" - ") + caption;
}

// True when every cell of the line is a non-empty caption of a shown column, in any order. This
// lets a block copied with its header line be pasted back without the header being written as
// values.
bool GridEditing::isCaptionLine(const QStringList& cells) const {
    QStringList captions;
    for (const int column : shownColumns())
        captions.append(captionOf(column));
    return !cells.isEmpty() && std::all_of(cells.cbegin(), cells.cend(), [&](const QString& cell) {
        return !cell.isEmpty() && captions.contains(cell);
    });
}

// A check-box column reads its check state as 1 or 0, so copy and fill down carry the tick.
QVariant GridEditing::cellValue(int row, int column) const {
    const QModelIndex cell = grid_.model()->index(row, column);
    if (grid_.model()->column(column).checkBox)
        return cell.data(Qt::CheckStateRole).toInt() == Qt::Checked ? 1 : 0;
    return cell.data(Qt::EditRole);
}

QString GridEditing::cellText(int row, int column) const {
    // The text the cell shows, also on the rows where a group column leaves it blank.
    return db::displayText(cellValue(row, column), grid_.model()->column(column).displayFormat);
}

// Rows come out in ascending grid row order (the map's key), and columns in shown order, limited
// to columns with any selected cell. A cell not selected in its row stays empty. Example:
// selecting column A of row 2 and column B of row 5 gives the caption line, then row 2 as "a" and
// empty, then row 5 as empty and "b".
QString GridEditing::selectionText() const {
    const DatasetModel* rows = model();
    if (!rows)
        return {};
    QModelIndexList selected = grid_.view()->selectionModel()->selectedIndexes();
    if (selected.isEmpty() && grid_.view()->currentIndex().isValid())
        selected.append(grid_.view()->currentIndex());
    std::map<int, std::vector<int>> columnsOfRow;
    std::vector<bool> columnTaken(static_cast<std::size_t>(rows->columnCount()), false);
    for (const QModelIndex& cell : selected) {
        columnsOfRow[cell.row()].push_back(cell.column());
        columnTaken[static_cast<std::size_t>(cell.column())] = true;
    }
    std::vector<int> columns = shownColumns();
    std::erase_if(columns, [&](int column) { return !columnTaken[static_cast<std::size_t>(column)]; });
    if (columns.empty())
        return {};
    CellBlock block;
    QStringList captions;
    for (const int column : columns)
        captions.append(captionOf(column));
    block.append(captions);
    for (const auto& [row, taken] : columnsOfRow) {
        QStringList cells;
        for (const int column : columns)
            cells.append(std::find(taken.cbegin(), taken.cend(), column) != taken.cend()
                             ? cellText(row, column)
                             : QString());
        block.append(cells);
    }
    return writeCellBlock(block);
}

// Returns an empty string to accept, or else the reason for refusal. Pasted text is turned into a
// number (also for check boxes) or a date. A check box then becomes 1 or 0, so a pasted "2" stores
// 1. Only after that does rule_ see the value, already converted.
QString GridEditing::refusalOf(int position, int column, QVariant& value, bool fromText) const {
    const GridColumn& shown = grid_.model()->column(column);
    const db::Field* field = grid_.model()->dataset().findField(shown.fieldName);
    if (shown.readOnly || !field)
        return shown.readOnlyReason.isEmpty() ? gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "somente leitura"))
                                              : shown.readOnlyReason;
    if (fromText && (field->kind() == db::FieldKind::Number || shown.checkBox)) {
        bool ok = false;
        const double number = db::readNumber(value.toString(), &ok);
        if (!ok)
            return gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "não é um número"));
        value = number;
    } else if (fromText && field->kind() == db::FieldKind::DateTime) {
        const QDateTime moment = readDateTime(value.toString());
        if (!moment.isValid())
            return gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "não é uma data"));
        value = moment;
    }
    if (shown.checkBox)
        value = value.toDouble() != 0 ? 1 : 0;
    return rule_ ? rule_(position, column, value) : QString();
}

// The block is anchored at the current cell: its lines go down the grid rows and its cells go
// right through the shown columns. Blank cells are skipped, leaving the grid cell as it was, and
// are not reported.
std::vector<RefusedCell> GridEditing::paste(const QString& text) {
    const DatasetModel* rows = model();
    const QModelIndex start = grid_.view()->currentIndex();
    if (!rows || !start.isValid())
        return {};
    CellBlock block = readCellBlock(text);
    int skipped = 0;
    if (!block.isEmpty() && isCaptionLine(block.first())) {
        block.removeFirst();
        skipped = 1;
    }
    const std::vector<int> columns = shownColumns();
    const auto first = std::find(columns.cbegin(), columns.cend(), start.column());
    if (first == columns.cend())
        return {};
    const auto firstColumn = static_cast<std::size_t>(first - columns.cbegin());
    std::vector<CellWrite> writes;
    std::vector<RefusedCell> refused;
    for (int blockRow = 0; blockRow < block.size(); ++blockRow) {
        const int row = start.row() + blockRow;
        const QStringList& cells = block[blockRow];
        for (int blockColumn = 0; blockColumn < cells.size(); ++blockColumn) {
            const QString& cell = cells[blockColumn];
            if (cell.trimmed().isEmpty())
                continue;
            const std::size_t shownAt = firstColumn + static_cast<std::size_t>(blockColumn);
            RefusedCell refusal{-1, -1, blockRow + skipped, blockColumn, cell, {}};
            // Cells past the grid's edge are refused with row and column -1; only their place in
            // the block identifies them.
            if (row >= rows->rowCount()) {
                refusal.reason = gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "além da última linha da grade"));
            } else if (shownAt >= columns.size()) {
                refusal.reason =
                    gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "além da última coluna da grade"));
            } else {
                refusal.row = row;
                refusal.column = columns[shownAt];
                QVariant value = cell.trimmed();
                // Writes and history refer to the dataset position, not to the grid row the user
                // sees.
                const int position = rows->datasetRow(row);
                refusal.reason = refusalOf(position, refusal.column, value, true);
                if (refusal.reason.isEmpty())
                    writes.push_back({position, refusal.column, value});
            }
            if (!refusal.reason.isEmpty())
                refused.push_back(refusal);
        }
    }
    EditStep step;
    write(writes, step);
    showApplied(step);
    // Recorded even when write stopped early, so the cells that did change can be undone; an empty
    // step is not recorded.
    history_.record(std::move(step));
    refreshActions();
    tell(refused);
    return refused;
}

// For each shown column with a selection, the topmost selected cell's value goes to every other
// selected cell below it, contiguous or not. Example: with rows 3, 5 and 6 selected, row 3 is
// copied into 5 and 6, and a refusal at row 6 reports block row 3. The value is already typed, so
// it is not read as text.
std::vector<RefusedCell> GridEditing::fillDown() {
    const DatasetModel* rows = model();
    if (!rows)
        return {};
    std::map<int, std::vector<int>> rowsOfColumn;
    for (const QModelIndex& cell : grid_.view()->selectionModel()->selectedIndexes())
        rowsOfColumn[cell.column()].push_back(cell.row());
    std::vector<CellWrite> writes;
    std::vector<RefusedCell> refused;
    int blockColumn = 0;
    for (const int column : shownColumns()) {
        auto found = rowsOfColumn.find(column);
        if (found == rowsOfColumn.end())
            continue;
        std::vector<int>& selected = found->second;
        std::sort(selected.begin(), selected.end());
        const int top = selected.front();
        const QVariant topValue = cellValue(top, column);
        const QString topText = cellText(top, column);
        for (auto row = std::next(selected.cbegin()); row != selected.cend(); ++row) {
            QVariant value = topValue;
            const int position = rows->datasetRow(*row);
            const QString reason = refusalOf(position, column, value, false);
            if (reason.isEmpty())
                writes.push_back({position, column, value});
            else
                refused.push_back({*row, column, *row - top, blockColumn, topText, reason});
        }
        // blockColumn counts only the columns that have a selection.
        ++blockColumn;
    }
    EditStep step;
    write(writes, step);
    showApplied(step);
    history_.record(std::move(step));
    refreshActions();
    tell(refused);
    return refused;
}

// Before and after are read from the dataset, so a step holds what was actually stored, and a
// write that leaves a value unchanged adds nothing. The first failed setValueAt stops the run:
// earlier cells stay written and in changed, and false is returned. The scope guard clears
// applying_ even on an exception.
bool GridEditing::write(const std::vector<CellWrite>& writes, EditStep& changed) {
    DatasetModel& rows = *grid_.model();
    db::Dataset& dataset = rows.dataset();
    applying_ = true;
    const auto done = qScopeGuard([this] { applying_ = false; });
    bool complete = true;
    for (const CellWrite& cell : writes) {
        const QString fieldName = rows.column(cell.column).fieldName;
        const int field = dataset.fieldByName(fieldName).index();
        const QVariant before = dataset.valueAt(cell.position, field);
        complete = rows.setValueAt(cell.position, cell.column, cell.value);
        if (!complete)
            break;
        const QVariant after = dataset.valueAt(cell.position, field);
        if (after != before)
            changed.push_back({cell.position, fieldName, before, after});
    }
    // The writes took the dataset's current row along; it goes back under the grid's.
    const int current = rows.datasetRow(grid_.view()->currentIndex().row());
    // This happens only after a complete run; after a failure the dataset stays on the row where
    // it stopped.
    if (complete && current >= 0 && dataset.recNo() != current)
        dataset.moveTo(current);
    return complete;
}

// Changes whose field has no grid column, or whose position is past the record count, are left
// out. Undo replays the step last cell first, so a cell set twice in one step ends at its first
// before value.
bool GridEditing::apply(const EditStep& step, bool back, EditStep& changed) {
    std::vector<CellWrite> writes;
    for (const CellChange& change : step) {
        const int column = grid_.model()->columnOfField(change.fieldName);
        if (column >= 0 && change.position < grid_.model()->dataset().recordCount())
            writes.push_back({change.position, column, back ? change.before : change.after});
    }
    if (back)
        std::reverse(writes.begin(), writes.end());
    return write(writes, changed);
}

bool GridEditing::undo() {
    return takeStep(true);
}

bool GridEditing::redo() {
    return takeStep(false);
}

// The step moves to the other stack only when all of it was written. After a partial write the
// changes are still shown and selected, but the step stays put to be tried again. Returns true
// whenever a step was tried.
bool GridEditing::takeStep(bool back) {
    const EditStep* step = back ? history_.nextUndo() : history_.nextRedo();
    if (!step || !model())
        return false;
    EditStep changed;
    if (apply(*step, back, changed)) {
        if (back)
            history_.undone();
        else
            history_.redone();
    }
    showApplied(changed);
    return true;
}

void GridEditing::clearHistory() {
    history_.clear();
    refreshActions();
}

// A commit that leaves the value as it was adds no step, so it keeps what could be redone.
void GridEditing::recordTyped(const QModelIndex& cell, const QVariant& before) {
    const DatasetModel* rows = model();
    if (applying_ || !rows || !cell.isValid())
        return;
    const QVariant after = cell.data(Qt::EditRole);
    if (after != before)
        history_.record(
            {{rows->datasetRow(cell.row()), rows->column(cell.column()).fieldName, before, after}});
    refreshActions();
}

// The selection spans the smallest and largest rows and logical columns, so it may cover unchanged
// cells. Changes at row 1 column 0 and row 4 column 2 select rows 1 to 4, columns 0 to 2. Changes
// no longer shown are left out, but every position still goes out, each once, in the order first
// met.
void GridEditing::showApplied(const EditStep& step) {
    refreshActions();
    if (step.empty())
        return;
    // The rectangle of the cells just set is selected, its top left cell current, wherever
    // the writes took the dataset's current row.
    const DatasetModel& rows = *grid_.model();
    int top = rows.rowCount(), bottom = -1, left = rows.columnCount(), right = -1;
    std::vector<int> positions;
    QSet<int> seen;
    for (const CellChange& change : step) {
        if (!seen.contains(change.position)) {
            seen.insert(change.position);
            positions.push_back(change.position);
        }
        const int row = rows.displayRow(change.position);
        const int column = rows.columnOfField(change.fieldName);
        if (row < 0 || column < 0)
            continue;
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, column);
        right = std::max(right, column);
    }
    if (bottom >= 0) {
        QItemSelectionModel& selection = *grid_.view()->selectionModel();
        const QModelIndex first = rows.index(top, left);
        selection.setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        selection.select(QItemSelection(first, rows.index(bottom, right)),
                         QItemSelectionModel::ClearAndSelect);
        grid_.view()->scrollTo(first);
    }
    emit valuesApplied(positions);
}

// Cells outside the grid are named by their place in the block, numbered from 1. Other cells are
// named by the row's first shown column (its caption and text) and by the cell's column caption.
QString GridEditing::describe(const RefusedCell& refused) const {
    if (refused.row < 0 || refused.column < 0)
        return gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Linha %1, coluna %2 do bloco: \"%3\" (%4)"))
            .arg(QString::number(refused.blockRow + 1), QString::number(refused.blockColumn + 1),
                 refused.text, refused.reason);
    // The row named by its first shown column: the product's code, the region's name.
    const std::vector<int> columns = shownColumns();
    const QString row = columns.empty() ? QString::number(refused.row + 1)
                                        : grid_.model()->column(columns.front()).caption + u' ' +
                                              cellText(refused.row, columns.front());
    return gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "%1, %2: \"%3\" (%4)"))
        .arg(row, captionOf(refused.column), refused.text, refused.reason);
}

void GridEditing::tell(const std::vector<RefusedCell>& refused) const {
    if (refused.empty())
        return;
    QStringList lines{gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Estas células ficaram como estavam:"))};
    // For example, 30 refused cells list 25 and add one line counting the other 5.
    const std::size_t listed = std::min<std::size_t>(refused.size(), kListedRefusals);
    for (std::size_t each = 0; each < listed; ++each)
        lines.append(describe(refused[each]));
    if (refused.size() > listed)
        lines.append(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "... e mais %1."))
                         .arg(QString::number(refused.size() - listed)));
    Prompts::current().show(MessageKind::Warning, lines.join(u'\n'));
}

void GridEditing::refreshActions() {
    undo_->setEnabled(canUndo());
    redo_->setEnabled(canRedo());
}

} // namespace ui
