/*
 * Builds the quota change history's SQL (PostgreSQL syntax: STRPOS, BTRIM, ::NUMERIC) as text.
 * Small helpers return fragments such as joins, a field caption or cuts of an audit text, and
 * these are spliced into the lists of lines the public functions return. productHistory unions the
 * parameter log's quantity changes with the audit log's. regionSectorHistory unions one part per
 * breakdown table, each kept or emptied by :TIPO_COTA. The column lists of each union must keep
 * the same order and count, since UNION ALL matches columns by position.
 */
#include "engine/quota_history_statements.h"

namespace quota {

namespace {

// The first character of the old quantity: 12 past the start of "quantidade:" (its 11
// characters and the blank after them).
QString quantityStart(const QString& text) {
    // For "#quantidade: 10 » 20", STRPOS gives 2, so the start is 14, the '1' of "10".
    return QStringLiteral("(STRPOS(%1, 'quantidade:') + 12)").arg(text);
}

// An empty cut is no value.
QString trimmed(const QString& cut) {
    // BTRIM drops the blanks around the cut, and NULLIF turns a cut left with nothing into NULL; a
    // NULL cut stays NULL.
    return QStringLiteral("NULLIF(BTRIM(%1), '')").arg(cut);
}

// The quota rows of the day's active finished products with their product and line.
QString productsOfDay(const QString& quotaRow) {
    // These are inner joins, so a log row whose key matches no product quota row of the bound day,
    // or whose product fails the material filter, drops out of the history.
    return QStringLiteral("  JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP ON %1 = DP.ID_DISPONIBILIDADE_PRODUTO"
                          "   AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"
                          "  JOIN VORTA_VEN.PRODUTO PR ON DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"
                          "  JOIN VORTA_MAT.MATERIAL MT ON PR.CODIGO_MATERIAL = MT.CODIGO_MATERIAL"
                          "   AND MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P'"
                          "  JOIN VORTA_VEN.LINHA L ON PR.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA")
        .arg(quotaRow);
}

// The parameter log rows of a quota table's rows, joined to them by key.
QString parameterLogOf(const QString& table, const QString& key) {
    return QStringLiteral("  JOIN VORTA.PARAMETRO_LOG PG ON PG.NOME_TABELA = '%1'"
                          "   AND PG.CHAVE_TABELA::NUMERIC = %2")
        .arg(table, key);
}

// The name of a logged field as the history shows it.
QString fieldName(const QString& column) {
    return QStringLiteral("CASE %1 WHEN 'QUANTIDADE' THEN 'Quantidade'"
                          " WHEN 'QUANTIDADE_INICIAL' THEN 'Quantidade Inicial'"
                          " WHEN 'QUANTIDADE_REALOCADA' THEN 'Quantidade Realocada'"
                          " ELSE %1 END")
        .arg(column);
}

// One part of the region and sector history: the logged changes of a breakdown table.
QStringList breakdownPart(const QString& mode, const QString& caption, const QString& table,
                          const QString& alias, const QString& keyName, const QString& unitTable,
                          const QString& unitKey) {
    const QString row = alias + u'.';
    // The closing WHERE compares :TIPO_COTA with this part's mode, so with 'R' the sector part
    // returns no rows, and with 'S' the region part returns none.
    return {
        "SELECT L.DESCRICAO LINHA_DESCRICAO, PR.DESCRICAO PRODUTO, U.NOME DESCRICAO, PG.DATA_ALTERACAO,",
        "       " + fieldName(QStringLiteral("PG.NOME_CAMPO")) +
            " NOME_CAMPO, PG.USUARIO, PG.VALOR_ANTERIOR, PG.VALOR_ATUAL, '" + caption +
            "' CAPTION_FIELD, PG.ID_PARAMETRO_LOG ORDEM_ALTERACAO, COALESCE(PG.ID_OPERACAO, 0) ID_OPERACAO",
        "  FROM VORTA_VEN." + table + ' ' + alias,
        productsOfDay(row + "ID_DISPONIBILIDADE_PRODUTO"),
        "  JOIN " + unitTable + " U ON " + row + unitKey + " = U." + unitKey,
        parameterLogOf("VORTA_VEN." + table, row + keyName),
        " WHERE CAST(:TIPO_COTA AS TEXT) = '" + mode + "'",
    };
}

} // namespace

QString auditListsQuantity(const QString& text, const QString& operation) {
    // STRPOS returns 0 when the marker is absent, hence the > 0 test; the operation test leaves
    // out inserts.
    return QStringLiteral("(STRPOS(%1, '#quantidade:') > 0 AND %2 <> 'I')").arg(text, operation);
}

QString auditPreviousQuantity(const QString& text) {
    const QString start = quantityStart(text);
    // For "#quantidade: 10 » 20 #peso: 5 » 10", the ten characters from 14 are "10 » 20 #p". The
    // '»' is 4th, so 3 characters "10 " are cut and trimmed to "10". With no '»' in them, NULLIF
    // makes the length NULL and so the value.
    return trimmed(
        QStringLiteral("SUBSTR(%1, %2, NULLIF(STRPOS(SUBSTR(%1, %2, 10), '»'), 0) - 1)").arg(text, start));
}

QString auditCurrentQuantity(const QString& text) {
    // For the same text, window is "10 » 20 #peso: 5 » 10" and afterArrow " 20 #peso: 5 » 10".
    const QString window = QStringLiteral("SUBSTR(%1, %2, 100)").arg(text, quantityStart(text));
    const QString afterArrow = QStringLiteral("SUBSTR(%1, STRPOS(%1, '»') + 1)").arg(window);
    // Here afterArrow's first '#' is 5th, so " 20 " is cut and trimmed to "20". For "#quantidade:
    // 10 » 20" alone the window has no '#', so the cut starts after the text's first '»' and also
    // gives "20".
    return QStringLiteral("CASE WHEN STRPOS(%1, '#') > 0 THEN %2 ELSE %3 END")
        .arg(window,
             trimmed(QStringLiteral("SUBSTR(%1, 1, NULLIF(STRPOS(SUBSTR(%1, 1, 20), '#'), 0) - 1)")
                         .arg(afterArrow)),
             trimmed(QStringLiteral("SUBSTR(%1, STRPOS(%1, '»') + 1, 100)").arg(text)));
}

QStringList productHistory() {
    const QString product = QStringLiteral(
        "SELECT DP.ID_DISPONIBILIDADE_PRODUTO, PR.CODIGO_PRODUTO, PR.DESCRICAO, PR.SEQUENCIAL_LINHA,"
        "       L.DESCRICAO LINHA_DESCRICAO,");
    // The union is wrapped as a derived table, so the ORDER BY sorts the rows of both logs
    // together by their aliases.
    return {
        "SELECT * FROM (",
        product,
        "       PG.DATA_ALTERACAO, PG.ID_PARAMETRO_LOG ORDEM_ALTERACAO,",
        "       " + fieldName(QStringLiteral("PG.NOME_CAMPO")) + " NOME_CAMPO, PG.USUARIO,",
        "       PG.VALOR_ANTERIOR, PG.VALOR_ATUAL, COALESCE(PG.ID_OPERACAO, 0) ID_OPERACAO",
        "  FROM VORTA.PARAMETRO_LOG PG",
        productsOfDay(QStringLiteral("PG.CHAVE_TABELA::NUMERIC")),
        // The quantities' history: a weight follows its quantity and would read as one.
        " WHERE PG.NOME_TABELA = 'VORTA_VEN.DISPONIBILIDADE_PRODUTO' AND PG.NOME_CAMPO = 'QUANTIDADE'",
        "UNION ALL",
        product,
        "       LA.DATA DATA_ALTERACAO, LA.ID_LOG_AUDITORIA ORDEM_ALTERACAO, 'Quantidade' NOME_CAMPO, "
        "LA.USUARIO,",
        "       " + auditPreviousQuantity(QStringLiteral("LA.VALORES1")) + " VALOR_ANTERIOR,",
        "       " + auditCurrentQuantity(QStringLiteral("LA.VALORES1")) + " VALOR_ATUAL,",
        "       COALESCE(LA.ID_OPERACAO, 0) ID_OPERACAO",
        "  FROM QUORVEL$AUD.LOG_AUDITORIA LA",
        productsOfDay(QStringLiteral("LA.CHAVE")),
        " WHERE LA.DONO = 'VORTA_VEN' AND LA.TABELA = 'DISPONIBILIDADE_PRODUTO'",
        "   AND " + auditListsQuantity(QStringLiteral("LA.VALORES1"), QStringLiteral("LA.OPERACAO")),
        // A change the parameter log holds too is listed once, from there.
        "   AND NOT EXISTS (SELECT 1 FROM VORTA.PARAMETRO_LOG PL",
        "                    WHERE PL.NOME_TABELA = 'VORTA_VEN.DISPONIBILIDADE_PRODUTO'",
        "                      AND PL.CHAVE_TABELA::NUMERIC = LA.CHAVE AND PL.NOME_CAMPO = 'QUANTIDADE'",
        "                      AND PL.DATA_ALTERACAO = LA.DATA)",
        ") HISTORICO",
        "ORDER BY LINHA_DESCRICAO, DESCRICAO, DATA_ALTERACAO, ORDEM_ALTERACAO",
    };
}

QStringList regionSectorHistory() {
    QStringList lines =
        breakdownPart(QStringLiteral("R"), QStringLiteral("Região"), QStringLiteral("DISPONIBILIDADE_REGIAO"),
                      QStringLiteral("DR"), QStringLiteral("ID_DISPONIBILIDADE_REGIAO"),
                      QStringLiteral("VORTA_FIN.REGIAO_VENDA"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
    lines.append(QStringLiteral("UNION ALL"));
    lines.append(
        breakdownPart(QStringLiteral("S"), QStringLiteral("Setor"), QStringLiteral("DISPONIBILIDADE_SETOR"),
                      QStringLiteral("DS"), QStringLiteral("ID_DISPONIBILIDADE_SETOR"),
                      QStringLiteral("VORTA_FIN.SETOR_VENDA"), QStringLiteral("SEQUENCIAL_SETOR_VENDA")));
    // The first four positions are line, product, region or sector name and time of change; the
    // log ids break ties.
    lines.append(QStringLiteral("ORDER BY 1, 2, 3, 4, ORDEM_ALTERACAO"));
    return lines;
}

} // namespace quota
