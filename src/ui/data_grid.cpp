#include "data_grid.h"

#include "error_guard.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace ui {

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), view_(new QTableView(this)), footer_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(footer_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(18);
    view_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    footer_->setContentsMargins(4, 2, 4, 2);
    footer_->hide();
}

void DataGrid::bind(db::Dataset& dataset, QList<GridColumn> columns) {
    delete model_;
    model_ = new DatasetModel(dataset, std::move(columns), this);
    view_->setModel(model_);
    applyColumnLayout();
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        refreshFooter();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::refreshFooter);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DataGrid::refreshFooter);
    connect(model_, &DatasetModel::currentRowChanged, this, &DataGrid::followDataset);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                guarded([this, current] {
                    if (!model_->isBound())
                        return;
                    db::Dataset& rows = model_->dataset();
                    if (current.isValid() && rows.isActive() && rows.recNo() != current.row())
                        rows.moveTo(current.row());
                });
            });
    refreshFooter();
}

void DataGrid::applyColumnLayout() {
    for (int column = 0; column < model_->columnCount(); ++column) {
        view_->setColumnHidden(column, !model_->column(column).visible);
        view_->setColumnWidth(column, model_->column(column).width);
    }
    view_->horizontalHeader()->setStretchLastSection(true);
}

void DataGrid::setFooter(std::function<QString(const db::Dataset&)> summary) {
    summary_ = std::move(summary);
    footer_->setVisible(static_cast<bool>(summary_));
    refreshFooter();
}

void DataGrid::refreshFooter() {
    if (summary_ && model_ && model_->isBound())
        footer_->setText(summary_(model_->dataset()));
}

void DataGrid::followDataset(int position) {
    if (position < 0 || position >= model_->rowCount())
        return;
    const QModelIndex current = view_->currentIndex();
    if (current.row() != position)
        view_->setCurrentIndex(model_->index(position, current.isValid() ? current.column() : 0));
}

} // namespace ui
