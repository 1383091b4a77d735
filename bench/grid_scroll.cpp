// Opens the product rows of the generated quota day into a Query shown in a DataGrid and
// scrolls the grid from the first row to the last a page at a time, repainting each page.
// The baseline is the same walk over a QTableView on a QStandardItemModel holding the
// same rows already converted to their display texts: the least a view can do per page,
// so the ratio is what showing the rows straight from the dataset costs over that.
#include "bench_support.h"
#include "db/connection.h"
#include "db/display_format.h"
#include "db/query.h"
#include "ui/data_grid.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <memory>

namespace {

QString displayFormatOf(const QString& fieldName) {
    if (fieldName.startsWith(u"quantidade"))
        return QStringLiteral("###,###,##0");
    if (fieldName.startsWith(u"peso"))
        return QStringLiteral("###,###,##0.000");
    return {};
}

QList<ui::GridColumn> columnsOf(const db::Query& query) {
    QList<ui::GridColumn> columns;
    for (int field = 0; field < query.fieldCount(); ++field) {
        ui::GridColumn column;
        column.fieldName = query.field(field).name();
        column.caption = column.fieldName;
        column.displayFormat = displayFormatOf(column.fieldName);
        columns.append(column);
    }
    return columns;
}

// Every page of the view from top to bottom, each painted before the next.
void scrollEndToEnd(QTableView& view) {
    QScrollBar* bar = view.verticalScrollBar();
    for (int value = 0;; value += bar->pageStep()) {
        bar->setValue(std::min(value, bar->maximum()));
        view.viewport()->repaint();
        if (value >= bar->maximum())
            break;
    }
}

// The rows as display texts, converted once before the baseline's walk.
std::unique_ptr<QStandardItemModel> materialised(const db::Query& query,
                                                 const QList<ui::GridColumn>& columns) {
    auto model = std::make_unique<QStandardItemModel>(query.recordCount(), query.fieldCount());
    for (int row = 0; row < query.recordCount(); ++row) {
        for (int field = 0; field < query.fieldCount(); ++field)
            model->setItem(
                row, field,
                new QStandardItem(db::displayText(query.valueAt(row, field), columns[field].displayFormat)));
    }
    return model;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString statement = QString::fromStdString(bench::productDayStatement());
    const std::unique_ptr<PGconn, decltype(&PQfinish)> host(bench::connectOrDie(), &PQfinish);
    db::Connection connection;
    connection.adopt(host.get());
    db::Query query(connection);
    query.setSql(statement);
    ui::DataGrid grid;
    grid.resize(1200, 700);
    grid.show();
    // Painting waits for the window to be exposed.
    QCoreApplication::processEvents();

    const double open = bench::medianSeconds(3, [&] {
        query.close();
        query.open();
        grid.bind(query, columnsOf(query));
        grid.view()->viewport()->repaint();
    });
    const double scroll = bench::medianSeconds(3, [&] { scrollEndToEnd(*grid.view()); });

    const std::unique_ptr<QStandardItemModel> rows = materialised(query, columnsOf(query));
    QTableView plain;
    plain.setModel(rows.get());
    plain.verticalHeader()->setDefaultSectionSize(grid.view()->verticalHeader()->defaultSectionSize());
    plain.resize(grid.view()->size());
    plain.show();
    QCoreApplication::processEvents();
    const double baseline = bench::medianSeconds(3, [&] { scrollEndToEnd(plain); });

    bench::printFigure("grid_scroll.rows", query.recordCount(), "rows");
    bench::printFigure("grid_scroll.open", open * 1000, "ms");
    bench::printFigure("grid_scroll.scroll", scroll * 1000, "ms");
    bench::printFigure("grid_scroll.plain_model_scroll", baseline * 1000, "ms");
    bench::printRatio("grid_scroll", scroll / baseline, "plain_model_scroll");
    return 0;
}
