/*
 * Supplies the SQL text of the quota day import, one line per list item, run against the
 * availability and product tables. The region and sector sold-units queries come from one template
 * that swaps only the breakdown table and its key column. Their bind name follows the key, giving
 * V_SEQUENCIAL_REGIAO_VENDA or V_SEQUENCIAL_SETOR_VENDA.
 */
#include "quota_import_statements.h"

namespace quota {

namespace {

// The sold units of a product's region or sector rows, while the product as a whole has sales.
QStringList soldOfProductPart(const QString& table, const QString& key) {
    // Sold weight is the part's sold units times the product's net weight, with a null weight
    // counting as 0. The D.QUANTIDADE_VENDA > 0 condition tests the product row, so a region or
    // sector with no sales of its own still returns a row while the product has sales.
    return {
        "SELECT R." + key + ", P.CODIGO_PRODUTO, R.VENDIDO QUANTIDADE_VENDA,",
        "       R.VENDIDO * COALESCE(P.PESO_LIQUIDO, 0) PESO_VENDA",
        "  FROM " + table + " R, VORTA_VEN.DISPONIBILIDADE_PRODUTO D, VORTA_VEN.PRODUTO P",
        " WHERE R.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO",
        "   AND D.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        "   AND D.QUANTIDADE_VENDA > 0",
        "   AND R." + key + " = :V_" + key,
        "   AND D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA",
        "   AND D.SEQUENCIAL_PRODUTO = (SELECT SEQUENCIAL_PRODUTO FROM VORTA_VEN.PRODUTO",
        "                                WHERE CODIGO_PRODUTO::numeric = :V_CODIGO_PRODUTO)",
    };
}

} // namespace

QStringList dayProductRows() {
    // Selects a constant 2 and two NULL columns for each product row of the day, so only the
    // number of rows carries information.
    return {" SELECT 2 TIPO, NULL, NULL    FROM VORTA_VEN.DISPONIBILIDADE_PRODUTO D",
            "  WHERE D.ID_DISPONIBILIDADE_VENDA =  :V_ID_DISPONIBILIDADE_VENDA "};
}

QStringList soldOfProduct() {
    // The code is bound and compared here without a cast, unlike the part and weight statements,
    // which compare CODIGO_PRODUTO::numeric with a numeric bind.
    return {
        "SELECT P.CODIGO_PRODUTO, D.QUANTIDADE_VENDA, D.PESO_VENDA",
        "  FROM VORTA_VEN.DISPONIBILIDADE_PRODUTO D, VORTA_VEN.PRODUTO P",
        " WHERE D.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO",
        "   AND D.QUANTIDADE_VENDA > 0",
        "   AND D.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA",
        "   AND D.SEQUENCIAL_PRODUTO = (SELECT SEQUENCIAL_PRODUTO FROM VORTA_VEN.PRODUTO",
        "                                WHERE CODIGO_PRODUTO = :V_CODIGO_PRODUTO)",
    };
}

QStringList soldOfProductRegion() {
    return soldOfProductPart(QStringLiteral("VORTA_VEN.DISPONIBILIDADE_REGIAO"),
                             QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
}

QStringList soldOfProductSector() {
    return soldOfProductPart(QStringLiteral("VORTA_VEN.DISPONIBILIDADE_SETOR"),
                             QStringLiteral("SEQUENCIAL_SETOR_VENDA"));
}

QStringList productWeightByCode() {
    // Multiplies the bound quantity by the net weight, with a null weight counting as 0. The
    // ::numeric cast lets a numeric bind match the text code, so a stored '0123' matches 123.
    return {"SELECT (COALESCE(PR.PESO_LIQUIDO, 0) * :QUANTIDADE) PESO_CALCULADO ",
            "  FROM VORTA_VEN.PRODUTO PR WHERE PR.CODIGO_PRODUTO::numeric = :CODIGO_PRODUTO "};
}

} // namespace quota
