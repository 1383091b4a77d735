/*
 * Assembles the quota chart statements as lists of lines. The by-line statement wraps the product
 * grid's own statement and groups it; the region and sector statements come from one template,
 * breakdownByPart, filled with the table, key and visibility statement of each. quotasByDate joins
 * partSums twice, once per breakdown, and a CASE on the company's mode picks which sums count. The
 * ":NAME" markers in the text are the ones quota_chart_data binds.
 */
#include "engine/quota_chart_statements.h"

#include "engine/quota_statements.h"

namespace quota {

// Grouping also by SEQUENCIAL_LINHA keeps two lines of the same description apart, and ordering by
// it as well makes the order of such lines fixed.
QStringList dayQuotasByLine() {
    // Summed over the grid's own statement, so the chart and the grid cannot disagree.
    return QStringList{"SELECT Q.LINHA_DESCRICAO CATEGORIA, SUM(Q.QUANTIDADE) COTA,",
                       "       SUM(Q.QUANTIDADE_VENDA) VENDIDO, SUM(Q.QUANTIDADE_DISPO) DISPONIVEL",
                       "  FROM ("}
           << productQuotas()
           << QStringList{"       ) Q", " GROUP BY Q.SEQUENCIAL_LINHA, Q.LINHA_DESCRICAO",
                          " ORDER BY Q.LINHA_DESCRICAO, Q.SEQUENCIAL_LINHA"};
}

namespace {

// `parts` (regions or sectors) listed when `visible` (a statement giving their KEY) names them,
// with the day's quota rows of `quotaTable` summed for each.
QStringList breakdownByPart(const QString& parts, const QString& key, const QString& quotaTable,
                            const QStringList& visible) {
    // The left join of a parenthesised join lists every visible part even when it has no quota
    // rows for the day, and COALESCE makes that part's figures 0 rather than null. The day's test
    // sits in the inner ON, not in WHERE, so that it filters quota rows without dropping parts.
    // The visible statement must give its keys as a column named KEY.
    return QStringList{
               "SELECT PT.NOME CATEGORIA, COALESCE(SUM(DR.QUANTIDADE_INICIAL), 0) COTA,",
               "       COALESCE(SUM(DR.VENDIDO), 0) VENDIDO,",
               "       COALESCE(SUM(DR.QUANTIDADE_INICIAL), 0) - COALESCE(SUM(DR.VENDIDO), 0) DISPONIVEL",
               "  FROM " + parts + " PT",
               "  LEFT JOIN (VORTA_VEN." + quotaTable + " DR",
               "             JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP",
               "               ON DP.ID_DISPONIBILIDADE_PRODUTO = DR.ID_DISPONIBILIDADE_PRODUTO",
               "              AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA)",
               "    ON DR." + key + " = PT." + key,
               " WHERE PT." + key + " IN (SELECT V.KEY FROM ("}
           << visible
           << QStringList{") V)", " GROUP BY PT." + key + ", PT.NOME", " ORDER BY PT.NOME, PT." + key};
}

// The sums of one product quota row's region or sector rows, joined when the company's mode
// is `mode`.
QStringList partSums(const QString& alias, const QString& quotaTable, const QString& mode) {
    // The lateral subquery sums the parts of one product quota row. The ON test joins it only when
    // the company's mode starts with `mode`; otherwise its COTA and VENDIDO are null, and
    // quotasByDate's CASE does not read them in that mode.
    return {"  LEFT JOIN LATERAL (SELECT SUM(DR.QUANTIDADE_INICIAL) COTA, SUM(DR.VENDIDO) VENDIDO",
            "                       FROM VORTA_VEN." + quotaTable + " DR",
            "                      WHERE DR.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO) " +
                alias,
            "    ON LEFT(P.COTA_ESTOQUE_SEGMENTAR, 1) = '" + mode + "'"};
}

} // namespace

QStringList dayQuotasByRegion() {
    return breakdownByPart(QStringLiteral("VORTA_FIN.REGIAO_VENDA"),
                           QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                           QStringLiteral("DISPONIBILIDADE_REGIAO"), visibleRegions());
}

QStringList dayQuotasBySector() {
    return breakdownByPart(QStringLiteral("VORTA_FIN.SETOR_VENDA"), QStringLiteral("SEQUENCIAL_SETOR_VENDA"),
                           QStringLiteral("DISPONIBILIDADE_SETOR"), visibleSectors());
}

QStringList quotasByDate() {
    // Every day of a date is summed, ordinary and campaign days alike. The left join keeps a date
    // whose day has no product rows, with 0 from COALESCE. In mode 'R', a product whose two
    // regions hold 30 and 20 adds 50 to that date's COTA, and its product row's own QUANTIDADE is
    // not counted.
    return QStringList{
               "SELECT DV.DATA CATEGORIA,",
               "       COALESCE(SUM(CASE LEFT(P.COTA_ESTOQUE_SEGMENTAR, 1) WHEN 'R' THEN R.COTA",
               "                    WHEN 'S' THEN S.COTA ELSE DP.QUANTIDADE END), 0) COTA,",
               "       COALESCE(SUM(CASE LEFT(P.COTA_ESTOQUE_SEGMENTAR, 1) WHEN 'R' THEN R.VENDIDO",
               "                    WHEN 'S' THEN S.VENDIDO ELSE DP.QUANTIDADE_VENDA END), 0) VENDIDO",
               "  FROM VORTA_VEN.DISPONIBILIDADE_VENDA DV",
               "  JOIN VORTA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = DV.CODIGO_EMPRESA",
               "  LEFT JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP",
               "    ON DP.ID_DISPONIBILIDADE_VENDA = DV.ID_DISPONIBILIDADE_VENDA"}
           << partSums(QStringLiteral("R"), QStringLiteral("DISPONIBILIDADE_REGIAO"), QStringLiteral("R"))
           << partSums(QStringLiteral("S"), QStringLiteral("DISPONIBILIDADE_SETOR"), QStringLiteral("S"))
           << QStringList{" WHERE DV.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                          "   AND DV.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL", " GROUP BY DV.DATA",
                          " ORDER BY DV.DATA"};
}

} // namespace quota
