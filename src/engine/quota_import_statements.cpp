/*
 * Builds the SQL text, as lists of lines, for the quota spreadsheet import. It covers a check of
 * the day's product rows, a lookup of products by a comma-separated list of codes, and, for
 * regions and sectors, what was sold and which non-zero quotas a rebuild clears. Two private
 * builders take the table, key column and names table, so each region and sector variant differs
 * only in the names it passes. Every statement binds :V_ID_DISPONIBILIDADE_VENDA; the lookup also
 * binds :CODIGOS, and the cleared-quota statements bind :SEQUENCIAL_PRODUTO_MANTIDO.
 */
#include "engine/quota_import_statements.h"

namespace quota {

namespace {

// Joins the part table R to the day's product rows and their products, keeping only product rows
// with QUANTIDADE_VENDA above 0. The key column is renamed PARTE so one reader serves regions and
// sectors. PESO_VENDIDO treats a missing net weight as 0, so such a product adds no weight. The
// table and key are pasted into the text as identifiers, not bound as parameters.
QStringList soldByPart(const QString& table, const QString& key) {
    return {
        "SELECT D.SEQUENCIAL_PRODUTO, R." + key + " PARTE, R.VENDIDO,",
        "       R.VENDIDO * COALESCE(P.PESO_LIQUIDO, 0) PESO_VENDIDO",
        "  FROM " + table + " R, VORTA_VEN.DISPONIBILIDADE_PRODUTO D, VORTA_VEN.PRODUTO P",
        " WHERE R.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO",
        "   AND D.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        "   AND D.QUANTIDADE_VENDA > 0",
        "   AND D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA",
    };
}

// Lists part quotas with a non-zero QUANTIDADE_INICIAL on product rows that have sold nothing,
// with null counted as 0, and skips the kept product. The names table is a LEFT JOIN, so a part
// with no name row still appears, with NOME_PARTE null.
QStringList quotasCleared(const QString& table, const QString& key, const QString& names) {
    return {
        "SELECT DP.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO, R." + key + " PARTE,",
        "       N.NOME NOME_PARTE, R.QUANTIDADE_INICIAL QUANTIDADE",
        "  FROM VORTA_VEN.DISPONIBILIDADE_PRODUTO DP",
        "  JOIN VORTA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO",
        "  JOIN " + table + " R ON R.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO",
        "  LEFT JOIN " + names + " N ON N." + key + " = R." + key,
        " WHERE DP.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA",
        "   AND COALESCE(DP.QUANTIDADE_VENDA, 0) = 0",
        "   AND COALESCE(R.QUANTIDADE_INICIAL, 0) <> 0",
        "   AND DP.SEQUENCIAL_PRODUTO <> :SEQUENCIAL_PRODUTO_MANTIDO",
        " ORDER BY PR.DESCRICAO, DP.SEQUENCIAL_PRODUTO, N.NOME",
    };
}

} // namespace

QStringList dayProductRows() {
    // Only the number of rows matters here, since every selected value is a constant.
    return {" SELECT 2 TIPO, NULL, NULL    FROM VORTA_VEN.DISPONIBILIDADE_PRODUTO D",
            "  WHERE D.ID_DISPONIBILIDADE_VENDA =  :V_ID_DISPONIBILIDADE_VENDA "};
}

QStringList productsByCode(bool byText) {
    // One statement for the whole workbook; compared as numbers, codes that are not whole
    // numbers never match (and are never cast).
    const QString join = byText ? QStringLiteral("PR.CODIGO_PRODUTO = C.CODIGO")
                                : QStringLiteral("PR.CODIGO_NUMERO = C.CODIGO::numeric");
    // The inner select gives a product CODIGO_NUMERO only when its text code is 1 to 30 digits
    // with optional spaces around it. A numeric lookup can then match '00123' to a given 123. The
    // day's product row is a LEFT JOIN limited to rows that have sold, so an unsold product still
    // appears, with null QUANTIDADE_VENDA and PESO_VENDA. A product with no material row gets
    // ATIVO 0.
    return {
        "SELECT C.CODIGO, PR.SEQUENCIAL_PRODUTO, PR.DESCRICAO, COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO,",
        "       CASE WHEN MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P' THEN 1 ELSE 0 END ATIVO,",
        "       DP.QUANTIDADE_VENDA, DP.PESO_VENDA",
        "  FROM UNNEST(STRING_TO_ARRAY(:CODIGOS, ',')) C (CODIGO)",
        "  JOIN (SELECT P.*, CASE WHEN P.CODIGO_PRODUTO ~ '^ *[0-9]{1,30} *$'",
        "                         THEN TRIM(P.CODIGO_PRODUTO)::numeric END CODIGO_NUMERO",
        "          FROM VORTA_VEN.PRODUTO P) PR ON " + join,
        "  LEFT JOIN VORTA_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = PR.CODIGO_MATERIAL",
        "  LEFT JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO",
        "        AND DP.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA AND DP.QUANTIDADE_VENDA > 0",
    };
}

QStringList soldByRegion() {
    return soldByPart(QStringLiteral("VORTA_VEN.DISPONIBILIDADE_REGIAO"),
                      QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
}

// Region names come from the region table; a region missing there gives a null NOME_PARTE.
QStringList regionQuotasCleared() {
    return quotasCleared(QStringLiteral("VORTA_VEN.DISPONIBILIDADE_REGIAO"),
                         QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), QStringLiteral("VORTA_FIN.REGIAO_VENDA"));
}

QStringList sectorQuotasCleared() {
    return quotasCleared(QStringLiteral("VORTA_VEN.DISPONIBILIDADE_SETOR"),
                         QStringLiteral("SEQUENCIAL_SETOR_VENDA"), QStringLiteral("VORTA_FIN.SETOR_VENDA"));
}

QStringList soldBySector() {
    return soldByPart(QStringLiteral("VORTA_VEN.DISPONIBILIDADE_SETOR"),
                      QStringLiteral("SEQUENCIAL_SETOR_VENDA"));
}

} // namespace quota
