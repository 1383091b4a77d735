#pragma once

#include "report_layout.h"
#include "tf_relatorio_default5.h"

namespace ui {
class DataGrid;
}

// A listing of what a grid shows: one column per grid column under its caption, one line per
// row of the grid's data set. The columns are laid out at run time by CriaRelatorio.
class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(db::Connection& connection, QObject* parent = nullptr);

    // Lists the rows of the grid's data set in the grid's columns; the grid kind decides
    // which columns print and how they align. A grid without a data set lists nothing.
    void CriaRelatorio(const ui::DataGrid& grid, framework::ReportGridKind gridKind);
    // The same from columns described by the caller, for grids of any make.
    void CriaRelatorio(db::Dataset* gridDataSet, framework::ReportGridKind gridKind,
                       const QList<framework::ReportColumnSource>& columns);

    framework::ReportBand ColumnHeaderBand1;
    framework::ReportBand DetailBand1;

protected:
    const framework::ReportBand* columnHeaderBand() const override { return &ColumnHeaderBand1; }
    const framework::ReportBand* detailBand() const override { return &DetailBand1; }

private:
    void moveFooterFields(int shift);
};
