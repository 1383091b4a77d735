#include "dataset_model.h"

#include "db/display_format.h"
#include "error_guard.h"

#include <algorithm>
#include <numeric>

namespace ui {

DatasetModel::DatasetModel(db::Dataset& dataset, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), dataset_(&dataset) {
    dataset_->addListener(this);
    setColumns(std::move(columns));
}

DatasetModel::~DatasetModel() {
    if (dataset_)
        dataset_->removeListener(this);
}

void DatasetModel::datasetDestroyed() {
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
    const bool active = dataset_ && dataset_->isActive();
    rows_ = active ? dataset_->recordCount() : 0;
    for (const GridColumn& column : columns_) {
        const db::Field* field = active ? dataset_->findField(column.fieldName) : nullptr;
        fieldIndexes_.append(field ? field->index() : -1);
    }
    sortColumn_ = -1;
    for (int column = 0; column < columns_.size() && sortColumn_ < 0; ++column) {
        if (columns_[column].sortOrder != SortOrder::None)
            sortColumn_ = column;
    }
    rebuildOrder();
    endResetModel();
}

int DatasetModel::columnOfField(const QString& fieldName) const {
    for (int column = 0; column < columns_.size(); ++column) {
        if (columns_[column].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

void DatasetModel::sortBy(int column, SortOrder order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> positions;
    for (const QModelIndex& index : before)
        positions.append(datasetRow(index.row()));
    for (int each = 0; each < columns_.size(); ++each)
        columns_[each].sortOrder = each == column ? order : SortOrder::None;
    sortColumn_ = order == SortOrder::None || column < 0 || column >= columns_.size() ? -1 : column;
    rebuildOrder();
    QModelIndexList after;
    for (int each = 0; each < before.size(); ++each)
        after.append(index(displayRow(positions[each]), before[each].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
}

namespace {

// Nulls first, then the values' own order.
bool valueLess(const QVariant& left, const QVariant& right) {
    if (left.isNull() || right.isNull())
        return left.isNull() && !right.isNull();
    return QVariant::compare(left, right) == QPartialOrdering::Less;
}

} // namespace

void DatasetModel::rebuildOrder() {
    order_.clear();
    if (!sorted())
        return;
    order_.resize(rows_);
    std::iota(order_.begin(), order_.end(), 0);
    const int field = fieldIndex(sortColumn_);
    if (field < 0)
        return;
    const bool descending = columns_[sortColumn_].sortOrder == SortOrder::Descending;
    std::stable_sort(order_.begin(), order_.end(), [&](int left, int right) {
        const QVariant leftValue = dataset_->valueAt(left, field);
        const QVariant rightValue = dataset_->valueAt(right, field);
        return descending ? valueLess(rightValue, leftValue) : valueLess(leftValue, rightValue);
    });
}

int DatasetModel::datasetRow(int displayRow) const {
    if (displayRow < 0 || displayRow >= rows_)
        return -1;
    return sorted() ? order_[displayRow] : displayRow;
}

int DatasetModel::displayRow(int position) const {
    if (position < 0 || position >= rows_)
        return -1;
    if (!sorted())
        return position;
    const auto found = std::find(order_.begin(), order_.end(), position);
    return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
}

Qt::Alignment DatasetModel::alignmentOf(int column) const {
    if (columns_[column].alignment)
        return *columns_[column].alignment;
    const bool number = dataset_->field(fieldIndex(column)).kind() == db::FieldKind::Number;
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

int DatasetModel::fieldIndex(int column) const {
    return fieldIndexes_.value(column, -1);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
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
    if (columns_[index.column()].checkBox) {
        if (role != Qt::CheckStateRole)
            return {};
        const bool ticked = dataset_->valueAt(position, fieldIndex(index.column())).toDouble() != 0;
        return ticked ? Qt::Checked : Qt::Unchecked;
    }
    switch (role) {
    case Qt::DisplayRole:
        return db::displayText(dataset_->valueAt(position, fieldIndex(index.column())),
                               columns_[index.column()].displayFormat);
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

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_[section].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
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
    const QVariant stored = checkBox ? QVariant(value.toInt() == Qt::Checked ? 1 : 0) : value;
    // Called from an editor inside the event loop: a refusal (a handler's error) goes to
    // the error handler and leaves the value as it was.
    bool written = false;
    guarded([&] {
        const int position = datasetRow(index.row());
        if (dataset_->recNo() != position)
            dataset_->moveTo(position);
        dataset_->edit();
        dataset_->field(fieldIndex(index.column())).setValue(stored);
        if (postEdits_)
            dataset_->post();
        written = true;
    });
    return written;
}

void DatasetModel::datasetReset() {
    setColumns(columns_);
}

void DatasetModel::rowAboutToBeInserted(int position) {
    const int shownAt = sorted() ? rows_ : position;
    beginInsertRows({}, shownAt, shownAt);
}

void DatasetModel::rowInserted(int position) {
    if (sorted()) {
        for (int& each : order_) {
            if (each >= position)
                ++each;
        }
        order_.push_back(position);
    }
    ++rows_;
    endInsertRows();
}

void DatasetModel::rowAboutToBeRemoved(int position) {
    const int shownAt = displayRow(position);
    beginRemoveRows({}, shownAt, shownAt);
}

void DatasetModel::rowRemoved(int position) {
    if (sorted()) {
        std::erase(order_, position);
        for (int& each : order_) {
            if (each > position)
                --each;
        }
    }
    --rows_;
    endRemoveRows();
}

void DatasetModel::rowChanged(int position) {
    const int shownAt = displayRow(position);
    if (shownAt >= 0 && !columns_.isEmpty())
        emit dataChanged(index(shownAt, 0), index(shownAt, static_cast<int>(columns_.size()) - 1));
}

void DatasetModel::currentChanged(int position) {
    emit currentRowChanged(position < 0 ? -1 : displayRow(position));
}

} // namespace ui
