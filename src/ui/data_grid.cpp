/*
 * Wraps a table view together with a banded header, a delegate, a filter bar and a footer, and
 * shows a dataset through a DatasetModel that bind creates. Several methods use model_ without
 * checking it, so they need bind to have run first. A model reset lays the columns out again and
 * refreshes the footer and the filter marks. Moving the current row in the view moves the
 * dataset's record, and a change of the dataset's current row moves the view. Column filters go
 * from a header button to a popup, then into the model, then back to the header marks and the
 * filter bar.
 */
#include "data_grid.h"

#include "db/display_format.h"
#include "error_guard.h"
#include "grid_localizer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace ui {

// The header and the delegate are children of the view, and the other widgets are children of the
// grid, so Qt deletes them all with it.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), view_(new GridView(this)), header_(new BandedHeader(view_)),
      delegate_(new GridDelegate(view_)), filterBar_(new QWidget(this)), filterText_(new QLabel(filterBar_)),
      clearFilters_(new QToolButton(filterBar_)), footer_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view_);
    layout->addWidget(filterBar_);
    layout->addWidget(footer_);
    auto* barLayout = new QHBoxLayout(filterBar_);
    barLayout->setContentsMargins(4, 2, 4, 2);
    clearFilters_->setObjectName(QStringLiteral("clearFilters"));
    clearFilters_->setAutoRaise(true);
    barLayout->addWidget(clearFilters_);
    barLayout->addWidget(filterText_, 1);
    connect(clearFilters_, &QToolButton::clicked, this,
            [this] { guarded([this] { clearColumnFilters(); }); });
    filterBar_->setAutoFillBackground(true);
    filterBar_->hide();
    connect(header_, &BandedHeader::filterRequested, this,
            [this](int column) { guarded([this, column] { openColumnFilter(column); }); });
    view_->setHorizontalHeader(header_);
    view_->setItemDelegate(delegate_);
    connect(delegate_, &GridDelegate::editorTextEdited, this,
            [this](const QModelIndex& index, const QString& text) {
                // View rows differ from dataset positions once the model sorts or filters, so the
                // row is translated through datasetRow and the column is passed as is.
                if (model_)
                    emit cellTextEdited(model_->datasetRow(index.row()), index.column(), text);
            });
    connect(delegate_, &QAbstractItemDelegate::closeEditor, this, &DataGrid::cellEditorClosed);
    connect(delegate_, &GridDelegate::editorCommitted, this,
            [this](const QModelIndex& cell, const QVariant& before) {
                // Typed edits are recorded only while spreadsheet editing is on.
                if (editing_)
                    editing_->recordTyped(cell, before);
            });
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->setDefaultSectionSize(18);
    header_->setDefaultAlignment(Qt::AlignCenter);
    header_->setSectionsClickable(true);
    connect(header_, &QHeaderView::sectionClicked, this, &DataGrid::headerClicked);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // The position is -1 without a model, or on a click outside any cell, and then nothing is
        // emitted.
        const int position = model_ && index.isValid() ? model_->datasetRow(index.row()) : -1;
        if (position >= 0)
            emit cellDoubleClicked(position, model_->column(index.column()).fieldName);
    });
    footer_->setContentsMargins(4, 2, 4, 2);
    footer_->hide();
}

void DataGrid::setColumns(QList<GridColumn> columns) {
    model_->setColumns(std::move(columns));
    applyColumnLayout();
}

void DataGrid::bind(db::Dataset& dataset, QList<GridColumn> columns) {
    // Deleting the old model also drops every connection it had to this grid.
    delete model_;
    model_ = new DatasetModel(dataset, std::move(columns), this);
    // Carries over the posting choice made before binding.
    model_->setPostEdits(postEdits_);
    view_->setModel(model_);
    applyColumnLayout();
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnLayout();
        refreshFooter();
        refreshFilterMarks();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DataGrid::refreshFooter);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DataGrid::refreshFooter);
    connect(model_, &DatasetModel::currentRowChanged, this, &DataGrid::followDataset);
    // Steps name rows by position: other rows, or the same in other places, end them.
    connect(model_, &DatasetModel::datasetReloaded, this, [this] {
        if (editing_)
            editing_->clearHistory();
    });
    // A new dataset makes the recorded steps meaningless, so the history is cleared.
    if (editing_)
        editing_->clearHistory();
    // setModel gives the view a fresh selection model, so this connection has to follow it and is
    // made again on each bind.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                guarded([this, current] {
                    if (!model_->isBound())
                        return;
                    db::Dataset& rows = model_->dataset();
                    const int position = model_->datasetRow(current.row());
                    // The dataset moves only when its record differs from the chosen row;
                    // followDataset checks the same in the other direction.
                    if (position >= 0 && rows.isActive() && rows.recNo() != position)
                        rows.moveTo(position);
                });
            });
    refreshFooter();
}

int DataGrid::readableWidth(const GridColumn& column) const {
    // Room for the caption (and the filter button beside it) and for the widest figure the
    // column's format writes, so neither shows cut.
    constexpr double kWidestFigure = 88888888.888;
    constexpr int kPadding = 14;
    // 14 matches the width of the header's filter button.
    const int filterButton = columnFiltersEnabled_ && column.filteringAllowed ? 14 : 0;
    const int caption = header_->fontMetrics().size(0, column.caption).width() + kPadding + filterButton;
    const int figure = column.displayFormat.isEmpty()
                           ? 0
                           : view_->fontMetrics().horizontalAdvance(
                                 db::displayText(QVariant(kWidestFigure), column.displayFormat)) +
                                 kPadding;
    // The declared width is a floor. Without a display format the figure term is 0, so only the
    // caption and the declared width count.
    return std::max({column.width, caption, figure});
}

void DataGrid::applyColumnLayout() {
    QList<int> bandOfColumn;
    for (int column = 0; column < model_->columnCount(); ++column) {
        // Assumes a bound model, since it walks model_'s columns.
        view_->setColumnHidden(column, !model_->column(column).visible);
        view_->setColumnWidth(column, readableWidth(model_->column(column)));
        bandOfColumn.append(model_->column(column).band);
    }
    // The last column fills the grid unless a column of the screen's choosing does.
    bool stretching = false;
    // A column that some caller set to Stretch keeps the stretching; otherwise the last section
    // fills the rest.
    for (int column = 0; column < header_->count(); ++column)
        stretching = stretching || header_->sectionResizeMode(column) == QHeaderView::Stretch;
    header_->setStretchLastSection(!stretching);
    // One band index per column, with -1 for a column that has no band.
    header_->setBands(bandCaptions_, bandOfColumn);
    showSortIndicator();
    refreshFilterMarks();
}

void DataGrid::setColumnFiltersEnabled(bool enabled) {
    columnFiltersEnabled_ = enabled;
    if (!model_)
        return;
    // Turning filters off drops the active ones, since the header buttons that would show and
    // clear them disappear.
    if (!enabled)
        model_->clearColumnFilters();
    applyColumnLayout();
}

void DataGrid::setColumnFilter(int column, ColumnFilter filter) {
    // Ignored while filters are off or no dataset is bound.
    if (!columnFiltersEnabled_ || !model_)
        return;
    model_->setColumnFilter(column, std::move(filter));
    refreshFilterMarks();
}

void DataGrid::clearColumnFilters() {
    if (model_)
        model_->clearColumnFilters();
    refreshFilterMarks();
}

ColumnFilterPopup* DataGrid::openColumnFilter(int column) {
    // Returns nullptr when the column shows no filter button, which also covers filters being
    // turned off.
    if (!model_ || header_->filterButton(column) == BandedHeader::FilterButton::None)
        return nullptr;
    // The popup lists the column's distinct shown texts and starts from its current filter. It is
    // a child of the grid and deletes itself on close.
    auto* popup = new ColumnFilterPopup(model_->distinctTexts(column), model_->columnFilter(column), this);
    connect(popup, &ColumnFilterPopup::applied, this, [this, column](const ColumnFilter& filter) {
        guarded([&] { setColumnFilter(column, filter); });
    });
    const int left = header_->sectionViewportPosition(column);
    // A section scrolled partly out of view has a negative left edge, so the popup is clamped to
    // the header's left edge and opens just below the header.
    popup->move(header_->mapToGlobal(QPoint(std::max(0, left), header_->height())));
    popup->show();
    return popup;
}

QString DataGrid::filterSummary() const {
    if (!model_ || !model_->isFiltered())
        return {};
    QStringList captions;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (!model_->columnFilter(column).isEmpty())
            captions.append(model_->column(column).caption);
    }
    // The total is 0 when nothing is bound or the dataset is inactive. A result reads like
    // "Filtrado por: Nome, Cidade (12 de 340 linhas)", where 12 is the model's row count after
    // filtering.
    const int total = model_->isBound() && model_->dataset().isActive() ? model_->dataset().recordCount() : 0;
    return gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Filtrado por: %1 (%2 de %3 linhas)"))
        .arg(captions.join(QStringLiteral(", ")))
        .arg(model_->rowCount())
        .arg(total);
}

void DataGrid::refreshFilterMarks() {
    QList<BandedHeader::FilterButton> buttons;
    // With filters off or no model the list stays empty, so the header shows no buttons at all.
    if (model_ && columnFiltersEnabled_) {
        for (int column = 0; column < model_->columnCount(); ++column) {
            if (!model_->column(column).filteringAllowed)
                buttons.append(BandedHeader::FilterButton::None);
            else if (model_->columnFilter(column).isEmpty())
                buttons.append(BandedHeader::FilterButton::Available);
            else
                buttons.append(BandedHeader::FilterButton::Active);
        }
    }
    header_->setFilterButtons(buttons);
    const QString summary = filterSummary();
    filterText_->setText(summary);
    // The bar shows only while some column filter is in effect, because the summary is empty
    // otherwise.
    filterBar_->setVisible(!summary.isEmpty());
    clearFilters_->setText(QStringLiteral("\u2715 ") +
                           gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Limpar filtros")));
}

void DataGrid::showSortIndicator() {
    // Without a sort of the grid's own the indicator is left to whoever orders the rows.
    const int column = model_->sortColumn();
    // A negative column means the model keeps no sort of its own.
    if (column < 0)
        return;
    header_->setSortIndicatorShown(true);
    header_->setSortIndicator(column, model_->column(column).sortOrder == SortOrder::Descending
                                          ? Qt::DescendingOrder
                                          : Qt::AscendingOrder);
}

void DataGrid::setBands(QStringList captions) {
    bandCaptions_ = std::move(captions);
    if (model_)
        applyColumnLayout();
}

void DataGrid::setCellColor(CellColor cellColor) {
    // An empty function removes the colour rule from the delegate.
    if (!cellColor) {
        delegate_->setCellColor({});
        return;
    }
    delegate_->setCellColor([this, cellColor = std::move(cellColor)](const QModelIndex& index) {
        // The delegate sees view indexes, while the caller's rule gets dataset positions.
        return cellColor(model_->datasetRow(index.row()), index.column());
    });
    view_->viewport()->update();
}

void DataGrid::setEnterMovesDownColumn(int column) {
    delegate_->setEnterMovesDown(column, [this] {
        const QModelIndex current = view_->currentIndex();
        // Enter moves to the same column of the next row and does nothing on the last row.
        if (current.isValid() && current.row() + 1 < model_->rowCount())
            focusCell(current.row() + 1, current.column());
    });
}

void DataGrid::setPostEdits(bool post) {
    postEdits_ = post;
    if (model_)
        model_->setPostEdits(post);
}

void DataGrid::sortBy(int column, SortOrder order) {
    model_->sortBy(column, order);
    // Hides the indicator when the model ends up with no sort column.
    header_->setSortIndicatorShown(model_->sortColumn() >= 0);
    showSortIndicator();
}

void DataGrid::headerClicked(int column) {
    if (!sortOnHeaderClick_ || !model_ || !model_->column(column).sortingAllowed)
        return;
    // A column sorted ascending turns descending, and any other click sorts ascending: three
    // clicks on one column give ascending, descending, ascending.
    const bool ascendingNow =
        model_->sortColumn() == column && model_->column(column).sortOrder == SortOrder::Ascending;
    sortBy(column, ascendingNow ? SortOrder::Descending : SortOrder::Ascending);
}

void DataGrid::focusCell(int row, int column) {
    const QModelIndex cell = model_->index(row, column);
    // An out-of-range row or column yields an invalid index and leaves focus unchanged.
    if (!cell.isValid())
        return;
    view_->setCurrentIndex(cell);
    view_->scrollTo(cell);
    view_->setFocus();
}

void DataGrid::setGridFilter(QList<FilterCondition> conditions) {
    // This filter is set on the dataset itself, apart from the column filters the model holds.
    model_->dataset().setFilter(filterOf(std::move(conditions)));
}

void DataGrid::clearGridFilter() {
    model_->dataset().clearFilter();
}

void DataGrid::forEachRowInDisplayOrder(const std::function<void(int position)>& visit) const {
    if (!model_)
        return;
    // Visits rows in the model's display order, passing dataset positions.
    for (int row = 0; row < model_->rowCount(); ++row)
        visit(model_->datasetRow(row));
}

std::vector<int> DataGrid::positionsShownFirst() const {
    return model_ ? model_->positionsShownFirst() : std::vector<int>();
}

std::vector<int> DataGrid::positionsInDisplayOrder() const {
    std::vector<int> positions;
    forEachRowInDisplayOrder([&positions](int position) { positions.push_back(position); });
    return positions;
}

void DataGrid::commitOpenEditor() {
    // Only an editor open on the current cell is committed or marked.
    QWidget* editor = view_->indexWidget(view_->currentIndex());
    if (!editor)
        return;
    // The view's own slots take the editor's text into the model, then close it.
    emit delegate_->commitData(editor);
    // NoHint closes the editor without moving to another cell.
    emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::markOpenEditor(const QString& warning) {
    QWidget* editor = view_->indexWidget(view_->currentIndex());
    if (!editor)
        return;
    // An empty warning clears both the colours and the tooltip.
    editor->setStyleSheet(warning.isEmpty() ? QString()
                                            : QStringLiteral("background: #FFD0D0; color: #B00000;"));
    editor->setToolTip(warning);
}

void DataGrid::setSpreadsheetEditing(bool enabled) {
    // Does nothing when editing is already in the requested state.
    if (enabled == (editing_ != nullptr))
        return;
    if (enabled) {
        editing_ = new GridEditing(*this);
        addActions(editing_->actions());
    } else {
        delete std::exchange(editing_, nullptr);
    }
    // Spreadsheet editing selects contiguous blocks of cells; otherwise a single whole row is
    // selected.
    view_->setSelectionBehavior(enabled ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    view_->setSelectionMode(enabled ? QAbstractItemView::ContiguousSelection
                                    : QAbstractItemView::SingleSelection);
}

void DataGrid::popupMenu(QMenu& menu, const QPoint& at) {
    // Editing commands already in the menu are removed first, so they are not listed twice and
    // none is left behind when editing is off.
    for (QAction* action : menu.actions()) {
        if (GridEditing::isCommand(action))
            menu.removeAction(action);
    }
    // The commands go before the first entry; on an empty menu value(0) is null and they are
    // appended.
    if (editing_)
        menu.insertActions(menu.actions().value(0), editing_->actions());
    menu.popup(at);
}

void DataGrid::changeEvent(QEvent* event) {
    // Editing's texts are retranslated before the base class handles the event.
    if (event->type() == QEvent::LanguageChange && editing_)
        editing_->retranslate();
    QWidget::changeEvent(event);
}

void DataGrid::setGridStyle(const GridStyleSheet& style) {
    QPalette palette = view_->palette();
    const auto set = [&palette](QPalette::ColorRole role, const QColor& color) {
        if (color.isValid())
            palette.setColor(role, color);
    };
    set(QPalette::Base, style.content.background);
    set(QPalette::Base, style.contentEven.background);
    set(QPalette::AlternateBase, style.contentOdd.background);
    set(QPalette::Text, style.content.text);
    set(QPalette::Highlight, style.selection.background);
    set(QPalette::HighlightedText, style.selection.text);
    if (style.inactive.background.isValid())
        palette.setColor(QPalette::Inactive, QPalette::Highlight, style.inactive.background);
    if (style.inactive.text.isValid())
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, style.inactive.text);
    view_->setPalette(palette);
    // Alternating colours are used only when an odd-row background is given.
    view_->setAlternatingRowColors(style.contentOdd.background.isValid());

    QPalette headerPalette = header_->palette();
    if (style.header.background.isValid())
        headerPalette.setColor(QPalette::Button, style.header.background);
    if (style.header.text.isValid())
        headerPalette.setColor(QPalette::ButtonText, style.header.text);
    header_->setPalette(headerPalette);
    // A zero resolve mask means the style set no font attribute, so the header keeps its font.
    if (style.header.font.resolveMask() != 0)
        header_->setFont(style.header.font);
}

void DataGrid::setFooter(std::function<QString(const db::Dataset&)> summary) {
    summary_ = std::move(summary);
    // The footer shows only while a summary function is set.
    footer_->setVisible(static_cast<bool>(summary_));
    refreshFooter();
}

void DataGrid::refreshFooter() {
    // Without a bound dataset the footer keeps its last text.
    if (summary_ && model_ && model_->isBound())
        footer_->setText(summary_(model_->dataset()));
}

void DataGrid::followDataset(int row) {
    // Values being written move the dataset from row to row; the grid stays where it is.
    if (row < 0 || row >= model_->rowCount() || isApplyingValues())
        return;
    const QModelIndex current = view_->currentIndex();
    // Keeps the current column, or uses column 0 when no cell is current.
    if (current.row() != row)
        view_->setCurrentIndex(model_->index(row, current.isValid() ? current.column() : 0));
}

} // namespace ui
