#include "dataset_model.h"

#include "display_format.h"
#include "error_guard.h"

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
    endResetModel();
}

int DatasetModel::columnOfField(const QString& fieldName) const {
    for (int column = 0; column < columns_.size(); ++column) {
        if (columns_[column].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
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
    if (!index.isValid() || !dataset_ || index.row() >= rows_ || index.row() >= dataset_->recordCount() ||
        fieldIndex(index.column()) < 0)
        return {};
    const GridColumn& column = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(dataset_->valueAt(index.row(), fieldIndex(index.column())), column.displayFormat);
    case Qt::EditRole:
        return dataset_->valueAt(index.row(), fieldIndex(index.column()));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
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
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !dataset_ || role != Qt::EditRole || fieldIndex(index.column()) < 0 ||
        columns_[index.column()].readOnly)
        return false;
    // Called from an editor inside the event loop: a refusal (a handler's error) goes to
    // the error handler and leaves the value as it was.
    bool written = false;
    guarded([&] {
        if (dataset_->recNo() != index.row())
            dataset_->moveTo(index.row());
        dataset_->edit();
        dataset_->field(fieldIndex(index.column())).setValue(value);
        written = true;
    });
    return written;
}

void DatasetModel::datasetReset() {
    setColumns(columns_);
}

void DatasetModel::rowAboutToBeInserted(int position) {
    beginInsertRows({}, position, position);
}

void DatasetModel::rowInserted(int) {
    ++rows_;
    endInsertRows();
}

void DatasetModel::rowAboutToBeRemoved(int position) {
    beginRemoveRows({}, position, position);
}

void DatasetModel::rowRemoved(int) {
    --rows_;
    endRemoveRows();
}

void DatasetModel::rowChanged(int position) {
    if (position >= 0 && position < rows_ && !columns_.isEmpty())
        emit dataChanged(index(position, 0), index(position, static_cast<int>(columns_.size()) - 1));
}

void DatasetModel::currentChanged(int position) {
    emit currentRowChanged(position);
}

} // namespace ui
