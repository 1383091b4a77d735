#pragma once

#include "column_filter.h"

#include <QFrame>
#include <functional>

class QLineEdit;
class QListWidget;

namespace ui {

// The filter popup of a grid column: a search text and a list of the column's values to
// tick, applied together with OK or Enter; "Limpar filtro" lets every row through again.
// The list shows the values containing the search text; ticking none of them is the same as
// ticking all.
class ColumnFilterPopup : public QFrame {
    Q_OBJECT
public:
    ColumnFilterPopup(const QStringList& values, const ColumnFilter& current, QWidget* parent = nullptr);

    // The filter as the popup's controls stand.
    ColumnFilter filter() const;

    QLineEdit* searchEdit() const { return search_; }
    QListWidget* valueList() const { return list_; }
    // Applies the filter as the controls stand, or an empty one, and closes.
    void apply();
    void clear();

signals:
    void applied(const ui::ColumnFilter& filter);

private:
    void narrowList(const QString& search);
    void allToggled();

    QLineEdit* search_;
    QListWidget* list_;
};

} // namespace ui
