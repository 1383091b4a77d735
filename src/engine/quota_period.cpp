/*
 * Loads a span of quota dates for a company into a grid of rows by dates, plans changes to it and
 * writes a plan back in one transaction. load checks the range and calls reload. reload reads the
 * company's parameters (mode P, R or S, how sales are judged, the carry-over rule), then the
 * dates, rows and cells in that order, because readCells places each cell by the row index that
 * readRows builds. The plan methods only read: each builds PlannedCell entries through addChange,
 * and sortPlan orders them by date, then row. write turns such a plan into one quota set per date
 * under one operation, creating missing dates, and throws when the server reports conflicts.
 */
#include "engine/quota_period.h"

#include "data/common_routines.h"
#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "engine/quota_day_progress.h"
#include "engine/quota_operations.h"
#include "engine/quota_period_statements.h"
#include "engine/quota_set_write.h"
#include "engine/quota_statements.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <set>

namespace quota {

namespace {

// A date's weekday as the server counts it: 0 = Sunday.
int weekday(const QDate& date) {
    // QDate counts Monday as 1 through Sunday as 7, so the remainder maps Sunday to 0 and leaves
    // every other day as is; for example, Saturday stays 6.
    return date.dayOfWeek() % 7;
}

// Any code other than S or E, an empty one included, means no carry-over.
CarryOverRule ruleOf(const QString& code) {
    if (code == u"S")
        return CarryOverRule::Unsold;
    if (code == u"E")
        return CarryOverRule::Overrun;
    return CarryOverRule::None;
}

// Binds only the period parameters the statement names, compared without case, so one helper
// serves statements that use any subset of them.
void bindPeriod(db::Query& statement, double company, const QDate& from, const QDate& to) {
    const QStringList names = statement.paramNames();
    const auto named = [&names](const QString& name) { return names.contains(name, Qt::CaseInsensitive); };
    if (named(QStringLiteral("CODIGO_EMPRESA")))
        statement.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(company);
    if (named(QStringLiteral("DATA_INICIAL")))
        statement.param(QStringLiteral("DATA_INICIAL")).setDate(from);
    if (named(QStringLiteral("DATA_FINAL")))
        statement.param(QStringLiteral("DATA_FINAL")).setDate(to);
}

// Looks up a column's position once, so the loops can read rows by index.
int fieldIndex(db::Query& statement, const char* name) {
    return statement.fieldByName(QLatin1String(name)).index();
}

// A quota the user asks for is never below 0.
void requireNotNegative(double quantity) {
    if (quantity < 0)
        throw std::invalid_argument(
            QCoreApplication::translate("quota::QuotaPeriod", "A cota não pode ser negativa.").toStdString());
}

} // namespace

// The message states the allowed span that load enforces.
PeriodRangeError::PeriodRangeError()
    : std::runtime_error(
          QCoreApplication::translate("quota::QuotaPeriod", "O período deve ter de 1 a 31 datas.")
              .toStdString()) {}

bool PeriodPlan::changesAnything() const {
    return std::any_of(cells.begin(), cells.end(), [](const PlannedCell& cell) { return cell.changes(); });
}

// Counts the cells that changesAnything looks for. For plans built by this class, every cell
// counts, because addChange keeps only cells that change.
int PeriodPlan::changedCount() const {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const PlannedCell& cell) { return cell.changes(); }));
}

int PeriodPlan::belowSoldCount() const {
    return static_cast<int>(
        std::count_if(cells.begin(), cells.end(), [](const PlannedCell& cell) { return cell.belowSold(); }));
}

QuotaPeriod::QuotaPeriod(db::Connection& connection) : connection_(connection) {}

QuotaPeriod::~QuotaPeriod() = default;

// daysTo counts one less than the number of dates, so the test allows at most kMaxPeriodDays
// dates, both ends included. The fields are set only after the check, so a rejected range leaves
// the previous period loaded.
void QuotaPeriod::load(double company, const QDate& from, const QDate& to) {
    if (!from.isValid() || !to.isValid() || to < from || from.daysTo(to) >= kMaxPeriodDays)
        throw PeriodRangeError();
    company_ = company;
    from_ = from;
    to_ = to;
    reload();
}

// With no parameter row, the company is taken as product mode, judged by each date's own day, with
// no carry-over rule. The parameter query sits in its own scope, so it is destroyed before the
// other reads. Progress is reported at 15, 33 and 66 after the dates, the rows and the cells.
void QuotaPeriod::reload() {
    Progress progress(progress_, Stage::Loading);
    {
        db::Query parameters(connection_);
        parameters.setSql(periodParameters());
        bindPeriod(parameters, company_, from_, to_);
        parameters.open();
        mode_ = parameters.isEmpty()
                    ? QStringLiteral("P")
                    : parameters.fieldByName(QStringLiteral("COTA_ESTOQUE_SEGMENTAR")).asString();
        judgedByOwnDate_ = parameters.isEmpty() ||
                           parameters.fieldByName(QStringLiteral("TIPO_VALIDACAO_COTA")).asString() == u"D";
        rule_ = parameters.isEmpty()
                    ? CarryOverRule::None
                    : ruleOf(parameters.fieldByName(QStringLiteral("REGRA_TRANSPORTE_COTA")).asString());
    }
    days_ = readDays(from_, to_);
    progress.step(15);
    readRows();
    progress.step(33);
    cells_ = readCells(from_, to_);
    progress.step(66);
}

// Builds one PeriodDay per row the dates statement returns; a nonzero BLOQUEADA marks the date
// locked. It is used both for the loaded period and for a source week in planWeekCopy.
std::vector<PeriodDay> QuotaPeriod::readDays(const QDate& from, const QDate& to) const {
    db::Query dates(connection_);
    dates.setSql(periodDates());
    bindPeriod(dates, company_, from, to);
    dates.open();
    std::vector<PeriodDay> days;
    for (dates.first(); !dates.eof(); dates.next()) {
        PeriodDay day;
        day.date = dates.fieldByName(QStringLiteral("DATA")).asDateTime().date();
        day.id = dates.fieldByName(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).asFloat();
        day.campaign = dates.fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).asFloat();
        day.locked = dates.fieldByName(QStringLiteral("BLOQUEADA")).asFloat() != 0;
        days.push_back(day);
    }
    return days;
}

// Rows are kept in the statement's order and grouped into lines as they come: a new LineGroup
// starts whenever SEQUENCIAL_LINHA differs from the previous row's. A line whose rows are not
// adjacent therefore splits into several groups. rowByKey_ maps each (product, part) pair to its
// row index, and emplace keeps the first index when a pair repeats. Only a row with a nonzero part
// reads a part name.
void QuotaPeriod::readRows() {
    db::Query rows(connection_);
    rows.setSql(mode_ == u"R"   ? periodRegionRows()
                : mode_ == u"S" ? periodSectorRows()
                                : periodProductRows());
    bindPeriod(rows, company_, from_, to_);
    rows.open();
    const int product = fieldIndex(rows, "SEQUENCIAL_PRODUTO"), code = fieldIndex(rows, "CODIGO_PRODUTO"),
              name = fieldIndex(rows, "DESCRICAO"), line = fieldIndex(rows, "SEQUENCIAL_LINHA"),
              lineName = fieldIndex(rows, "LINHA_DESCRICAO"), weight = fieldIndex(rows, "PESO_LIQUIDO"),
              part = fieldIndex(rows, "SEQUENCIAL_PARTE"), partName = fieldIndex(rows, "NOME_PARTE");
    rows.last();
    const int count = rows.recordCount();
    rows_.clear();
    rows_.reserve(static_cast<std::size_t>(count));
    lines_.clear();
    rowByKey_.clear();
    for (int index = 0; index < count; ++index) {
        PeriodRow row;
        row.product = rows.valueAt(index, product).toDouble();
        row.productCode = rows.valueAt(index, code).toString();
        row.productName = rows.valueAt(index, name).toString();
        row.line = rows.valueAt(index, line).toDouble();
        row.part = rows.valueAt(index, part).toDouble();
        row.netWeight = rows.valueAt(index, weight).toDouble();
        if (lines_.empty() || lines_.back().line != row.line)
            lines_.push_back({row.line, rows.valueAt(index, lineName).toString(), index, 0});
        row.lineName = lines_.back().name;
        ++lines_.back().rowCount;
        if (row.part != 0)
            row.partName = rows.valueAt(index, partName).toString();
        rowByKey_.emplace(std::make_pair(row.product, row.part), index);
        rows_.push_back(std::move(row));
    }
}

// Cells form one flat vector, row by row, with dayCount dates per row; for example, row 2, date 3
// of a 7-date span sits at 2*7+3 = 17. rows_ must already be read, because both the size and
// rowIndex depend on it. Cells with no stored row stay default-constructed.
std::vector<PeriodCell> QuotaPeriod::readCells(const QDate& from, const QDate& to) const {
    const std::size_t dayCount = static_cast<std::size_t>(from.daysTo(to) + 1);
    std::vector<PeriodCell> cells(rows_.size() * dayCount);
    db::Query stored(connection_);
    stored.setSql(mode_ == u"R"   ? periodRegionCells()
                  : mode_ == u"S" ? periodSectorCells()
                                  : periodProductCells());
    bindPeriod(stored, company_, from, to);
    stored.open();
    const int day = fieldIndex(stored, "DIA"), product = fieldIndex(stored, "SEQUENCIAL_PRODUTO"),
              part = fieldIndex(stored, "SEQUENCIAL_PARTE"), quota = fieldIndex(stored, "QUANTIDADE"),
              sold = fieldIndex(stored, "VENDIDO"), reserved = fieldIndex(stored, "RESERVADO"),
              written = fieldIndex(stored, "GRAVADA");
    stored.last();
    for (int index = 0; index < stored.recordCount(); ++index) {
        const auto number = [&](int field) { return stored.valueAt(index, field).toDouble(); };
        const int row = rowIndex(number(product), number(part));
        // DIA is the date's offset from the first date, so 0 means the first date itself.
        const auto position = static_cast<std::size_t>(number(day));
        if (row < 0 || position >= dayCount)
            continue; // a product no longer listed, or a part the login does not see
        PeriodCell& cell = cells[static_cast<std::size_t>(row) * dayCount + position];
        cell.quota = number(quota);
        cell.sold = number(sold);
        cell.reserved = number(reserved);
        cell.stored = number(written) != 0;
    }
    return cells;
}

// Sums one line's rows for one date: quotas, sold and reserved add up, and stored is true if any
// row's is. This relies on a line's rows running consecutively from firstRow, as readRows builds
// them.
PeriodCell QuotaPeriod::lineTotal(int group, int day) const {
    const LineGroup& line = lines_[static_cast<std::size_t>(group)];
    PeriodCell total;
    for (int row = line.firstRow; row < line.firstRow + line.rowCount; ++row) {
        const PeriodCell& one = cell(row, day);
        total.quota += one.quota;
        total.sold += one.sold;
        total.reserved += one.reserved;
        total.stored = total.stored || one.stored;
    }
    return total;
}

// Gives the same sums for one row across every loaded date.
PeriodCell QuotaPeriod::rowTotal(int row) const {
    PeriodCell total;
    for (int day = 0; day < static_cast<int>(days_.size()); ++day) {
        const PeriodCell& one = cell(row, day);
        total.quota += one.quota;
        total.sold += one.sold;
        total.reserved += one.reserved;
        total.stored = total.stored || one.stored;
    }
    return total;
}

// Returns the offset of a date in the period, or -1 outside it; for example, with the period
// starting on the 1st, the 5th gives 4.
int QuotaPeriod::dayIndex(const QDate& date) const {
    if (!date.isValid() || date < from_ || date > to_)
        return -1;
    return static_cast<int>(from_.daysTo(date));
}

// Returns -1 when the (product, part) pair is not in the loaded grid.
int QuotaPeriod::rowIndex(double product, double part) const {
    const auto found = rowByKey_.find({product, part});
    return found == rowByKey_.end() ? -1 : found->second;
}

// Copies the stored quota, sold and reserved into the planned cell, so the plan carries the values
// it was judged against.
PlannedCell QuotaPeriod::plannedCell(int row, int day, double after) const {
    const PeriodCell& stored = cell(row, day);
    PlannedCell planned;
    planned.row = row;
    planned.day = day;
    planned.now = stored.quota;
    planned.sold = stored.sold;
    planned.reserved = stored.reserved;
    // A product's quota typed as 0 while it has sales takes the sold quantity; a region's or
    // sector's is written as given.
    planned.after = byPart() ? after : zeroQuotaTakesSold(stored.quota, after, stored.sold);
    return planned;
}

// Drops any cell for which changes() is false, so a plan holds only real edits.
void QuotaPeriod::addChange(PeriodPlan& plan, int row, int day, double after) const {
    const PlannedCell planned = plannedCell(row, day, after);
    if (planned.changes())
        plan.cells.push_back(planned);
}

// Uses a stable sort by date, then row, the same order write uses to group each date's cells.
void QuotaPeriod::sortPlan(PeriodPlan& plan) {
    std::stable_sort(plan.cells.begin(), plan.cells.end(),
                     [](const PlannedCell& left, const PlannedCell& right) {
                         return std::make_pair(left.day, left.row) < std::make_pair(right.day, right.row);
                     });
}

// Plans a single cell as a one-row, one-date selection.
PeriodPlan QuotaPeriod::planQuota(int row, int day, double quantity) const {
    return planSameQuota({{row}, {day}}, quantity);
}

// Rejects a negative quantity before doing anything else. It then sets the quantity on every
// selected row of every selected writable date and skips unwritable dates without notice. Indices
// are taken as valid.
PeriodPlan QuotaPeriod::planSameQuota(const CellSelection& selection, double quantity) const {
    requireNotNegative(quantity);
    PeriodPlan plan;
    for (const int day : selection.days)
        if (days_[static_cast<std::size_t>(day)].writable())
            for (const int row : selection.rows)
                addChange(plan, row, day, quantity);
    sortPlan(plan);
    return plan;
}

// Sums each selected row's sales by weekday over the whole weeks before the period; for example,
// weeks 4 with the period starting on the 29th reads the 1st to the 28th. Each product is sent
// once in V_PRODUTOS. positions maps each (product, part) pair to every selection index holding
// it, so a row selected twice gets the same totals in both places. DIA_SEMANA is used directly as
// an index and must be 0 to 6.
std::vector<std::array<double, 7>> QuotaPeriod::weekdaySales(const std::vector<int>& rows, int weeks) {
    std::vector<std::array<double, 7>> sales(rows.size(), std::array<double, 7>{});
    std::set<double> products;
    std::map<std::pair<double, double>, std::vector<std::size_t>> positions;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const PeriodRow& row = rows_[static_cast<std::size_t>(rows[index])];
        products.insert(row.product);
        positions[{row.product, row.part}].push_back(index);
    }
    db::Query read(connection_);
    read.setSql(mode_ == u"R"   ? weekdayRegionSales()
                : mode_ == u"S" ? weekdaySectorSales()
                                : weekdayProductSales());
    bindPeriod(read, company_, from_.addDays(-7L * weeks), from_.addDays(-1));
    read.param(QStringLiteral("V_PRODUTOS")).setFloats({products.begin(), products.end()});
    read.open();
    for (read.first(); !read.eof(); read.next()) {
        const auto found = positions.find({read.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat(),
                                           read.fieldByName(QStringLiteral("SEQUENCIAL_PARTE")).asFloat()});
        if (found == positions.end())
            continue;
        const auto weekdayNumber =
            static_cast<std::size_t>(read.fieldByName(QStringLiteral("DIA_SEMANA")).asFloat());
        for (const std::size_t index : found->second)
            sales[index][weekdayNumber] += read.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    }
    return sales;
}

// Spreads the total, rounded to a whole number, over each row's selected writable dates in
// proportion to that row's past sales on the same weekday. Every row gets the full total, not a
// share of it. For example, a Monday with past sales 3 and a Tuesday with 1 hand splitByShares the
// shares {3, 1}. An empty plan comes back before any query when no date is writable or no row is
// selected.
PeriodPlan QuotaPeriod::planSpread(const CellSelection& selection, double total, int weeks) {
    requireNotNegative(total);
    PeriodPlan plan;
    std::vector<int> open;
    std::copy_if(selection.days.begin(), selection.days.end(), std::back_inserter(open),
                 [this](int day) { return days_[static_cast<std::size_t>(day)].writable(); });
    if (open.empty() || selection.rows.empty())
        return plan;
    const std::vector<std::array<double, 7>> sales = weekdaySales(selection.rows, weeks);
    for (std::size_t index = 0; index < selection.rows.size(); ++index) {
        std::vector<double> shares;
        for (const int day : open)
            shares.push_back(
                sales[index][static_cast<std::size_t>(weekday(days_[static_cast<std::size_t>(day)].date))]);
        // llround rounds half away from zero; for example, a total of 10.5 becomes 11.
        const std::vector<long long> parts = splitByShares(std::llround(total), shares);
        for (std::size_t position = 0; position < open.size(); ++position)
            addChange(plan, selection.rows[index], open[position], static_cast<double>(parts[position]));
    }
    sortPlan(plan);
    return plan;
}

// Copies each stored positive quota of the seven dates from sourceStart onto the date seven days
// later, scaled by percent; for example, with sourceStart on the 1st, the 3rd is copied onto the
// 10th. The target must lie in the loaded period and be writable. Source cells are read against
// the current rows, so they share row numbers with the grid.
PeriodPlan QuotaPeriod::planWeekCopy(const QDate& sourceStart, double percent) {
    PeriodPlan plan;
    const QDate sourceEnd = sourceStart.addDays(6);
    const std::vector<PeriodDay> sourceDays = readDays(sourceStart, sourceEnd);
    const std::vector<PeriodCell> source = readCells(sourceStart, sourceEnd);
    for (std::size_t offset = 0; offset < sourceDays.size(); ++offset) {
        const PeriodDay& from = sourceDays[offset];
        const int day = dayIndex(from.date.addDays(7));
        // Only an ordinary day's quotas are copied, onto a date that takes them.
        if (!from.exists() || from.campaignDay() || day < 0 ||
            !days_[static_cast<std::size_t>(day)].writable())
            continue;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            const PeriodCell& copied = source[row * sourceDays.size() + offset];
            if (copied.stored && copied.quota > 0)
                addChange(plan, static_cast<int>(row), day, scaledQuota(copied.quota, percent));
        }
    }
    sortPlan(plan);
    return plan;
}

// Uses the company's own rule, as loaded by reload.
PeriodPlan QuotaPeriod::planCarryOver(int firstDay, int lastDay) const {
    return planCarryOver(firstDay, lastDay, rule_);
}

// Only dates from firstDay to lastDay give their own balance, and a balance moves to the writable
// dates after it. Under Unsold, a positive balance (quota minus sold and reserved) moves forward,
// and a writable giver loses it; quota 10 with 6 sold becomes 6, and the next writable date gains
// 4. Under Overrun, a negative balance is taken off later writable dates, down to what they have
// sold or reserved. An overrun of 3 onto quota 10 with 8 sold takes 2, leaving 1 to go on.
PeriodPlan QuotaPeriod::planCarryOver(int firstDay, int lastDay, CarryOverRule rule) const {
    PeriodPlan plan;
    plan.kind = PlanKind::CarryOver;
    if (rule == CarryOverRule::None)
        return plan;
    const int dayCount = static_cast<int>(days_.size());
    firstDay = std::max(firstDay, 0);
    lastDay = std::min(lastDay, dayCount - 1);
    // The next writable date after each date, dayCount when there is none.
    std::vector<int> nextOpen(static_cast<std::size_t>(dayCount), dayCount);
    // Walks backward so each entry holds the nearest writable date strictly after it. For example,
    // with dates 0 and 2 writable among 4 dates, nextOpen is {2, 2, 4, 4}.
    for (int day = dayCount - 1, next = dayCount; day >= 0; --day) {
        nextOpen[static_cast<std::size_t>(day)] = next;
        if (days_[static_cast<std::size_t>(day)].writable())
            next = day;
    }
    std::vector<double> after(static_cast<std::size_t>(dayCount));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        // after starts as the stored quotas, so dates the rule leaves alone produce no change.
        for (int day = 0; day < dayCount; ++day)
            after[static_cast<std::size_t>(day)] = cell(row, day).quota;
        // What is on its way to the next writable date.
        double carried = 0;
        for (int day = 0; day < dayCount; ++day) {
            const PeriodDay& date = days_[static_cast<std::size_t>(day)];
            const PeriodCell& stored = cell(row, day);
            double& quota = after[static_cast<std::size_t>(day)];
            // Incoming carry lands only on a writable date and passes over the others.
            if (carried > 0 && date.writable()) {
                if (rule == CarryOverRule::Unsold) {
                    quota += carried;
                    carried = 0;
                } else {
                    // What is already sold or reserved stays; the rest of the overrun goes on.
                    const double taken = std::min(carried, std::max(0.0, quota - stored.soldAndReserved()));
                    quota -= taken;
                    carried -= taken;
                }
            }
            // A date outside the range, not yet created, a campaign day, or with no writable date
            // after it neither gives nor takes its own balance. It still receives carry in the
            // step above.
            if (day < firstDay || day > lastDay || !date.exists() || date.campaignDay() ||
                nextOpen[static_cast<std::size_t>(day)] >= dayCount)
                continue;
            const double balance = quota - stored.soldAndReserved();
            if (rule == CarryOverRule::Unsold && balance > 0) {
                carried += balance;
                // A date still open hands over what it passes on, so nothing counts twice.
                if (date.writable())
                    quota -= balance;
            } else if (rule == CarryOverRule::Overrun && balance < 0) {
                carried += -balance;
            }
        }
        for (int day = 0; day < dayCount; ++day)
            addChange(plan, row, day, after[static_cast<std::size_t>(day)]);
    }
    sortPlan(plan);
    return plan;
}

// Takes the next id from the sequence before inserting, so the id is known without reading it
// back. Called inside write's transaction.
double QuotaPeriod::createDay(const QDate& date) {
    const double id = ProximoSequencial(connection_, QStringLiteral("VORTA_VEN.SQ_DISPONIBILIDADE_VENDA"));
    db::Query insert(connection_);
    insert.setSql(insertDay());
    insert.param(QStringLiteral("Código")).setFloat(id);
    insert.param(QStringLiteral("Data")).setDate(date);
    insert.param(QStringLiteral("EMPRESA")).setFloat(company_);
    insert.execSql();
    return id;
}

// Keeps only the cells that change and refuses the whole plan, before opening the transaction, if
// any cell names an unwritable date. Sorting by date, then row, groups each date's cells into one
// QuotaSet, which carries the products, new quantities, parts or weights, and the quantities the
// plan was judged against. After every date is written, any conflict the server reports throws
// PlanOutdated before commit.
void QuotaPeriod::write(const PeriodPlan& plan) {
    std::vector<PlannedCell> cells;
    std::copy_if(plan.cells.begin(), plan.cells.end(), std::back_inserter(cells),
                 [](const PlannedCell& cell) { return cell.changes(); });
    if (cells.empty())
        return;
    for (const PlannedCell& planned : cells)
        if (!days_[static_cast<std::size_t>(planned.day)].writable())
            throw std::logic_error("a period plan names a date that takes no quotas");
    std::stable_sort(cells.begin(), cells.end(), [](const PlannedCell& left, const PlannedCell& right) {
        return std::make_pair(left.day, left.row) < std::make_pair(right.day, right.row);
    });
    Progress progress(progress_, Stage::UpdatingProducts);
    db::Transaction transaction(connection_);
    // The history names these writes as one operation: a period plan or a carry-over.
    markOperation(connection_,
                  plan.kind == PlanKind::CarryOver ? OperationKind::CarryOver : OperationKind::Plan);
    // The server's date is taken once and, with judgedByOwnDate_, decides each date's sales
    // reference.
    const QDate serverDate = DataServidor(connection_).date();
    db::Query statement(connection_);
    statement.setSql(byPart() ? writePartQuotas() : writeProductQuotas());
    if (byPart())
        statement.param(QStringLiteral("V_TIPO_PARTE")).setText(mode_);
    const int dayCount = static_cast<int>(days_.size());
    // Dates in order: in a company judged by its latest day a new date closes the earlier ones,
    // which are written before it is created.
    for (auto first = cells.begin(); first != cells.end();) {
        const auto end =
            std::find_if(first, cells.end(), [&](const PlannedCell& cell) { return cell.day != first->day; });
        const PeriodDay& date = days_[static_cast<std::size_t>(first->day)];
        // A date with no stored row yet is created here, inside the same transaction.
        const double id = date.exists() ? date.id : createDay(date.date);
        QuotaSet set;
        // read is optional; emplacing it makes the set carry the quantities each cell was planned
        // from.
        set.read.emplace();
        for (auto planned = first; planned != end; ++planned) {
            const PeriodRow& row = rows_[static_cast<std::size_t>(planned->row)];
            set.products.push_back(row.product);
            set.quantities.push_back(planned->after);
            if (byPart())
                set.parts.push_back(row.part);
            else
                set.weights.push_back(quotaWeight(planned->after, row.netWeight));
            set.read->push_back(planned->now);
        }
        writeQuotaSet(statement, {id, company_, salesReferenceDate(judgedByOwnDate_, date.date, serverDate)},
                      set);
        // Progress runs from 15 toward 100 by dates reached; for example, the group on date index
        // 4 of 10 gives 15 + 85*5/10 = 57 in integer arithmetic.
        progress.step(15 + 85 * (first->day + 1) / dayCount);
        first = end;
    }
    if (!takeQuotaConflicts(connection_, mode_).empty())
        throw PlanOutdated(); // the guard undoes every date written
    transaction.commit();
}

} // namespace quota
