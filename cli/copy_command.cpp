/*
 * Runs the copy command. It opens a session for the company, loads the target ordinary day and
 * requires it to be writable, then looks for the requested source date among the engine's copy
 * sources. Next it asks the engine for a plan, which is printed before anything is written. With
 * --visualizar it stops after the summary; otherwise it writes the plan, prints the summary either
 * way and turns a refused write into Failure with kRefused.
 */
#include "copy_command.h"

#include "database_session.h"
#include "ordinary_day.h"

#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <new>

namespace cli {

namespace {

void print(const QString& text) {
    // Flushed after each piece, so the preview lines are out on stdout before any later error.
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString number(double value) {
    // C locale with no decimals, so 1234.6 prints as "1235", with no group separator and a point
    // never needed.
    return QLocale::c().toString(value, 'f', 0);
}

// One line per quota: code, region or sector, quota now, quota after, sold and reserved,
// and the warning of a quota below them.
QString planLines(const quota::QuotaPlan& plan) {
    QString lines;
    for (const quota::PlannedQuota& quota : plan.quotas)
        lines += QStringList{quota.productCode,
                             quota.partName,
                             number(quota.now),
                             number(quota.after),
                             number(quota.sold + quota.reserved),
                             quota.belowSold() ? QStringLiteral("abaixo do vendido") : QString()}
                     .join(u'\t') +
                 u'\n';
    return lines;
}

QString summaryOf(const quota::QuotaPlan& plan, const QString& end) {
    // A quota listed with an unchanged value counts in the first figure only, not as one to
    // change.
    const auto changed =
        std::count_if(plan.quotas.begin(), plan.quotas.end(),
                      [](const quota::PlannedQuota& quota) { return quota.after != quota.now; });
    const auto below = std::count_if(plan.quotas.begin(), plan.quotas.end(),
                                     [](const quota::PlannedQuota& quota) { return quota.belowSold(); });
    return QStringLiteral("%1 cota(s) listada(s), %2 a alterar, %3 abaixo do vendido: %4\n")
        .arg(plan.quotas.size())
        .arg(changed)
        .arg(below)
        .arg(end);
}

} // namespace

ExitStatus runCopy(const CommandLine& line) {
    DatabaseSession session(line.conninfo, line.company);
    OrdinaryDay day(session.connection(), line.company, line.date);
    requireWritableDay(day, session);
    quota::QuotaDay& engine = day.quota();
    const std::vector<quota::SourceDay> sources = engine.copySources();
    const auto source = std::find_if(sources.begin(), sources.end(), [&](const quota::SourceDay& other) {
        return other.date == line.sourceDate;
    });
    // A source date with no quota day for the company is a refusal by the data, not a command-line
    // error.
    if (source == sources.end())
        throw Failure(kRefused, QStringLiteral("não há dia de cota %1 da empresa %2 de onde copiar")
                                    .arg(line.sourceDate.toString(Qt::ISODate))
                                    .arg(line.company)
                                    .toStdString());
    const quota::QuotaPlan plan = engine.planCopy({source->id, line.line, static_cast<double>(line.percent)});
    print(planLines(plan));
    if (line.previewOnly) {
        print(summaryOf(plan, QStringLiteral("nada gravado (--visualizar)")));
        return kDone;
    }
    try {
        engine.writePlan(plan);
    } catch (const std::bad_alloc&) {
        // Out of memory is passed on unchanged instead of becoming a refusal. Every other error
        // prints the summary with "nada gravado" and becomes kRefused with the session's error
        // text.
        throw;
    } catch (const std::exception& error) {
        print(summaryOf(plan, QStringLiteral("nada gravado")));
        throw Failure(kRefused, "a gravação foi recusada: " + session.errorText(error).toStdString());
    }
    print(summaryOf(plan, QStringLiteral("gravado")));
    return kDone;
}

} // namespace cli
