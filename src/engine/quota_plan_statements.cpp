/*
 * Builds the statements that preview a copy of quotas from another day or a split of quotas over
 * regions or sectors, each as a list of SQL fragments. The copy statements read a source day
 * (ID_ORIGEM) beside the open day's stored figures. The split statements cross each product with
 * every visible part and attach that part's order sales over a period. copyPartQuotas and
 * splitPartQuotas take the part table, the key column and the visible-part subquery, so the region
 * and sector variants differ only in those names and in how an order is mapped to its part.
 * kFinishedProducts and kProductColumns keep the product filter and the leading columns the same
 * in every statement.
 */
#include "engine/quota_plan_statements.h"

#include "engine/quota_statements.h"

namespace quota {

namespace {

// Needs alias PR in scope. It keeps only products whose material has SITUACAO 'D' and
// TIPO_MATERIAL 'P', and it brings in the line as L.
const char* const kFinishedProducts =
    "  JOIN VORTA_MAT.MATERIAL MT ON PR.CODIGO_MATERIAL = MT.CODIGO_MATERIAL"
    "   AND MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P'"
    "  JOIN VORTA_VEN.LINHA L ON PR.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA";

// Ends on a comma and names only the first six columns, so each caller must follow it at once with
// the quota columns, keeping the column order the callers read.
const char* const kProductColumns =
    "SELECT PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO::numeric CODIGO_PRODUTO, PR.DESCRICAO,"
    "       VP.KEY SEQUENCIAL_PARTE, VP.NOME NOME_PARTE, COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO,";

// The open day's quota row of the product and of its part.
QString openDayPart(const QString& table, const QString& key, const QString& productKey,
                    const QString& partKey) {
    // DP is left-joined, so a product with no quota row on the open day still yields a row with DR
    // null, which the callers COALESCE to 0. DR matches only the row whose part key equals
    // partKey, so each result row carries at most the open day's row for that same part.
    return "  LEFT JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_VENDA = "
           ":ID_DISPONIBILIDADE_VENDA"
           "   AND DP.SEQUENCIAL_PRODUTO = " +
           productKey + "  LEFT JOIN VORTA_VEN." + table +
           " DR ON DR.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO AND DR." + key + " = " +
           partKey;
}

// Driven by the source day's part rows SR with QUANTIDADE_INICIAL above 0, so only parts that had
// a positive quota there are listed. The inner join to VP drops parts the login may not see.
// RESERVADO and VENDAS_PERIODO are fixed at 0, and the line filter also needs SEQUENCIAL_LINHA
// bound.
QStringList copyPartQuotas(const QString& table, const QString& key, const QStringList& visible) {
    return {
        kProductColumns,
        "       COALESCE(DR.QUANTIDADE_INICIAL, 0) QUANTIDADE_ATUAL, SR.QUANTIDADE_INICIAL "
        "QUANTIDADE_ORIGEM,",
        "       COALESCE(DR.VENDIDO, 0) VENDIDO, 0 RESERVADO, 0 VENDAS_PERIODO",
        "  FROM VORTA_VEN.DISPONIBILIDADE_VENDA SD",
        "  JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO SP ON SP.ID_DISPONIBILIDADE_VENDA = "
        "SD.ID_DISPONIBILIDADE_VENDA",
        "  JOIN VORTA_VEN." + table + " SR ON SR.ID_DISPONIBILIDADE_PRODUTO = SP.ID_DISPONIBILIDADE_PRODUTO",
        "  JOIN (" + visible.join(u' ') + ") VP ON VP.KEY = SR." + key,
        "  JOIN VORTA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = SP.SEQUENCIAL_PRODUTO",
        kFinishedProducts,
        openDayPart(table, key, QStringLiteral("SP.SEQUENCIAL_PRODUTO"), "SR." + key),
        " WHERE SD.ID_DISPONIBILIDADE_VENDA = :ID_ORIGEM AND SD.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND SR.QUANTIDADE_INICIAL > 0",
        "   AND " + productLineFilter(),
        " ORDER BY PR.DESCRICAO, PR.SEQUENCIAL_PRODUTO, VP.NOME, VP.KEY",
    };
}

// The part of an order: its region, or its region's sector.
QStringList splitPartQuotas(const QString& table, const QString& key, const QStringList& visible,
                            const QString& orderPart, const QString& orderJoin) {
    // VENDAS sums the quantities of order items per product and part over delivery dates in the
    // range (DATA_COTA − DIAS, DATA_COTA]. For example, a quota date of the 10th with DIAS = 7
    // counts deliveries from the 4th through the 10th. The CROSS JOIN gives every product a row
    // for every visible part, with zeros where nothing is stored or sold. With SEQUENCIAL_PRODUTO
    // set to 0, the EXISTS drops products whose open-day row has no part row above 0, and products
    // without an open-day row at all.
    return {
        "WITH VP AS (" + visible.join(u' ') + "),",
        "VENDAS AS (SELECT I.SEQUENCIAL_PRODUTO, " + orderPart + " PARTE, SUM(I.QUANTIDADE) QUANTIDADE",
        "             FROM VORTA_VEN.PEDIDO P",
        "             JOIN VORTA_VEN.PEDIDO_ITEM I ON I.NUMERO_PEDIDO = P.NUMERO_PEDIDO",
        orderJoin,
        "            WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO <> 'C'",
        "              AND P.DATA_ENTREGA > CAST(:DATA_COTA AS DATE) - CAST(:DIAS AS INTEGER)",
        "              AND P.DATA_ENTREGA <= CAST(:DATA_COTA AS DATE)",
        "            GROUP BY 1, 2)",
        kProductColumns,
        "       COALESCE(DR.QUANTIDADE_INICIAL, 0) QUANTIDADE_ATUAL, 0 QUANTIDADE_ORIGEM,",
        "       COALESCE(DR.VENDIDO, 0) VENDIDO, 0 RESERVADO, COALESCE(V.QUANTIDADE, 0) VENDAS_PERIODO",
        "  FROM VORTA_VEN.PRODUTO PR",
        kFinishedProducts,
        " CROSS JOIN VP",
        openDayPart(table, key, QStringLiteral("PR.SEQUENCIAL_PRODUTO"), QStringLiteral("VP.KEY")),
        "  LEFT JOIN VENDAS V ON V.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO AND V.PARTE = VP.KEY",
        " WHERE CASE WHEN :SEQUENCIAL_PRODUTO <> 0 THEN PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
        "            ELSE " + productLineFilter() + " AND EXISTS (SELECT 1 FROM VORTA_VEN." + table + " X",
        "                 WHERE X.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO",
        "                   AND X.QUANTIDADE_INICIAL > 0) END",
        " ORDER BY PR.DESCRICAO, PR.SEQUENCIAL_PRODUTO, VP.NOME, VP.KEY",
    };
}

} // namespace

// Campaign days (non-null ID_CAMPANHA_FIFO) and the open day itself are never offered as sources.
QStringList copySourceDays() {
    return {"SELECT ID_DISPONIBILIDADE_VENDA, DATA FROM VORTA_VEN.DISPONIBILIDADE_VENDA",
            " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ID_CAMPANHA_FIFO IS NULL",
            "   AND ID_DISPONIBILIDADE_VENDA <> :ID_DISPONIBILIDADE_VENDA",
            " ORDER BY DATA DESC, ID_DISPONIBILIDADE_VENDA DESC"};
}

// Wraps productQuotas() as T, so every parameter of that statement must be bound as well. The
// source day's row S is then joined by product, so products with no row or a zero quantity on the
// source day drop out.
QStringList copyProductQuotas() {
    return QStringList{
               "SELECT T.SEQUENCIAL_PRODUTO, T.CODIGO_PRODUTO, T.DESCRICAO, 0 SEQUENCIAL_PARTE,",
               "       CAST(NULL AS TEXT) NOME_PARTE, COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO,",
               "       T.QUANTIDADE QUANTIDADE_ATUAL, S.QUANTIDADE QUANTIDADE_ORIGEM,",
               "       T.QUANTIDADE_VENDA VENDIDO, T.QUANTIDADE_CAMPANHA RESERVADO, 0 VENDAS_PERIODO",
               "  FROM (",
           } +
           productQuotas() +
           QStringList{
               ") T",
               "  JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO S ON S.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO",
               "  JOIN VORTA_VEN.DISPONIBILIDADE_VENDA SD ON SD.ID_DISPONIBILIDADE_VENDA = "
               "S.ID_DISPONIBILIDADE_VENDA",
               "   AND SD.CODIGO_EMPRESA = :CODIGO_EMPRESA",
               "  JOIN VORTA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO",
               " WHERE S.ID_DISPONIBILIDADE_VENDA = :ID_ORIGEM AND COALESCE(S.QUANTIDADE, 0) > 0",
               " ORDER BY T.DESCRICAO, T.SEQUENCIAL_PRODUTO",
           };
}

QStringList copyRegionQuotas() {
    return copyPartQuotas(QStringLiteral("DISPONIBILIDADE_REGIAO"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                          visibleRegions());
}

QStringList copySectorQuotas() {
    return copyPartQuotas(QStringLiteral("DISPONIBILIDADE_SETOR"), QStringLiteral("SEQUENCIAL_SETOR_VENDA"),
                          visibleSectors());
}

// An order's region is read straight from the order, so orderJoin is empty.
QStringList splitRegionQuotas() {
    return splitPartQuotas(QStringLiteral("DISPONIBILIDADE_REGIAO"),
                           QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), visibleRegions(),
                           QStringLiteral("P.SEQUENCIAL_REGIAO_VENDA"), QString());
}

// An order has no sector column, so its region is joined as RV2 and that region's sector is used
// as the order's part.
QStringList splitSectorQuotas() {
    return splitPartQuotas(QStringLiteral("DISPONIBILIDADE_SETOR"), QStringLiteral("SEQUENCIAL_SETOR_VENDA"),
                           visibleSectors(), QStringLiteral("RV2.SEQUENCIAL_SETOR_VENDA"),
                           QStringLiteral("             JOIN VORTA_FIN.REGIAO_VENDA RV2"
                                          " ON RV2.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA"));
}

} // namespace quota
