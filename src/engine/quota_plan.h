#pragma once

#include "engine/quota_operations.h"

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quota {

// A quota below what is already sold plus what campaigns reserve.
struct Shortfall {
    double quota = 0;
    double sold = 0;
    double reserved = 0;

    double missing() const { return sold + reserved - quota; }
};

// The shortfall of a quota; none when it covers what is sold and reserved.
std::optional<Shortfall> shortfallOf(double quota, double sold, double reserved);

// One quota a plan proposes for the open day: a product's (mode 'P') or one of its regions'
// or sectors' (modes 'R' and 'S').
struct PlannedQuota {
    double product = 0;
    QString productCode;
    QString productName;
    // The region or sector, with its name; 0 for a product quota.
    double part = 0;
    QString partName;
    double netWeight = 0;
    // The quota stored when the plan was made; it is written only while it is still stored.
    double now = 0;
    double after = 0;
    double sold = 0;
    // What campaigns reserve of the product (product quotas only).
    double reserved = 0;
    // What the part sold over the period the split looked at.
    double periodSales = 0;

    // The new quota's weight, free of the binary fraction's noise.
    double weightAfter() const;
    // The new quota does not cover what is already sold and reserved.
    bool belowSold() const { return shortfallOf(after, sold, reserved).has_value(); }
};

// What a copy or a split would write, shown to the user before anything is written.
struct QuotaPlan {
    // The operation its write is: a copy or a split.
    OperationKind kind = OperationKind::Copy;
    // Quotas of regions or sectors rather than of products.
    bool byPart = false;
    std::vector<PlannedQuota> quotas;

    bool changesAnything() const;
};

// A copy of another day of the same company into the open day.
struct CopyOptions {
    double sourceDay = 0;
    // The product line (sequencial_linha) to copy; 0 copies every line.
    int line = 0;
    // The copied quantities times this percentage, in whole units.
    double percent = 100;
};

// A split of product totals over the regions or sectors, in proportion to what each sold
// over the last `days` days up to the open day's date, that day's own orders included.
struct SplitOptions {
    // The product line to split; 0 every line. Ignored when `product` is given.
    int line = 0;
    // One product only (sequencial_produto), with the total to split; without a total, the
    // product's present total.
    std::optional<double> product;
    std::optional<double> total;
    int days = 28;
};

// A plan whose quotas are no longer the ones stored: nothing of it was written.
class PlanOutdated : public std::runtime_error {
public:
    PlanOutdated();
};

// The weight of a quota of whole units, free of the binary fraction's noise.
double quotaWeight(double quantity, double netWeight);

// A product quota brought down to 0 while the product has sales takes the sold quantity, as
// when it is typed: the quota to write for `after` over `now`.
double zeroQuotaTakesSold(double now, double after, double sold);

// `quantity` times `percent` per cent in whole units, halves away from zero.
double scaledQuota(double quantity, double percent);

// `total` whole units split in proportion to `shares`, or in equal parts when no share is
// above 0: each part gets the whole units of its proportion, and the units left over go one
// by one to the parts the rounding took most from, the largest share first between those
// (then the earlier part), so the parts add up exactly to the total.
std::vector<long long> splitByShares(long long total, const std::vector<double>& shares);

} // namespace quota
