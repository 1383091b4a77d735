#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class Connection;
} // namespace db

// The figures the quota charts draw, read from the server: a quota day's by product line
// and by region or sector, and a company's by date over a period.
namespace quota {

// What a chart's bars measure.
enum class ChartFigure { Quota, Sold, SoldAndReserved, Available };

// What a chart's categories are.
enum class ChartGrouping { ProductLine, Region, Sector, Date };

// One chart: its categories in order (names, or dates as the screens show them) and, for
// each figure it draws, one value per category.
struct ChartFigures {
    ChartGrouping grouping = ChartGrouping::ProductLine;
    // What the chart is of (a product line, a region), when not the whole: its tab's name.
    QString subject;
    QStringList categories;
    std::vector<std::pair<ChartFigure, QList<double>>> series;
};

// A quota day as the charts read it.
struct ChartDay {
    double id = 0;
    double company = 0;
    QDate date;
    // The day's campaign; 0 on an ordinary day.
    double campaign = 0;
    // The company's segmentation mode: 'P', 'R' or 'S'.
    QString mode;
};

// The charts of a quota day, as stored: by product line, then (modes 'R' and 'S') by the
// regions or sectors the login may see. One statement each.
std::vector<ChartFigures> dayCharts(db::Connection& connection, const ChartDay& day);

// Quota against sold of a company on each date from `first` to `last` that has a quota day.
ChartFigures periodChart(db::Connection& connection, double company, const QDate& first, const QDate& last);

} // namespace quota
