/*
 * Implements DatasetModel, a Qt table model that listens to a db::Dataset and maps the grid's
 * columns to field indexes, converting a value only when a view asks for that cell. setColumns
 * rebuilds everything from the dataset inside a model reset: field indexes, row count, sort column
 * and surviving filters. sortBy, setColumnFilter and clearColumnFilters change the shown rows
 * through rebuildOrder, which fills order_ (display row -> position) and its inverse displayRows_.
 * The listener callbacks keep rows_, order_ and displayRows_ in step with single-row inserts and
 * removals, opening each view notification before the change lands. Edits go through setValueAt,
 * which makes the row current, edits and optionally posts, and defers any error to a later
 * event-loop turn.
 */
#include "dataset_model.h"

#include "db/display_format.h"
#include "error_guard.h"
#include "row_sort.h"

#include <QSet>
#include <QTimer>
#include <algorithm>
#include <exception>

namespace ui {

DatasetModel::DatasetModel(db::Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(&dataset) {
    // Registering first means reset, row and destruction callbacks reach this model from
    // construction on; the destructor leaves the listener list only while the dataset still
    // exists.
    dataset_->addListener(this);
    setColumns(std::move(columns));
}

DatasetModel::~DatasetModel() {
    if (dataset_)
        dataset_->removeListener(this);
}

void DatasetModel::datasetDestroyed() {
    // columns_ is kept, but with no rows and no field indexes every column maps to -1, so data and
    // setData return nothing from here on.
    beginResetModel();
    dataset_ = nullptr;
    rows_ = 0;
    fieldIndexes_.clear();
    endResetModel();
}

void DatasetModel::setColumns(QList<GridColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    fieldIndexes_.clear();
    // A closed dataset gives no rows and no field indexes; datasetReset calls setColumns again
    // once it has rows to read.
    const bool active = dataset_ && dataset_->isActive();
    rows_ = active ? dataset_->recordCount() : 0;
    for (const GridColumn& column : columns_) {
        const db::Field* field = active ? dataset_->findField(column.fieldName) : nullptr;
        fieldIndexes_.append(field ? field->index() : -1);
    }
    // The first column whose sortOrder is not None becomes the sort column and later ones are
    // ignored: columns 2 and 4 both Ascending give sortColumn_ = 2.
    sortColumn_ = -1;
    for (int column = 0; column < columns_.size() && sortColumn_ < 0; ++column) {
        if (columns_[column].sortOrder != SortOrder::None)
            sortColumn_ = column;
    }
    // Filters are keyed by field name, so they survive a column change that keeps their field; one
    // whose field lost its column or its filteringAllowed flag goes.
    dropFiltersNotAllowed();
    rebuildOrder();
    endResetModel();
}

void DatasetModel::dropFiltersNotAllowed() {
    for (auto filter = filters_.begin(); filter != filters_.end();) {
        // A dataset closed and opened again (a reload) keeps its filters.
        const int column = columnOfField(filter.key());
        if (column < 0 || !columns_[column].filteringAllowed)
            filter = filters_.erase(filter);
        else
            ++filter;
    }
}

int DatasetModel::columnOfField(const QString& fieldName) const {
    for (int column = 0; column < columns_.size(); ++column) {
        // Field names match case-insensitively, and with two columns on one field the first wins.
        if (columns_[column].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

void DatasetModel::sortBy(int column, SortOrder order) {
    // Sorting keeps the same rows, so a layout change instead of a reset lets views keep their
    // current index and selection: each persistent index is remembered as a dataset position and
    // mapped to its new display row after the rebuild.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> positions;
    for (const QModelIndex& index : before)
        positions.append(datasetRow(index.row()));
    for (int each = 0; each < columns_.size(); ++each)
        columns_[each].sortOrder = each == column ? order : SortOrder::None;
    // None, or an out-of-range column, leaves sortColumn_ at -1; sortBy(3, None) sets every
    // column's sortOrder to None and shows the dataset's order unless filters are set.
    sortColumn_ = order == SortOrder::None || column < 0 || column >= columns_.size() ? -1 : column;
    rebuildOrder();
    QModelIndexList after;
    // A remembered row the rebuilt order no longer shows maps to display row -1, which gives an
    // invalid index.
    for (int each = 0; each < before.size(); ++each)
        after.append(index(displayRow(positions[each]), before[each].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // Every column's sortOrder may have changed, so all header sections are announced.
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

void DatasetModel::setColumnFilter(int column, ColumnFilter filter) {
    if (column < 0 || column >= columns_.size() || !columns_[column].filteringAllowed)
        return;
    // The shown rows change, not only their order: views start afresh.
    beginResetModel();
    const QString field = columns_[column].fieldName;
    // An empty filter removes the entry, so once the last one goes isFiltered is false and, with
    // no sort column, the model returns to the dataset's order.
    if (filter.isEmpty())
        filters_.remove(field);
    else
        filters_.insert(field, std::move(filter));
    rebuildOrder();
    endResetModel();
}

ColumnFilter DatasetModel::columnFilter(int column) const {
    return column < 0 || column >= columns_.size() ? ColumnFilter()
                                                   : filters_.value(columns_[column].fieldName);
}

void DatasetModel::clearColumnFilters() {
    // With nothing to clear there is no reset, so views keep their position.
    if (filters_.isEmpty())
        return;
    beginResetModel();
    filters_.clear();
    rebuildOrder();
    endResetModel();
}

QString DatasetModel::shownText(int position, int column) const {
    // Filters and distinctTexts compare these formatted texts, not the raw values.
    return db::displayText(dataset_->valueAt(position, fieldIndex(column)), columns_[column].displayFormat);
}

QStringList DatasetModel::distinctTexts(int column) const {
    const int field = fieldIndex(column);
    if (!dataset_ || field < 0)
        return {};
    // One position per distinct text, sorted by its value.
    QSet<QString> seen;
    std::vector<int> positions;
    // Every dataset row is scanned, hidden ones too, keeping the first position of each text:
    // texts A, B, A give positions 0 and 1.
    for (int position = 0; position < rows_; ++position) {
        const QString text = shownText(position, column);
        if (!seen.contains(text)) {
            seen.insert(text);
            positions.push_back(position);
        }
    }
    // The kept positions are ordered ascending by the field's value through sortPositions, not by
    // their text.
    sortPositions(
        positions, [&](int position) { return dataset_->valueAt(position, field); }, false);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(positions.size()));
    for (const int position : positions)
        texts.append(shownText(position, column));
    return texts;
}

std::vector<int> DatasetModel::positionsShownFirst() const {
    std::vector<int> positions;
    positions.reserve(static_cast<std::size_t>(rows_));
    // Shown rows first, then each position displayRow reports as hidden; unordered, the second
    // loop adds nothing since displayRow(p) is p.
    for (int row = 0; row < rowCount(); ++row)
        positions.push_back(datasetRow(row));
    for (int position = 0; position < rows_; ++position) {
        if (displayRow(position) < 0)
            positions.push_back(position);
    }
    return positions;
}

void DatasetModel::rebuildOrder() {
    order_.clear();
    displayRows_.clear();
    // Unordered, both vectors stay empty and datasetRow and displayRow map each row to itself.
    if (!ordered() || !dataset_)
        return;
    QList<QPair<int, ColumnFilter>> filters;
    // Each filter is resolved to its column once; one whose column has no field in the open
    // dataset is skipped rather than hiding every row.
    for (auto filter = filters_.cbegin(); filter != filters_.cend(); ++filter) {
        const int column = columnOfField(filter.key());
        if (fieldIndex(column) >= 0)
            filters.append({column, filter.value()});
    }
    order_.reserve(static_cast<std::size_t>(rows_));
    for (int position = 0; position < rows_; ++position) {
        // all_of over no filters is true, so with only a sort every row passes.
        const bool passes = std::all_of(filters.cbegin(), filters.cend(), [&](const auto& filter) {
            return filter.second.passes(shownText(position, filter.first));
        });
        if (passes)
            order_.push_back(position);
    }
    // fieldIndex(-1) is -1, so sorting needs both a sort column and its field; otherwise the
    // filtered rows keep the dataset's order.
    const int field = fieldIndex(sortColumn_);
    if (sortColumn_ >= 0 && field >= 0) {
        sortPositions(
            order_, [&](int position) { return dataset_->valueAt(position, field); },
            columns_[sortColumn_].sortOrder == SortOrder::Descending);
    }
    rebuildDisplayRows();
}

void DatasetModel::rebuildDisplayRows() {
    // Every position starts hidden and those in order_ then get their row: order_ {4, 1} over 5
    // rows gives displayRows_ {-1, 1, -1, -1, 0}.
    displayRows_.assign(static_cast<std::size_t>(rows_), -1);
    for (std::size_t row = 0; row < order_.size(); ++row)
        displayRows_[static_cast<std::size_t>(order_[row])] = static_cast<int>(row);
}

int DatasetModel::datasetRow(int displayRow) const {
    // Bounds are checked against the shown rows, so order_ is never read past its end.
    if (displayRow < 0 || displayRow >= rowCount())
        return -1;
    return ordered() ? order_[static_cast<std::size_t>(displayRow)] : displayRow;
}

int DatasetModel::displayRow(int position) const {
    if (position < 0 || position >= rows_)
        return -1;
    return ordered() ? displayRows_[static_cast<std::size_t>(position)] : position;
}

Qt::Alignment DatasetModel::alignmentOf(int column) const {
    // An explicit alignment wins; otherwise number fields align right and all others left, both
    // centred vertically.
    if (columns_[column].alignment)
        return *columns_[column].alignment;
    const bool number = dataset_->field(fieldIndex(column)).kind() == db::FieldKind::Number;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int DatasetModel::fieldIndex(int column) const {
    // QList::value gives -1 for a column past fieldIndexes_, as after datasetDestroyed cleared it.
    return fieldIndexes_.value(column, -1);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return ordered() ? static_cast<int>(order_.size()) : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataset_ || fieldIndex(index.column()) < 0)
        return {};
    const int position = datasetRow(index.row());
    if (position < 0 || position >= dataset_->recordCount())
        return {};
    // A check-box column answers only the check state, ticked for any nonzero value, and shows no
    // text.
    if (columns_[index.column()].checkBox) {
        if (role != Qt::CheckStateRole)
            return {};
        const bool ticked = dataset_->valueAt(position, fieldIndex(index.column())).toDouble() != 0;
        return ticked ? Qt::Checked : Qt::Unchecked;
    }
    switch (role) {
    case Qt::DisplayRole:
        // A group cell repeating the row above shows blank, so each group's value appears once.
        if (continuesGroup(index.row(), index.column()))
            return QString();
        return db::displayText(dataset_->valueAt(position, fieldIndex(index.column())),
                               columns_[index.column()].displayFormat);
    case Qt::ToolTipRole:
        // A text cut by a narrow column reads in full under the pointer.
        if (dataset_->field(fieldIndex(index.column())).kind() == db::FieldKind::String)
            return dataset_->valueAt(position, fieldIndex(index.column())).toString();
        return {};
    case Qt::EditRole:
        return dataset_->valueAt(position, fieldIndex(index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(index.column()));
    case Qt::BackgroundRole:
        if (const std::optional<QColor>& background = columns_[index.column()].background)
            return *background;
        return {};
    default:
        return {};
    }
}

bool DatasetModel::continuesGroup(int displayRow, int column) const {
    if (!columns_[column].groupsRows || displayRow <= 0)
        return false;
    const int position = datasetRow(displayRow);
    const int previous = datasetRow(displayRow - 1);
    // Every group column up to this one must match the row above: with groups Country then City, a
    // City cell is blank only when both equal the previous row's.
    for (int each = 0; each <= column; ++each) {
        if (columns_[each].groupsRows && fieldIndex(each) >= 0 &&
            dataset_->valueAt(position, fieldIndex(each)) != dataset_->valueAt(previous, fieldIndex(each)))
            return false;
    }
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A writable column is either checkable or editable, by whether it is a check box.
    if (index.isValid() && !columns_[index.column()].readOnly)
        flags |= columns_[index.column()].checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !dataset_ || fieldIndex(index.column()) < 0 || columns_[index.column()].readOnly)
        return false;
    const bool checkBox = columns_[index.column()].checkBox;
    if (role != (checkBox ? Qt::CheckStateRole : Qt::EditRole))
        return false;
    // A check box stores 1 when checked and 0 otherwise.
    const QVariant stored = checkBox ? QVariant(value.toInt() == Qt::Checked ? 1 : 0) : value;
    return setValueAt(datasetRow(index.row()), index.column(), stored);
}

bool DatasetModel::setValueAt(int position, int column, const QVariant& value) {
    if (!dataset_ || fieldIndex(column) < 0 || columns_[column].readOnly || position < 0 || position >= rows_)
        return false;
    // Called while the view commits its editor: a refusal (a handler's error) leaves the
    // value as it was and reaches the error handler once the commit is over, since a window
    // shown in the middle of it would let the view delete the editor being committed.
    try {
        // The dataset edits its current row, so the target position is made current first.
        if (dataset_->recNo() != position)
            dataset_->moveTo(position);
        dataset_->edit();
        dataset_->field(fieldIndex(column)).setValue(value);
        if (postEdits_)
            dataset_->post();
        return true;
    } catch (const SilentAbort&) {
    } catch (const std::exception&) {
        // The exception is captured and rethrown inside guarded on a zero-time timer, so the error
        // handler runs after the commit returns; with this as context the call is dropped if the
        // model is destroyed first.
        QTimer::singleShot(0, this, [failure = std::current_exception()] {
            guarded([&] { std::rethrow_exception(failure); });
        });
    }
    return false;
}

void DatasetModel::datasetReset() {
    // A reload reads field indexes, row count and order afresh, keeping filters whose field still
    // has a filterable column.
    setColumns(columns_);
    emit datasetReloaded();
}

void DatasetModel::rowAboutToBeInserted(int position) {
    // While ordered the new row is announced at the end of the shown rows whatever its dataset
    // position; otherwise at that position.
    const int shownAt = ordered() ? static_cast<int>(order_.size()) : position;
    beginInsertRows({}, shownAt, shownAt);
}

void DatasetModel::rowInserted(int position) {
    ++rows_;
    if (ordered()) {
        // Positions at or after the insert shift up before the new one is appended: order_ {3, 0}
        // with an insert at 2 becomes {4, 0, 2}.
        for (int& each : order_) {
            if (each >= position)
                ++each;
        }
        order_.push_back(position);
        rebuildDisplayRows();
    }
    endInsertRows();
}

void DatasetModel::rowAboutToBeRemoved(int position) {
    const int shownAt = displayRow(position);
    // A hidden row's removal is not announced, and rowRemoved must then not end one, so the choice
    // is kept between the two calls.
    removingShown_ = shownAt >= 0;
    if (removingShown_)
        beginRemoveRows({}, shownAt, shownAt);
}

void DatasetModel::rowRemoved(int position) {
    --rows_;
    if (ordered()) {
        // The removed position leaves order_ and higher ones shift down: {4, 0, 2} removing 2
        // gives {3, 0}.
        std::erase(order_, position);
        for (int& each : order_) {
            if (each > position)
                --each;
        }
        rebuildDisplayRows();
    }
    if (removingShown_)
        endRemoveRows();
}

void DatasetModel::rowChanged(int position) {
    const int shownAt = displayRow(position);
    // Only the shown row is refreshed, not filtered again; a change to a hidden row emits nothing.
    if (shownAt >= 0 && !columns_.isEmpty())
        emit dataChanged(index(shownAt, 0), index(shownAt, static_cast<int>(columns_.size()) - 1));
}

void DatasetModel::currentChanged(int position) {
    // A hidden current row yields -1, as no row does.
    emit currentRowChanged(position < 0 ? -1 : displayRow(position));
}

} // namespace ui
