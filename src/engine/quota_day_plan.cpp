// Planning a day: copies of another day and splits by sales shares, read as a plan the user
// sees, then written as planned.
#include "db/transaction.h"
#include "engine/quota_day.h"
#include "engine/quota_operations.h"
#include "engine/quota_plan_statements.h"

#include <map>

namespace quota {

std::vector<SourceDay> QuotaDay::copySources() {
    db::Query days(connection_);
    // Bound to the company and the open day. The days come in the statement's order, which
    // proposedSource takes to be latest first.
    days.setSql(copySourceDays());
    days.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(company());
    days.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
    days.open();
    std::vector<SourceDay> sources;
    for (days.first(); !days.eof(); days.next())
        sources.push_back({days.fieldByName(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).asFloat(),
                           days.fieldByName(QStringLiteral("DATA")).asDateTime().date()});
    return sources;
}

// For example, with days on the 10th, 8th and 5th and the open day on the 9th, the 8th is
// proposed. With the open day on the 4th, none is earlier and the 10th is proposed. An empty list
// gives none.
std::optional<SourceDay> QuotaDay::proposedSource(const std::vector<SourceDay>& days, const QDate& openDay) {
    // Latest first: the first day before the open one is the previous day.
    for (const SourceDay& day : days)
        if (day.date < openDay)
            return day;
    if (days.empty())
        return std::nullopt;
    return days.front();
}

std::vector<PlannedQuota> QuotaDay::readPlan(db::Query& statement) {
    // Only the parameters a statement names are bound, case-insensitively, so copy and split
    // statements with different parameters share this reader.
    const auto bindIfNamed = [&statement](const QString& name, auto bind) {
        if (statement.paramNames().contains(name, Qt::CaseInsensitive))
            bind(statement.param(name));
    };
    const QDateTime date = dayRecord_->fieldByName(QStringLiteral("Data")).asDateTime();
    bindIfNamed(QStringLiteral("ID_DISPONIBILIDADE_VENDA"),
                [&](db::Param& param) { param.setFloat(dayId()); });
    bindIfNamed(QStringLiteral("CODIGO_EMPRESA"), [&](db::Param& param) { param.setFloat(company()); });
    bindIfNamed(QStringLiteral("DATA_COTA"), [&](db::Param& param) { param.setDateTime(date); });
    // The final validity takes the same date as the quota day.
    bindIfNamed(QStringLiteral("VIGENCIA_FINAL"), [&](db::Param& param) { param.setDateTime(date); });
    bindIfNamed(QStringLiteral("ID_CAMPANHA_FIFO"), [&](db::Param& param) {
        param.setFloat(dayRecord_->fieldByName(QStringLiteral("ID_CAMPANHA_FIFO")).asFloat());
    });
    bindIfNamed(QStringLiteral("TIPO_COTACAO"), [&](db::Param& param) { param.setText(modoSegmentacao()); });
    statement.open();
    const auto index = [&statement](const char* field) {
        return statement.fieldByName(QLatin1String(field)).index();
    };
    const int product = index("SEQUENCIAL_PRODUTO"), code = index("CODIGO_PRODUTO"),
              name = index("DESCRICAO"), part = index("SEQUENCIAL_PARTE"), partName = index("NOME_PARTE"),
              weight = index("PESO_LIQUIDO"), now = index("QUANTIDADE_ATUAL"),
              source = index("QUANTIDADE_ORIGEM"), sold = index("VENDIDO"), reserved = index("RESERVADO"),
              periodSales = index("VENDAS_PERIODO");
    // Moving to the last row first fetches the whole result, so recordCount covers every row the
    // loop reads.
    statement.last();
    std::vector<PlannedQuota> quotas;
    quotas.reserve(static_cast<std::size_t>(statement.recordCount()));
    for (int row = 0; row < statement.recordCount(); ++row) {
        const auto number = [&](int field) { return statement.valueAt(row, field).toDouble(); };
        PlannedQuota quota;
        quota.product = number(product);
        quota.productCode = statement.valueAt(row, code).toString();
        quota.productName = statement.valueAt(row, name).toString();
        quota.part = number(part);
        quota.partName = statement.valueAt(row, partName).toString();
        quota.netWeight = number(weight);
        quota.now = number(now);
        // This starts as the source quantity: planCopy scales it, and planSplit replaces it.
        quota.after = number(source);
        quota.sold = number(sold);
        quota.reserved = number(reserved);
        quota.periodSales = number(periodSales);
        quotas.push_back(std::move(quota));
    }
    return quotas;
}

QuotaPlan QuotaDay::planCopy(const CopyOptions& options) {
    QuotaPlan plan;
    plan.byPart = breakdownMode();
    db::Query source(connection_);
    source.setSql(!plan.byPart   ? copyProductQuotas()
                  : regionMode() ? copyRegionQuotas()
                                 : copySectorQuotas());
    source.param(QStringLiteral("ID_ORIGEM")).setFloat(options.sourceDay);
    source.param(QStringLiteral("SEQUENCIAL_LINHA")).setInteger(options.line);
    plan.quotas = readPlan(source);
    for (PlannedQuota& quota : plan.quotas) {
        // The percentage is applied to every row; only product rows then go through the zero rule.
        quota.after = scaledQuota(quota.after, options.percent);
        // As when typed: a product quota brought down to 0 while the product has sales takes
        // the sold quantity.
        if (!plan.byPart)
            quota.after = zeroQuotaTakesSold(quota.now, quota.after, quota.sold);
    }
    return plan;
}

QuotaPlan QuotaDay::planSplit(const SplitOptions& options) {
    if (!breakdownMode())
        throw std::logic_error("a split needs a day split over regions or sectors");
    QuotaPlan plan;
    plan.kind = OperationKind::Split;
    plan.byPart = true;
    db::Query parts(connection_);
    parts.setSql(regionMode() ? splitRegionQuotas() : splitSectorQuotas());
    // 0 when no product was chosen; a total is then ignored at the split below.
    parts.param(QStringLiteral("SEQUENCIAL_PRODUTO")).setFloat(options.product.value_or(0));
    parts.param(QStringLiteral("SEQUENCIAL_LINHA")).setInteger(options.line);
    parts.param(QStringLiteral("DIAS")).setInteger(options.days);
    std::vector<PlannedQuota> rows = readPlan(parts);
    // The rows of a product come together: each product's total is split over its parts.
    for (auto first = rows.begin(); first != rows.end();) {
        auto end = std::find_if(first, rows.end(),
                                [&](const PlannedQuota& quota) { return quota.product != first->product; });
        double present = 0;
        std::vector<double> shares;
        for (auto row = first; row != end; ++row) {
            present += row->now;
            shares.push_back(row->periodSales);
        }
        // A given total applies only when one product was chosen. Otherwise, for example, parts
        // now at 30 and 20 split 50 between them according to their sales in the period.
        const double total = options.product && options.total ? *options.total : present;
        // A product with nothing to split and nothing stored is left out of the plan.
        if (total > 0 || present > 0) {
            // The total is rounded to whole units first, so 49.6 is split as 50; the split's index
            // matches the row's place in the group.
            const std::vector<long long> split =
                splitByShares(static_cast<long long>(std::llround(total)), shares);
            for (auto row = first; row != end; ++row) {
                row->after = static_cast<double>(split[static_cast<std::size_t>(row - first)]);
                plan.quotas.push_back(*row);
            }
        }
        first = end;
    }
    return plan;
}

void QuotaDay::writePlan(const QuotaPlan& plan) {
    // The day row is stored before the transaction opens, as the quotas need it.
    saveDayRecord();
    {
        db::Transaction transaction(connection_);
        markOperation(connection_, plan.kind);
        // The quotas the plan changes, each over the one the plan read.
        QuotaSet changed;
        changed.read.emplace();
        for (const PlannedQuota& quota : plan.quotas) {
            // Rows the plan leaves as they are stay out of the set, so they can't meet a conflict.
            if (quota.after == quota.now)
                continue;
            changed.products.push_back(quota.product);
            changed.quantities.push_back(quota.after);
            if (plan.byPart)
                changed.parts.push_back(quota.part);
            else
                changed.weights.push_back(quota.weightAfter());
            // Each quota is written over the value the plan read, so a quota another session
            // changed since is reported as a conflict.
            changed.read->push_back(quota.now);
        }
        writeSet(!plan.byPart   ? Q_AtualizaProduto
                 : regionMode() ? Q_AtualizaRegiao
                                : Q_AtualizaSetor,
                 changed);
        // Any conflict leaves the transaction uncommitted and ends in PlanOutdated, so none of the
        // plan is written.
        if (takeConflicts().empty()) {
            transaction.commit();
            return;
        }
    }
    throw PlanOutdated();
}

} // namespace quota
