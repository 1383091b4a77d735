#pragma once

#include "db/query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace quota {

class QuotaDay;

// The figures of the quota day whose making a user may look into.
enum class Figure {
    Sold,    // the units of the open orders
    Campaign // the units held for campaigns
};

// What a drill-down lists: the open order items behind the sold figure of a product row or of
// one of its region or sector rows, or the campaigns behind a product's campaign figure.
struct DrillDownSubject {
    Figure figure = Figure::Sold;
    double company = 0;
    // The sold figures' reference date, or the quota day's date for the campaigns.
    QDate date;
    double product = 0;
    // 0: every region, every sector.
    double region = 0;
    double sector = 0;
    // The campaign of a campaign day, 0 on an ordinary day.
    double campaign = 0;
    // "code - description" of the product, and the region's or sector's name (empty for a
    // product row).
    QString productName;
    QString partName;
};

// The figure a double-clicked field of the product grid or of a breakdown grid shows; none
// for the other fields.
std::optional<Figure> figureOfField(const QString& fieldName);

// The drill-down of a figure of the day's current product row.
DrillDownSubject productDrillDown(const QuotaDay& day, Figure figure);
// The drill-down of the sold figure of the current row of the day's region rows (regions) or
// sector rows.
DrillDownSubject breakdownDrillDown(const QuotaDay& day, bool regions);

// Opens the rows behind a subject's figure (quota_statements.h: soldOrders, reservingCampaigns).
void openDrillDown(db::Query& rows, const DrillDownSubject& subject);

// The total units and weight of opened drill-down rows; 0 when there are none.
struct DrillDownTotal {
    double quantity = 0;
    double weight = 0;
};
DrillDownTotal drillDownTotal(const db::Dataset& rows);

} // namespace quota
