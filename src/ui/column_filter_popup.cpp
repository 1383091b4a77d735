#include "column_filter_popup.h"

#include "grid_localizer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ColumnFilterPopup::ColumnFilterPopup(const QStringList& values, const ColumnFilter& current, QWidget* parent)
    : QFrame(parent, Qt::Popup), search_(new QLineEdit(this)), list_(new QListWidget(this)) {
    // Closing deletes the popup, so after apply or clear a caller must not keep using the pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    search_->setPlaceholderText(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Procurar...")));
    search_->setClearButtonEnabled(true);
    search_->setText(current.search);
    layout->addWidget(search_);

    auto* all = new QListWidgetItem(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "(Todos)")), list_);
    all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    for (const QString& value : values) {
        auto* item = new QListWidgetItem(
            value.isEmpty() ? gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "(Vazios)")) : value, list_);
        // UserRole keeps the raw value, so the empty value shown as "(Vazios)" is still reported
        // as an empty string.
        item->setData(Qt::UserRole, value);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // An empty value list lets everything through, so every value starts ticked.
        item->setCheckState(current.values.isEmpty() || current.values.contains(value) ? Qt::Checked
                                                                                       : Qt::Unchecked);
    }
    // Row 0 starts half-ticked whenever the filter names values, even when all of them happen to
    // be ticked.
    all->setCheckState(current.values.isEmpty() ? Qt::Checked : Qt::PartiallyChecked);
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    auto* clearButton = new QPushButton(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "Limpar filtro")), this);
    auto* okButton = new QPushButton(gridText(QT_TRANSLATE_NOOP("ui::DataGrid", "OK")), this);
    okButton->setDefault(true);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    resize(260, 320);

    connect(search_, &QLineEdit::textChanged, this, &ColumnFilterPopup::narrowList);
    connect(search_, &QLineEdit::returnPressed, this, &ColumnFilterPopup::apply);
    // Only a change to row 0 acts. Ticking a single value does not update row 0's state.
    connect(list_, &QListWidget::itemChanged, this, [this, all](QListWidgetItem* item) {
        if (item == all)
            allToggled();
    });
    connect(okButton, &QPushButton::clicked, this, &ColumnFilterPopup::apply);
    connect(clearButton, &QPushButton::clicked, this, &ColumnFilterPopup::clear);
    // Called by hand because the search text was set before textChanged was connected.
    narrowList(current.search);
    search_->setFocus();
}

void ColumnFilterPopup::narrowList(const QString& search) {
    const QString folded = searchFolded(search);
    for (int row = 1; row < list_->count(); ++row) {
        QListWidgetItem* item = list_->item(row);
        item->setHidden(!folded.isEmpty() && !searchFolded(item->text()).contains(folded));
    }
}

void ColumnFilterPopup::allToggled() {
    const Qt::CheckState state = list_->item(0)->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    // Blocks the itemChanged signals of the value rows while the loop sets each of them.
    const QSignalBlocker quiet(list_);
    for (int row = 1; row < list_->count(); ++row)
        list_->item(row)->setCheckState(state);
}

ColumnFilter ColumnFilterPopup::filter() const {
    ColumnFilter filter;
    // Surrounding spaces are dropped, so a search of only spaces counts as no search.
    filter.search = search_->text().trimmed();
    QStringList ticked;
    for (int row = 1; row < list_->count(); ++row) {
        if (list_->item(row)->checkState() == Qt::Checked)
            ticked.append(list_->item(row)->data(Qt::UserRole).toString());
    }
    // Values are stored only when at least one is unticked. With 5 values, 3 ticked store those 3
    // and 5 ticked store none. Rows hidden by the search still count by their ticks.
    if (ticked.size() < list_->count() - 1)
        filter.values = ticked;
    // Nothing ticked lets every value through, as the list says when it opens.
    return filter;
}

void ColumnFilterPopup::apply() {
    emit applied(filter());
    close();
}

void ColumnFilterPopup::clear() {
    emit applied(ColumnFilter());
    close();
}

} // namespace ui
