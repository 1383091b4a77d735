#pragma once

#include "db/dataset.h"
#include "engine/quota_period.h"

#include <QString>
#include <utility>
#include <vector>

namespace quota {

// A quota period as the rows of a data grid: the rows of each product line (products, or
// products by region or sector) followed by the line's total, and for each date the quota,
// what is sold and reserved and what is available, then the same over the whole period. A
// date without a quota, or a row without a quota on it, shows nothing. Quotas typed into the
// table stay in it until they are planned and written through the period (typedPlan); the
// row's availability and period total follow what is typed.
class PeriodTable : public db::Dataset {
public:
    explicit PeriodTable(const QuotaPeriod& period);
    ~PeriodTable() override;

    // Reads the period's rows and figures into the table, dropping anything typed.
    void fill();

    // The fields of a date (by its position in the period) and of the period's total.
    static QString quotaField(int day);
    static QString soldField(int day);
    static QString availableField(int day);
    static QString totalField(const QString& figure);
    // The date of a field; -1 for a field that is not a date's.
    int dayOfField(int field) const;

    // The period's row at a table position; -1 on a line's total.
    int periodRow(int position) const;
    bool isLineTotal(int position) const { return periodRow(position) < 0; }

    // The period's rows and dates of table cells (position, field): a line's total stands for
    // the rows of its line, any figure of a date for the date; each once, in order.
    CellSelection selection(const std::vector<std::pair<int, int>>& cells) const;

    // What the user typed, as a plan of the period (quotas of writable dates that differ from
    // what is stored).
    PeriodPlan typedPlan() const;
    bool hasTypedQuotas() const;

private:
    void fillRow(const std::vector<QVariant>& values);
    // A row's availabilities and totals from its quotas as they stand in the edit.
    void recomputeCurrentRow();

    const QuotaPeriod& period_;
    // Per table position: the period's row, or -(line group + 1) on a line's total.
    std::vector<int> rowOfPosition_;
    int firstDayField_ = 0;
};

} // namespace quota
