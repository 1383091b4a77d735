/*
 * Builds the SQL text of a quota period as lists of fragments. Shared pieces are held as
 * constants, and the region and sector forms are each made from one template with a table, key
 * column or join spliced in. Every cells statement starts from the common table D. D keeps only
 * the period's dates that have a quota day and numbers each by its offset from DATA_INICIAL, so
 * results key on DIA rather than on a date. In each form the row statements return the same
 * columns, and so do the cell statements, so one reader can take any form.
 */
#include "engine/quota_period_statements.h"

#include "engine/quota_statements.h"

namespace quota {

namespace {

// The period's quota days: those of the dates that have one.
const char* const kPeriodDays =
    "WITH D AS (SELECT DP.DATA - CAST(:DATA_INICIAL AS DATE) DIA, DP.DATA, DP.ID_DISPONIBILIDADE_VENDA,"
    "                  COALESCE(DP.ID_CAMPANHA_FIFO, 0) ID_CAMPANHA_FIFO"
    "             FROM pkg_cota_estoque_comercial.datas_periodo(:CODIGO_EMPRESA, CAST(:DATA_INICIAL AS DATE),"
    "                                                           CAST(:DATA_FINAL AS DATE)) DP"
    "            WHERE DP.ID_DISPONIBILIDADE_VENDA IS NOT NULL)";

// These are inner joins: a product counts only with a material of SITUACAO 'D' and TIPO_MATERIAL
// 'P', and with a product line.
const char* const kFinishedProducts =
    "  FROM VORTA_VEN.PRODUTO PR"
    "  JOIN VORTA_MAT.MATERIAL MT ON PR.CODIGO_MATERIAL = MT.CODIGO_MATERIAL"
    "   AND MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P'"
    "  JOIN VORTA_VEN.LINHA L ON PR.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA";

// Ends with a comma because each caller appends the two part columns next.
const char* const kRowColumns =
    "SELECT PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.SEQUENCIAL_LINHA,"
    "       L.DESCRICAO LINHA_DESCRICAO, COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO,";

// Every product is paired with every visible region or sector, so three products and four regions
// give twelve rows. SEQUENCIAL_LINHA follows the line description in the order so that two lines
// with the same description don't interleave their rows.
QStringList partRows(const QStringList& visible) {
    return {
        kRowColumns, "       VP.KEY SEQUENCIAL_PARTE, VP.NOME NOME_PARTE", kFinishedProducts,
        " CROSS JOIN (" + visible.join(u' ') + ") VP",
        " ORDER BY L.DESCRICAO, PR.SEQUENCIAL_LINHA, PR.DESCRICAO, PR.SEQUENCIAL_PRODUTO, VP.NOME, VP.KEY"};
}

// Only stored region or sector rows come back, hence RESERVADO 0 and GRAVADA 1. They are further
// limited to the parts in `visible`. `table` and `key` are spliced into the text as given.
QStringList partCells(const QString& table, const QString& key, const QStringList& visible) {
    return {kPeriodDays,
            "SELECT D.DIA, DP.SEQUENCIAL_PRODUTO, DR." + key + " SEQUENCIAL_PARTE,",
            "       COALESCE(DR.QUANTIDADE_INICIAL, 0) QUANTIDADE, COALESCE(DR.VENDIDO, 0) VENDIDO,",
            "       0 RESERVADO, 1 GRAVADA",
            "  FROM D",
            "  JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_VENDA = "
            "D.ID_DISPONIBILIDADE_VENDA",
            "  JOIN VORTA_VEN." + table +
                " DR ON DR.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO",
            " WHERE DR." + key + " IN (SELECT VP.KEY FROM (" + visible.join(u' ') + ") VP)"};
}

// `orderPart` is the expression that gives an order's part, and `orderJoin` is any join it needs.
// Quantities are summed per product, part and weekday, with EXTRACT(DOW) giving 0 for Sunday.
QStringList weekdaySales(const QString& orderPart, const QString& orderJoin) {
    return {"SELECT I.SEQUENCIAL_PRODUTO, " + orderPart + " SEQUENCIAL_PARTE,",
            "       EXTRACT(DOW FROM P.DATA_ENTREGA) DIA_SEMANA, SUM(I.QUANTIDADE) QUANTIDADE",
            "  FROM VORTA_VEN.PEDIDO P",
            "  JOIN VORTA_VEN.PEDIDO_ITEM I ON I.NUMERO_PEDIDO = P.NUMERO_PEDIDO",
            orderJoin,
            " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO <> 'C'",
            "   AND P.DATA_ENTREGA BETWEEN CAST(:DATA_INICIAL AS DATE) AND CAST(:DATA_FINAL AS DATE)",
            "   AND I.SEQUENCIAL_PRODUTO = ANY (CAST(:V_PRODUTOS AS NUMERIC[]))",
            " GROUP BY 1, 2, 3"};
}

} // namespace

QStringList periodParameters() {
    return {"SELECT P.COTA_ESTOQUE_SEGMENTAR, P.TIPO_VALIDACAO_COTA, P.REGRA_TRANSPORTE_COTA",
            "  FROM VORTA_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
}

QStringList periodDates() {
    return {"SELECT DATA, ID_DISPONIBILIDADE_VENDA, ID_CAMPANHA_FIFO, CAST(BLOQUEADA AS INTEGER) BLOQUEADA",
            "  FROM pkg_cota_estoque_comercial.datas_periodo(:CODIGO_EMPRESA, CAST(:DATA_INICIAL AS DATE),",
            "                                                CAST(:DATA_FINAL AS DATE))"};
}

// The constant 0 and the typed null fill the part columns, so this form has the same columns as
// the region and sector forms.
QStringList periodProductRows() {
    return {kRowColumns, "       0 SEQUENCIAL_PARTE, CAST(NULL AS TEXT) NOME_PARTE", kFinishedProducts,
            " ORDER BY L.DESCRICAO, PR.SEQUENCIAL_LINHA, PR.DESCRICAO, PR.SEQUENCIAL_PRODUTO"};
}

QStringList periodRegionRows() {
    return partRows(visibleRegions());
}

QStringList periodSectorRows() {
    return partRows(visibleSectors());
}

// The appended comma lets R continue the WITH opened by kPeriodDays. R is empty unless the
// company's FIFO_DESCONTAR_QTD_RESERVADA is 1, and on a campaign day it leaves out that day's own
// campaign. The branch after UNION ALL adds a cell with quota 0, sold 0 and GRAVADA 0 for a
// product that campaigns reserve on a date with no stored row for it. For example, 5 reserved
// there gives quota 0 and RESERVADO 5.
QStringList periodProductCells() {
    return {
        kPeriodDays + QStringLiteral(","),
        // What the campaigns valid on each date reserve of each product, when the company
        // discounts them; on a campaign day the other campaigns.
        "R AS (SELECT D.DIA, CFI.SEQUENCIAL_PRODUTO, SUM(COALESCE(CFI.QUANTIDADE_DISPONIVEL, 0)) RESERVADO",
        "        FROM D",
        "        JOIN VORTA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "         AND COALESCE(P.FIFO_DESCONTAR_QTD_RESERVADA, 0) = 1",
        "        JOIN VORTA_VEN.CAMPANHA_FIFO CF ON CF.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "         AND D.DATA BETWEEN CF.DATA_VIGENCIA_INICIAL AND CF.DATA_VIGENCIA_FINAL",
        "         AND CF.ID_CAMPANHA_FIFO <> D.ID_CAMPANHA_FIFO",
        "        JOIN VORTA_VEN.CAMPANHA_FIFO_ITEM CFI ON CFI.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO",
        "       GROUP BY D.DIA, CFI.SEQUENCIAL_PRODUTO",
        "      HAVING SUM(COALESCE(CFI.QUANTIDADE_DISPONIVEL, 0)) > 0)",
        "SELECT D.DIA, DP.SEQUENCIAL_PRODUTO, 0 SEQUENCIAL_PARTE, COALESCE(DP.QUANTIDADE, 0) QUANTIDADE,",
        "       COALESCE(DP.QUANTIDADE_VENDA, 0) VENDIDO,",
        "       COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(R.RESERVADO, 0) RESERVADO, 1 GRAVADA",
        "  FROM D",
        "  JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_VENDA = "
        "D.ID_DISPONIBILIDADE_VENDA",
        "  LEFT JOIN R ON R.DIA = D.DIA AND R.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO",
        "UNION ALL",
        "SELECT R.DIA, R.SEQUENCIAL_PRODUTO, 0, 0, 0, R.RESERVADO, 0",
        "  FROM R JOIN D ON D.DIA = R.DIA",
        " WHERE NOT EXISTS (SELECT 1 FROM VORTA_VEN.DISPONIBILIDADE_PRODUTO X",
        "                    WHERE X.ID_DISPONIBILIDADE_VENDA = D.ID_DISPONIBILIDADE_VENDA",
        "                      AND X.SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO)",
    };
}

QStringList periodRegionCells() {
    return partCells(QStringLiteral("DISPONIBILIDADE_REGIAO"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                     visibleRegions());
}

QStringList periodSectorCells() {
    return partCells(QStringLiteral("DISPONIBILIDADE_SETOR"), QStringLiteral("SEQUENCIAL_SETOR_VENDA"),
                     visibleSectors());
}

// Product sales take the constant 0 as their part, matching the part key of product rows.
QStringList weekdayProductSales() {
    return weekdaySales(QStringLiteral("0"), QString());
}

QStringList weekdayRegionSales() {
    return weekdaySales(QStringLiteral("P.SEQUENCIAL_REGIAO_VENDA"), QString());
}

// Sectors are reached through the order's region, whose REGIAO_VENDA row holds the sector.
QStringList weekdaySectorSales() {
    return weekdaySales(QStringLiteral("RV.SEQUENCIAL_SETOR_VENDA"),
                        QStringLiteral("  JOIN VORTA_FIN.REGIAO_VENDA RV"
                                       " ON RV.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA"));
}

} // namespace quota
