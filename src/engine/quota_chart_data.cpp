/*
 * Reads the figures of the quota charts from the server. dayCharts and periodChart bind a chart
 * statement's parameters and hand it to chartOf, which opens it, finds which of the figure columns
 * it has, and copies each row's category text and figures into the chart's series. A day yields a
 * chart by product line and, when the mode starts with 'R' or 'S', a second one by region or
 * sector.
 */
#include "engine/quota_chart_data.h"

#include "db/display_format.h"
#include "db/query.h"
#include "engine/quota_chart_statements.h"

namespace quota {

namespace {

// The figures' columns in the chart statements, in the order the bars stand.
const std::pair<ChartFigure, const char*> kFigureColumns[] = {
    {ChartFigure::Quota, "COTA"}, {ChartFigure::Sold, "VENDIDO"}, {ChartFigure::Available, "DISPONIVEL"}};

// Opens a chart statement and runs its rows into a chart: CATEGORIA and whichever figures it has.
ChartFigures chartOf(db::Query& statement, ChartGrouping grouping) {
    statement.open();
    ChartFigures chart;
    chart.grouping = grouping;
    std::vector<int> columns;
    // Series follow the order of kFigureColumns, not of the statement's columns, and a missing
    // column gives no series: the period statement has no DISPONIVEL, so its chart has two series.
    for (const auto& [figure, column] : kFigureColumns) {
        if (const db::Field* field = statement.findField(QLatin1String(column))) {
            chart.series.emplace_back(figure, QList<double>());
            columns.push_back(field->index());
        }
    }
    // Every chart statement must have CATEGORIA; the figure columns are looked up with findField
    // because they may be absent.
    const int category = statement.fieldByName(QStringLiteral("CATEGORIA")).index();
    for (int row = 0; row < statement.recordCount(); ++row) {
        // Each category is the row's CATEGORIA as displayText shows it with the default format, so
        // dates appear as the screens write them.
        chart.categories << db::displayText(statement.valueAt(row, category), {});
        // series[figure] and columns[figure] refer to the same figure, because both were pushed
        // together in the loop above.
        for (std::size_t figure = 0; figure < columns.size(); ++figure)
            chart.series[figure].second << statement.valueAt(row, columns[figure]).toDouble();
    }
    return chart;
}

} // namespace

std::vector<ChartFigures> dayCharts(db::Connection& connection, const ChartDay& day) {
    std::vector<ChartFigures> charts;
    {
        db::Query byLine(connection);
        byLine.setSql(dayQuotasByLine());
        byLine.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(day.id);
        byLine.param(QStringLiteral("ID_CAMPANHA_FIFO")).setFloat(day.campaign);
        byLine.param(QStringLiteral("VIGENCIA_FINAL")).setDate(day.date);
        byLine.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(day.company);
        byLine.param(QStringLiteral("TIPO_COTACAO")).setText(day.mode);
        byLine.param(QStringLiteral("SEQUENCIAL_LINHA")).setInteger(0);
        charts.push_back(chartOf(byLine, ChartGrouping::ProductLine));
    }
    // Only the mode's first letter is tested; a mode starting with 'P', or any other letter,
    // yields the product-line chart alone.
    const bool regions = day.mode.startsWith(u'R');
    if (regions || day.mode.startsWith(u'S')) {
        db::Query byPart(connection);
        byPart.setSql(regions ? dayQuotasByRegion() : dayQuotasBySector());
        byPart.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(day.id);
        byPart.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(day.company);
        charts.push_back(chartOf(byPart, regions ? ChartGrouping::Region : ChartGrouping::Sector));
    }
    return charts;
}

ChartFigures periodChart(db::Connection& connection, double company, const QDate& first, const QDate& last) {
    db::Query byDate(connection);
    byDate.setSql(quotasByDate());
    byDate.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(company);
    byDate.param(QStringLiteral("DATA_INICIAL")).setDate(first);
    byDate.param(QStringLiteral("DATA_FINAL")).setDate(last);
    return chartOf(byDate, ChartGrouping::Date);
}

} // namespace quota
