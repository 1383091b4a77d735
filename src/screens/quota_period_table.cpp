/*
 * Lays a QuotaPeriod out as an in-memory dataset of four text fields, then three number fields per
 * date (quota, sold and reserved, available), then the same three as period totals. fill writes
 * each line group's product rows followed by a line-total row, and records in rowOfPosition_ the
 * period row or negative group code at each position. commitUpdates then makes what was read the
 * original. Through beforePost, each posted row recomputes its availabilities and totals from what
 * is typed, while line totals get their stored quotas back. typedPlan turns the changed quota
 * cells into a plan of the period.
 */
#include "screens/quota_period_table.h"

#include <QCoreApplication>
#include <algorithm>
#include <set>

namespace quota {

namespace {

// Each date takes three consecutive fields in Figure order from firstDayField_; the period totals
// take the slot of a date one past the last. With 2 dates: fixed 0-3, date 0 at 4-6, date 1 at
// 7-9, totals at 10-12.
constexpr int kFiguresPerDay = 3;
enum Figure { QuotaFigure, SoldFigure, AvailableFigure };
enum FixedField { LineField, CodeField, DescriptionField, PartField, FixedFieldCount };

// A hidden figure is a null QVariant rather than 0, so "no quota" stays apart from a zero quota.
QVariant amount(double value, bool shown) {
    return shown ? QVariant(value) : QVariant();
}

} // namespace

PeriodTable::PeriodTable(const QuotaPeriod& period) : period_(period) {
    // Every post, filled or typed, recomputes its row; fill relies on recomputeCurrentRow skipping
    // a row not yet in rowOfPosition_.
    beforePost = [this](db::Dataset&) { recomputeCurrentRow(); };
}

PeriodTable::~PeriodTable() {
    // Cleared so the callback capturing this cannot run while the base is torn down.
    beforePost = nullptr;
}

QString PeriodTable::quotaField(int day) {
    return QStringLiteral("COTA_%1").arg(day);
}

QString PeriodTable::soldField(int day) {
    return QStringLiteral("VENDIDO_%1").arg(day);
}

QString PeriodTable::availableField(int day) {
    return QStringLiteral("DISPONIVEL_%1").arg(day);
}

QString PeriodTable::totalField(const QString& figure) {
    return figure + QStringLiteral("_TOTAL");
}

int PeriodTable::dayOfField(int field) const {
    // With firstDayField_ 4 and 2 dates, field 8 gives (8-4)/3 = 1; field 10, the first total,
    // gives 2, not below 2, so -1. The first test rejects fixed fields, whose division would round
    // toward 0.
    const int day = (field - firstDayField_) / kFiguresPerDay;
    return field >= firstDayField_ && day < static_cast<int>(period_.days().size()) ? day : -1;
}

int PeriodTable::periodRow(int position) const {
    // at throws std::out_of_range for a position outside the table; every negative group code
    // comes out as -1.
    const int row = rowOfPosition_.at(static_cast<std::size_t>(position));
    return row >= 0 ? row : -1;
}

void PeriodTable::fill() {
    // Closing first drops the earlier fields and rows, typed quotas included.
    close();
    std::vector<db::FieldDef> fields = {{QStringLiteral("LINHA"), db::FieldKind::String},
                                        {QStringLiteral("CODIGO_PRODUTO"), db::FieldKind::String},
                                        {QStringLiteral("DESCRICAO"), db::FieldKind::String},
                                        {QStringLiteral("PARTE"), db::FieldKind::String}};
    firstDayField_ = FixedFieldCount;
    const int dayCount = static_cast<int>(period_.days().size());
    for (int day = 0; day < dayCount; ++day)
        for (const QString& name : {quotaField(day), soldField(day), availableField(day)})
            fields.push_back({name, db::FieldKind::Number});
    for (const char* figure : {"COTA", "VENDIDO", "DISPONIVEL"})
        fields.push_back({totalField(QString::fromLatin1(figure)), db::FieldKind::Number});
    setFieldDefs(std::move(fields));
    open();
    rowOfPosition_.clear();
    // One position per product row plus one per line total.
    rowOfPosition_.reserve(period_.rows().size() + period_.lines().size());
    disableControls();
    const QString lineTotal = QCoreApplication::translate("quota::PeriodTable", "Total da linha");
    std::vector<QVariant> values(static_cast<std::size_t>(fieldCount()));
    // Writes one date's three figures, or the totals when day equals dayCount; sold includes what
    // is reserved, and available comes from the cell.
    const auto figures = [&](int day, const PeriodCell& cell, bool shown) {
        const auto at = static_cast<std::size_t>(firstDayField_ + day * kFiguresPerDay);
        values[at + QuotaFigure] = amount(cell.quota, shown);
        values[at + SoldFigure] = amount(cell.soldAndReserved(), shown);
        values[at + AvailableFigure] = amount(cell.available(), shown);
    };
    for (int group = 0; group < static_cast<int>(period_.lines().size()); ++group) {
        const LineGroup& line = period_.lines()[static_cast<std::size_t>(group)];
        // A group's rows are contiguous in the period: rowCount rows from firstRow.
        for (int row = line.firstRow; row < line.firstRow + line.rowCount; ++row) {
            const PeriodRow& product = period_.rows()[static_cast<std::size_t>(row)];
            values[LineField] = line.name;
            values[CodeField] = product.productCode;
            values[DescriptionField] = product.productName;
            values[PartField] = product.partName;
            for (int day = 0; day < dayCount; ++day) {
                const PeriodCell& cell = period_.cell(row, day);
                // A cell with no stored quota leaves all three figures empty, sold included.
                figures(day, cell, cell.stored);
            }
            const PeriodCell total = period_.rowTotal(row);
            figures(dayCount, total, total.stored);
            fillRow(values);
            rowOfPosition_.push_back(row);
        }
        // Code and part are cleared and the description carries the total's label.
        values[CodeField] = QVariant();
        values[DescriptionField] = lineTotal;
        values[PartField] = QVariant();
        // A line's period total sums its daily line totals and shows if any date had something
        // stored, e.g. a date with 10 and a date with nothing give 10, shown.
        PeriodCell periodTotal;
        for (int day = 0; day < dayCount; ++day) {
            const PeriodCell total = period_.lineTotal(group, day);
            figures(day, total, total.stored);
            periodTotal.quota += total.quota;
            periodTotal.sold += total.sold;
            periodTotal.reserved += total.reserved;
            periodTotal.stored = periodTotal.stored || total.stored;
        }
        figures(dayCount, periodTotal, periodTotal.stored);
        fillRow(values);
        // Group 0 is stored as -1 and group 1 as -2, so 0 stays the first period row.
        rowOfPosition_.push_back(-(group + 1));
    }
    // What was read is the rows' original: only what is typed from now on is pending.
    commitUpdates();
    first();
    enableControls();
}

void PeriodTable::fillRow(const std::vector<QVariant>& values) {
    append();
    for (int field = 0; field < fieldCount(); ++field)
        this->field(field).setValue(values[static_cast<std::size_t>(field)]);
    post();
}

void PeriodTable::recomputeCurrentRow() {
    const int position = recNo();
    if (position < 0 || position >= static_cast<int>(rowOfPosition_.size()))
        return; // a row being filled in
    const int dayCount = static_cast<int>(period_.days().size());
    // On a line total, each date's quota is put back from the original at that position, so typing
    // into a total changes nothing.
    if (isLineTotal(position)) {
        // A line's total is the sum of what is stored; nothing typed stays in it.
        for (int day = 0; day < dayCount; ++day) {
            const int at = firstDayField_ + day * kFiguresPerDay + QuotaFigure;
            field(at).setValue(oldValueAt(position, at));
        }
        return;
    }
    // E.g. two dates with sold 30 and 20, quotas typed 50 and emptied: availabilities 20 and
    // empty, total quota 50, total available 50 - 50 = 0. Sold counts every date, even the empty
    // ones.
    double quota = 0, sold = 0;
    bool shown = false;
    for (int day = 0; day < dayCount; ++day) {
        const int at = firstDayField_ + day * kFiguresPerDay;
        const QVariant typed = field(at + QuotaFigure).value();
        const double soldAndReserved = field(at + SoldFigure).value().toDouble();
        field(at + AvailableFigure)
            .setValue(typed.isNull() ? QVariant() : QVariant(typed.toDouble() - soldAndReserved));
        if (!typed.isNull()) {
            shown = true;
            quota += typed.toDouble();
        }
        sold += soldAndReserved;
    }
    const int total = firstDayField_ + dayCount * kFiguresPerDay;
    // The sold total is not rewritten; only quota and available follow the edit.
    field(total + QuotaFigure).setValue(amount(quota, shown));
    field(total + AvailableFigure).setValue(amount(quota - sold, shown));
}

CellSelection PeriodTable::selection(const std::vector<std::pair<int, int>>& cells) const {
    std::set<int> rows, days;
    for (const auto& [position, field] : cells) {
        // Positions outside the table are skipped.
        if (position < 0 || position >= static_cast<int>(rowOfPosition_.size()))
            continue;
        const int row = rowOfPosition_[static_cast<std::size_t>(position)];
        if (row >= 0) {
            rows.insert(row);
        } else {
            // The group code -(group + 1) is turned back into its group, e.g. -2 into group 1.
            const LineGroup& line = period_.lines()[static_cast<std::size_t>(-row - 1)];
            for (int member = line.firstRow; member < line.firstRow + line.rowCount; ++member)
                rows.insert(member);
        }
        // Fixed and total fields give -1 and add no date.
        if (const int day = dayOfField(field); day >= 0)
            days.insert(day);
    }
    // The sets order the rows and dates and keep each once.
    return {{rows.begin(), rows.end()}, {days.begin(), days.end()}};
}

PeriodPlan PeriodTable::typedPlan() const {
    PeriodPlan plan;
    const int dayCount = static_cast<int>(period_.days().size());
    for (int position = 0; position < recordCount(); ++position) {
        const int row = periodRow(position);
        // Line totals and rows never edited are skipped.
        if (row < 0 || updateStatusAt(position) == db::UpdateStatus::Unmodified)
            continue;
        for (int day = 0; day < dayCount; ++day) {
            const int at = firstDayField_ + day * kFiguresPerDay + QuotaFigure;
            const QVariant typed = valueAt(position, at);
            // An emptied cell asks for nothing; a date that takes no quotas plans nothing.
            if (typed.isNull() || typed == oldValueAt(position, at))
                continue;
            // One typed quota can plan several cells; they are appended by position, then by date.
            const PeriodPlan one = period_.planQuota(row, day, typed.toDouble());
            plan.cells.insert(plan.cells.end(), one.cells.begin(), one.cells.end());
        }
    }
    return plan;
}

bool PeriodTable::hasTypedQuotas() const {
    // Builds the whole plan only to ask whether it changes anything.
    return typedPlan().changesAnything();
}

} // namespace quota
