/*
 * Turns a double-clicked figure of the quota day's grids into a drill-down subject and opens the
 * rows behind it. figureOfField picks the figure from a field name. productDrillDown or
 * breakdownDrillDown copies the day's current product, region or sector row into a subject.
 * openDrillDown binds that subject to a query, and drillDownTotal reads the totals back.
 */
#include "engine/quota_drill_down.h"

#include "engine/quota_day.h"
#include "engine/quota_statements.h"

#include <QStringList>

namespace quota {

// The match ignores case, so "peso_vendido" still gives Sold; a field in neither list, such as a
// product code, gives no figure.
std::optional<Figure> figureOfField(const QString& fieldName) {
    static const QStringList kSold = {QStringLiteral("QUANTIDADE_VENDA"), QStringLiteral("PESO_VENDA"),
                                      QStringLiteral("VENDIDO"), QStringLiteral("PESO_VENDIDO")};
    static const QStringList kCampaign = {QStringLiteral("QUANTIDADE_CAMPANHA"),
                                          QStringLiteral("PESO_CAMPANHA")};
    if (kSold.contains(fieldName, Qt::CaseInsensitive))
        return Figure::Sold;
    if (kCampaign.contains(fieldName, Qt::CaseInsensitive))
        return Figure::Campaign;
    return std::nullopt;
}

DrillDownSubject productDrillDown(const QuotaDay& day, Figure figure) {
    const db::Query& product = day.Q_Produto;
    DrillDownSubject subject;
    subject.figure = figure;
    subject.company = day.company();
    // The sold figures count the orders of the reference date; the campaigns, of the day's.
    subject.date = figure == Figure::Sold ? day.referenceDate().date() : day.date();
    subject.campaign = day.campaign();
    subject.product = product.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat();
    subject.productName = product.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString() +
                          QStringLiteral(" - ") + product.fieldByName(QStringLiteral("DESCRICAO")).asString();
    return subject;
}

DrillDownSubject breakdownDrillDown(const QuotaDay& day, bool regions) {
    // Starting from the product's sold subject fills in company, reference date and product. Only
    // the chosen key is then set; the other stays 0 and so covers all regions or sectors.
    DrillDownSubject subject = productDrillDown(day, Figure::Sold);
    const db::Query& part = regions ? day.Q_RegiaoVenda : day.Q_SetorVenda;
    const double key = part.fieldByName(regions ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA")
                                                : QStringLiteral("SEQUENCIAL_SETOR_VENDA"))
                           .asFloat();
    (regions ? subject.region : subject.sector) = key;
    subject.partName = part.fieldByName(QStringLiteral("NOME")).asString();
    return subject;
}

void openDrillDown(db::Query& rows, const DrillDownSubject& subject) {
    // The query is closed first so its statement and parameters can be replaced even when it still
    // shows an earlier subject.
    rows.close();
    const bool sold = subject.figure == Figure::Sold;
    rows.setSql(sold ? soldOrders() : reservingCampaigns());
    rows.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(subject.company);
    rows.param(QStringLiteral("DATA")).setDate(subject.date);
    rows.param(QStringLiteral("SEQUENCIAL_PRODUTO")).setFloat(subject.product);
    if (sold) {
        rows.param(QStringLiteral("SEQUENCIAL_REGIAO_VENDA")).setFloat(subject.region);
        rows.param(QStringLiteral("SEQUENCIAL_SETOR_VENDA")).setFloat(subject.sector);
    } else {
        rows.param(QStringLiteral("ID_CAMPANHA_FIFO")).setFloat(subject.campaign);
    }
    rows.open();
}

DrillDownTotal drillDownTotal(const db::Dataset& rows) {
    // Every row carries the list's totals.
    if (!rows.isActive() || rows.isEmpty())
        return {};
    // Row 0 is enough. For example, order items of 10, 5 and 5 units carry TOTAL_QUANTIDADE 20 on
    // every row, and 20 is returned.
    return {rows.valueAt(0, rows.fieldByName(QStringLiteral("TOTAL_QUANTIDADE")).index()).toDouble(),
            rows.valueAt(0, rows.fieldByName(QStringLiteral("TOTAL_PESO")).index()).toDouble()};
}

} // namespace quota
