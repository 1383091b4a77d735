/*
 * Runs the planejar and transportar commands. Each one reads the quota period for the company and
 * dates on the command line, has the engine draw a plan from it, prints one tab-separated line per
 * planned cell and a summary, and writes the plan unless only previewing. previewAndWrite holds
 * that shared sequence; runPlan and runCarryOver only supply the lambda that builds the plan from
 * the loaded period. The progress bar is cleared before each print, so output never lands on the
 * bar's line.
 */
#include "period_command.h"

#include "database_session.h"
#include "engine/quota_period.h"
#include "terminal_progress.h"

#include <QLocale>
#include <cstdio>
#include <new>
#include <set>

namespace cli {

namespace {

// Flushed at once, so each block of output reaches standard output before the bar on standard
// error is redrawn.
void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Uses the C locale with no decimals, so 1234.6 prints as 1235 with no group separator, whatever
// the user's locale.
QString number(double value) {
    return QLocale::c().toString(value, 'f', 0);
}

// One line per quota the plan changes: date, code, region or sector, quota now, quota after,
// sold and reserved, and the warning of a quota below them.
QString planLines(const quota::QuotaPeriod& period, const quota::PeriodPlan& plan) {
    QString lines;
    for (const quota::PlannedCell& cell : plan.cells) {
        // cell.row and cell.day are indexes into period.rows() and period.days(), and they are
        // used without a range check.
        const quota::PeriodRow& row = period.rows()[static_cast<std::size_t>(cell.row)];
        lines += QStringList{period.days()[static_cast<std::size_t>(cell.day)].date.toString(Qt::ISODate),
                             row.productCode,
                             row.partName,
                             number(cell.now),
                             number(cell.after),
                             number(cell.sold + cell.reserved),
                             cell.belowSold() ? QStringLiteral("abaixo do vendido") : QString()}
                     .join(u'\t') +
                 u'\n';
    }
    return lines;
}

QString summaryOf(const quota::QuotaPeriod& period, const quota::PeriodPlan& plan, const QString& end) {
    // A std::set counts each date once, however many cells fall on it: cells on days 3, 3 and 5
    // give two dates. newDates holds only the dates that have no quota day yet.
    std::set<int> dates, newDates;
    for (const quota::PlannedCell& cell : plan.cells) {
        dates.insert(cell.day);
        if (!period.days()[static_cast<std::size_t>(cell.day)].exists())
            newDates.insert(cell.day);
    }
    return QStringLiteral(
               "%1 cota(s) a alterar em %2 data(s) (%3 sem dia de cota), %4 abaixo do vendido: %5\n")
        .arg(plan.changedCount())
        .arg(dates.size())
        .arg(newDates.size())
        .arg(plan.belowSoldCount())
        .arg(end);
}

// The period read with progress on the terminal, then the plan `make` draws from it printed
// and, unless only previewed, written.
template <typename MakePlan> ExitStatus previewAndWrite(const CommandLine& line, MakePlan make) {
    // The session and the period both live until the function returns, so the write below goes
    // through the same connection as the load.
    DatabaseSession session(line.conninfo, line.company);
    TerminalProgress progress;
    quota::QuotaPeriod period(session.connection());
    // The bar is attached only when standard error is a terminal; otherwise the period gets no
    // progress object.
    if (progress.enabled())
        period.setProgress(&progress);
    period.load(line.company, line.date, line.periodEnd);
    const quota::PeriodPlan plan = make(period);
    // Cleared before the first print, so the plan lines start at the beginning of a line rather
    // than after the bar.
    progress.clear();
    print(planLines(period, plan));
    // A plan that changes nothing ends here with kDone and no write, before --visualizar is even
    // looked at.
    if (!plan.changesAnything()) {
        print(summaryOf(period, plan, QStringLiteral("nada a gravar")));
        return kDone;
    }
    if (line.previewOnly) {
        print(summaryOf(period, plan, QStringLiteral("nada gravado (--visualizar)")));
        return kDone;
    }
    try {
        period.write(plan);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        progress.clear();
        print(summaryOf(period, plan, QStringLiteral("nada gravado")));
        // The summary above has already said nothing was written; session.errorText turns the
        // engine's exception into the text of the refusal.
        throw Failure(kRefused, "a gravação foi recusada: " + session.errorText(error).toStdString());
    }
    progress.clear();
    print(summaryOf(period, plan, QStringLiteral("gravado")));
    return kDone;
}

// Every date of the period, and the rows of the product asked for (one region or sector, or
// all of them).
quota::CellSelection selectionOf(const quota::QuotaPeriod& period, const CommandLine& line) {
    quota::CellSelection selection;
    // Every day index is selected; only the rows are filtered.
    for (int day = 0; day < static_cast<int>(period.days().size()); ++day)
        selection.days.push_back(day);
    for (int row = 0; row < static_cast<int>(period.rows().size()); ++row) {
        const quota::PeriodRow& candidate = period.rows()[static_cast<std::size_t>(row)];
        // A part of 0 on the command line takes every region or sector of the product.
        if (candidate.product == line.product && (line.part == 0 || candidate.part == line.part))
            selection.rows.push_back(row);
    }
    // If no row matches, the command is refused instead of producing an empty plan.
    if (selection.rows.empty())
        throw Failure(kRefused, QStringLiteral("o produto %1%2 não tem cota nesta empresa para este usuário")
                                    .arg(line.product)
                                    .arg(line.part ? QStringLiteral(" (parte %1)").arg(line.part) : QString())
                                    .toStdString());
    return selection;
}

} // namespace

ExitStatus runPlan(const CommandLine& line) {
    // line is captured by reference, which is fine because the lambda runs inside previewAndWrite
    // while line is still alive.
    return previewAndWrite(line, [&line](quota::QuotaPeriod& period) {
        switch (line.planKind) {
        case PeriodPlanKind::SameQuota:
            return period.planSameQuota(selectionOf(period, line), line.quantity);
        case PeriodPlanKind::Spread: {
            // In a period kept by part, a total needs one part to receive it. The check comes
            // after the load because byPart is read from the period.
            if (period.byPart() && line.part == 0)
                throw Failure(
                    kBadCommandLine,
                    "--total nos modos R e S pede --parte K, a região ou o setor que recebe o total");
            return period.planSpread(selectionOf(period, line), line.quantity, line.weeks);
        }
        case PeriodPlanKind::WeekCopy:
            // Breaks out to the week copy below; any planKind not listed in the cases also ends
            // there.
            break;
        }
        return period.planWeekCopy(line.weekSource, line.percent);
    });
}

ExitStatus runCarryOver(const CommandLine& line) {
    return previewAndWrite(line, [](quota::QuotaPeriod& period) {
        if (period.carryOverRule() == quota::CarryOverRule::None)
            print(QStringLiteral("a empresa não transporta cotas (regra de transporte: nenhuma)\n"));
        // The plan covers day index 0 through the last one: a period of 7 days passes 0 and 6.
        return period.planCarryOver(0, static_cast<int>(period.days().size()) - 1);
    });
}

} // namespace cli
