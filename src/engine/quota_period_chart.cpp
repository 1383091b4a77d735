/*
 * Builds the period's charts of quota against sold plus reserved on each date. Each chart starts
 * from a zeroed skeleton with one category per date, and rows are added into it cell by cell from
 * the period as it was read. The first chart sums every row. Mode 'P' then adds one chart per
 * product line, and modes 'R' and 'S' one per region or sector name.
 */
#include "engine/quota_period_chart.h"

#include "engine/quota_period.h"
#include "engine/quota_weekdays.h"

#include <map>

namespace quota {

namespace {

ChartFigures emptyChart(const QuotaPeriod& period, const QString& subject) {
    ChartFigures chart;
    chart.grouping = ChartGrouping::Date;
    chart.subject = subject;
    for (const PeriodDay& day : period.days())
        chart.categories.append(dateWithWeekday(day.date, QStringLiteral("dd/MM")));
    const auto dayCount = static_cast<qsizetype>(period.days().size());
    // Series 0 is the quota and series 1 is sold plus reserved. addRow writes to them by these
    // positions, so their order here must stay.
    chart.series = {{ChartFigure::Quota, QList<double>(dayCount, 0.0)},
                    {ChartFigure::SoldAndReserved, QList<double>(dayCount, 0.0)}};
    return chart;
}

void addRow(ChartFigures& chart, const QuotaPeriod& period, int row) {
    for (int day = 0; day < static_cast<int>(period.days().size()); ++day) {
        const PeriodCell& cell = period.cell(row, day);
        chart.series[0].second[day] += cell.quota;
        chart.series[1].second[day] += cell.soldAndReserved();
    }
}

} // namespace

std::vector<ChartFigures> periodCharts(const QuotaPeriod& period) {
    std::vector<ChartFigures> charts{emptyChart(period, {})};
    const int rowCount = static_cast<int>(period.rows().size());
    for (int row = 0; row < rowCount; ++row)
        addRow(charts.front(), period, row);
    if (!period.byPart()) {
        for (const LineGroup& line : period.lines()) {
            ChartFigures& chart = charts.emplace_back(emptyChart(period, line.name));
            // A line's rows follow each other in the period, so the span from firstRow covers
            // exactly that line.
            for (int row = line.firstRow; row < line.firstRow + line.rowCount; ++row)
                addRow(chart, period, row);
        }
        return charts;
    }
    // Regions or sectors by name, each with its rows over every product.
    std::map<QString, std::vector<int>> parts;
    for (int row = 0; row < rowCount; ++row)
        parts[period.rows()[static_cast<std::size_t>(row)].partName].push_back(row);
    // The map orders these charts by name, and the rows of parts that share a name are summed into
    // one chart.
    for (const auto& [name, rows] : parts) {
        ChartFigures& chart = charts.emplace_back(emptyChart(period, name));
        for (const int row : rows)
            addRow(chart, period, row);
    }
    return charts;
}

} // namespace quota
