#pragma once

#include "engine/quota_day_hooks.h"
#include "engine/quota_plan.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// A period of a company's quota days (up to 31 dates, a week proposed) in one model: its
// dates, its rows (products, or in modes 'R' and 'S' products by region or sector) and, per
// row and date, the quota, what is sold and reserved and what is available. Plans over the
// period (a quota for cells, a total spread by the weekday pattern of sales, a week copied
// onto the next, a carry-over) are read as a preview first and written as planned, every date
// in one transaction, through the routines that write a day's typed quotas.
namespace quota {

// The longest period, in dates.
inline constexpr int kMaxPeriodDays = 31;

// What a company does with a day's quota once its sales are known, applied on demand over a
// range of dates; kept per company on the server.
enum class CarryOverRule {
    None,
    // The quota a day did not sell is added to the next open day (the day keeps what it sold).
    Unsold,
    // What a day sold beyond its quota is taken from the next open day.
    Overrun,
};

// One date of the period. A date has at most one column: its ordinary quota day, else its
// campaign day, else none yet.
struct PeriodDay {
    QDate date;
    // The quota day; 0 when the date has none yet (it is created on the first write).
    double id = 0;
    // The campaign of a campaign day: its quotas are read-only here.
    double campaign = 0;
    // The server's date rules forbid writing the date (a past date, or one before the
    // company's latest ordinary day, as the server judges it).
    bool locked = false;

    bool exists() const { return id != 0; }
    bool campaignDay() const { return campaign != 0; }
    bool writable() const { return !locked && !campaignDay(); }
};

// One row of the period: a product, or one of its regions or sectors.
struct PeriodRow {
    double product = 0;
    QString productCode;
    QString productName;
    double line = 0;
    QString lineName;
    // The region or sector with its name; 0 in mode 'P'.
    double part = 0;
    QString partName;
    double netWeight = 0;
};

// A row's figures on one date.
struct PeriodCell {
    double quota = 0;
    double sold = 0;
    // What campaigns reserve of the product (mode 'P').
    double reserved = 0;
    // A quota row is stored for it.
    bool stored = false;

    double soldAndReserved() const { return sold + reserved; }
    double available() const { return quota - sold - reserved; }
};

// The rows of one product line, which follow each other in the period's rows.
struct LineGroup {
    double line = 0;
    QString name;
    int firstRow = 0;
    int rowCount = 0;
};

// Rows and dates of the period (positions in rows() and days()).
struct CellSelection {
    std::vector<int> rows;
    std::vector<int> days;
};

// One quota a plan proposes, with what the preview shows of it.
struct PlannedCell {
    int row = 0;
    int day = 0;
    // The quota stored when the plan was made: it is written only while it is still stored.
    double now = 0;
    double after = 0;
    double sold = 0;
    double reserved = 0;

    bool changes() const { return after != now; }
    bool belowSold() const { return shortfallOf(after, sold, reserved).has_value(); }
};

// What a plan writes is recorded in the change history as an operation of this kind.
enum class PlanKind {
    Plan,     // typed, spread or copied quotas: "plano"
    CarryOver // quantities carried from one day to another: "transporte"
};

// The preview of a plan: the cells it would change (by date, then row), nothing written.
struct PeriodPlan {
    PlanKind kind = PlanKind::Plan;
    std::vector<PlannedCell> cells;

    bool changesAnything() const;
    int changedCount() const;
    int belowSoldCount() const;
};

// The period asked for cannot be shown: it ends before it starts, or spans more than
// kMaxPeriodDays dates.
class PeriodRangeError : public std::runtime_error {
public:
    PeriodRangeError();
};

class QuotaPeriod {
public:
    explicit QuotaPeriod(db::Connection& connection);
    ~QuotaPeriod();
    QuotaPeriod(const QuotaPeriod&) = delete;
    QuotaPeriod& operator=(const QuotaPeriod&) = delete;

    db::Connection& connection() const { return connection_; }
    // Null: no progress is reported.
    void setProgress(ProgressReport* report) { progress_ = report; }

    // The period a date proposes: a week from it.
    static QDate proposedEnd(const QDate& from) { return from.addDays(6); }

    // Reads the company's mode and carry-over rule, the dates, the rows and every stored
    // figure of the period, in a few statements for the whole period. Never writes.
    void load(double company, const QDate& from, const QDate& to);
    // Reads the period again (after a write).
    void reload();

    double company() const { return company_; }
    QDate from() const { return from_; }
    QDate to() const { return to_; }
    // 'P', 'R' or 'S'.
    const QString& mode() const { return mode_; }
    bool byPart() const { return mode_ == u"R" || mode_ == u"S"; }
    CarryOverRule carryOverRule() const { return rule_; }

    const std::vector<PeriodDay>& days() const { return days_; }
    // By product line, then product description and product, then region or sector name.
    const std::vector<PeriodRow>& rows() const { return rows_; }
    const std::vector<LineGroup>& lines() const { return lines_; }
    const PeriodCell& cell(int row, int day) const {
        return cells_[static_cast<std::size_t>(row) * days_.size() + static_cast<std::size_t>(day)];
    }
    // The sums of a line's rows on a date; of a row over the period.
    PeriodCell lineTotal(int group, int day) const;
    PeriodCell rowTotal(int row) const;
    // Positions; -1 when not in the period.
    int dayIndex(const QDate& date) const;
    int rowIndex(double product, double part = 0) const;

    // Plans. Each proposes quotas for writable dates only; cells it would leave as they are
    // are left out. A quota is never below 0.
    // One quota for one cell.
    PeriodPlan planQuota(int row, int day, double quantity) const;
    // The same quota on each selected date, for each selected row.
    PeriodPlan planSameQuota(const CellSelection& selection, double quantity) const;
    // For each selected row, `total` whole units spread over the selected writable dates by
    // the weekday pattern of the row's sales over the `weeks` weeks before the period (equal
    // parts without sales); the parts add up to the total exactly.
    PeriodPlan planSpread(const CellSelection& selection, double total, int weeks = 4);
    // The quotas of the seven dates from `sourceStart` (stored quotas above 0) times
    // `percent` per cent, in whole units, onto the same weekdays of the next week, on the
    // dates of that week within the period.
    PeriodPlan planWeekCopy(const QDate& sourceStart, double percent);
    // The company's carry-over rule (or the one given) over the dates firstDay..lastDay:
    // from each of them with a stored ordinary quota day to the next writable date of the
    // period after it.
    PeriodPlan planCarryOver(int firstDay, int lastDay) const;
    PeriodPlan planCarryOver(int firstDay, int lastDay, CarryOverRule rule) const;

    // Writes the plan in one transaction, date by date: a date without a quota day gets one
    // (the calendar's rules for new days), then its quotas, each only while it is still the
    // one the plan read (otherwise nothing is written and PlanOutdated is thrown). Any refusal
    // leaves everything as it was. The period is not read again: call reload().
    void write(const PeriodPlan& plan);

private:
    // The cell as a plan would leave it with `after`; in the plan when it changes.
    PlannedCell plannedCell(int row, int day, double after) const;
    void addChange(PeriodPlan& plan, int row, int day, double after) const;
    static void sortPlan(PeriodPlan& plan);
    std::vector<PeriodDay> readDays(const QDate& from, const QDate& to) const;
    void readRows();
    // The stored figures of the dates from..to for the period's rows, row by row.
    std::vector<PeriodCell> readCells(const QDate& from, const QDate& to) const;
    // Per selected row, its sales per weekday (0 = Sunday) over the weeks before the period.
    std::vector<std::array<double, 7>> weekdaySales(const std::vector<int>& rows, int weeks);
    // A new quota day on the date, under the calendar's rules: its key.
    double createDay(const QDate& date);

    db::Connection& connection_;
    ProgressReport* progress_ = nullptr;
    double company_ = 0;
    QDate from_;
    QDate to_;
    QString mode_;
    bool judgedByOwnDate_ = true;
    CarryOverRule rule_ = CarryOverRule::None;
    std::vector<PeriodDay> days_;
    std::vector<PeriodRow> rows_;
    std::vector<LineGroup> lines_;
    std::vector<PeriodCell> cells_;
    std::map<std::pair<double, double>, int> rowByKey_;
};

} // namespace quota
