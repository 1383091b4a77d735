/*
 * Turns a grid's columns into a printed listing on the base report. The constructor reshapes the
 * inherited page header and footer, and CriaRelatorio passes the grid's captions, field names,
 * field kinds, widths and visibility to the shared layout routine. Each laid-out column becomes a
 * bold title in the column header band and a matching data text in the detail band, which the base
 * report paints once per data-set row. A layout that needs landscape turns a portrait report and
 * shifts the footer's date and page texts.
 */
#include "tf_listagem5.h"

#include "db/dataset.h"
#include "ui/data_grid.h"

using framework::ReportColumnSource;
using framework::ReportText;

namespace {

// The grid's columns in their order, with the kind of the field each one shows.
QList<ReportColumnSource> columnsOf(const ui::DatasetModel& model) {
    QList<ReportColumnSource> columns;
    // A grid column whose field is not in the data set still gets an entry, with no kind, and the
    // layout routine decides how it is treated.
    for (const ui::GridColumn& column : model.columns()) {
        const db::Field* field = model.dataset().findField(column.fieldName);
        columns.append({column.caption, column.fieldName, field ? std::optional(field->kind()) : std::nullopt,
                        column.width, column.visible});
    }
    return columns;
}

} // namespace

TF_Listagem5::TF_Listagem5(db::Connection& connection, QObject* parent)
    : TF_Relatorio_Default5(connection, parent) {
    QRBand2.height = 66;
    QRLabel1.top = 40;
    QRImage1.height = 61;
    QRShape2.enabled = false;
    ShapeRodape.enabled = false;
    // Footer texts move up from the base report's top of 12 to 4.
    for (ReportText* text : {&QRLabel4, &QRLabel5, &QRSysData1, &QRLabel6, &QRSysData2})
        text->top = 4;
    // The issue-date caption and value move 5 pixels right of the base positions 388 and 446.
    QRLabel5.left = 393;
    QRSysData1.left = 451;
    // Both bands start with no texts; CriaRelatorio appends to them, so a second call on the same
    // report adds a second set of columns.
    ColumnHeaderBand1 = {20, QColor(192, 192, 192), {}};
    DetailBand1 = {17, Qt::white, {}};
}

void TF_Listagem5::CriaRelatorio(const ui::DataGrid& grid, framework::ReportGridKind gridKind) {
    // A grid with no model lists nothing and leaves dataSet as it was.
    if (!grid.model())
        return;
    CriaRelatorio(&grid.model()->dataset(), gridKind, columnsOf(*grid.model()));
}

void TF_Listagem5::CriaRelatorio(db::Dataset* gridDataSet, framework::ReportGridKind gridKind,
                                 const QList<ReportColumnSource>& columns) {
    // Stored before the null check, so a null data set also replaces an earlier one and the report
    // prints its header and footer only.
    dataSet = gridDataSet;
    if (!dataSet)
        return;
    const framework::ReportColumnLayout layout = framework::layOutReportColumns(gridKind, columns);
    // Only a portrait report is turned, so the footer shift is applied at most once even if
    // CriaRelatorio runs again.
    if (layout.landscape && orientation == QPageLayout::Portrait) {
        orientation = QPageLayout::Landscape;
        moveFooterFields(layout.footerShift);
    }
    for (const framework::ReportColumn& column : layout.columns) {
        ReportText title;
        title.left = column.left;
        title.top = 2;
        title.width = column.width;
        title.height = 16;
        title.caption = column.caption;
        title.alignment = column.alignment;
        title.bold = true;
        ColumnHeaderBand1.texts.append(title);

        // The data text copies the title's left, width and alignment, so each value prints under
        // its own title.
        ReportText value = title;
        value.top = 1;
        value.height = 15;
        value.caption.clear();
        value.fieldName = column.fieldName;
        value.bold = false;
        DetailBand1.texts.append(value);
    }
}

void TF_Listagem5::moveFooterFields(int shift) {
    for (ReportText* text : {&QRLabel5, &QRSysData1, &QRLabel6, &QRSysData2})
        text->left += shift;
}
