/*
 * Builds the SQL of the quota screens, as a QString or as a list of lines: the calendar of days
 * and the calls that maintain it, company parameters, the product grid with its region and sector
 * breakdowns, the set-routine calls and the lists of orders and campaigns. The parameters are
 * named placeholders that the callers bind. Shared fragments (kProductsOfDay, kLineFilter,
 * kRegionUserTables and kRegionUserRule) make the grid, the breakdowns and the planning statements
 * filter products, lines and visible parts the same way. productQuotas chooses among its UNION
 * branches through TIPO_COTACAO and ID_CAMPANHA_FIFO, so one statement serves every mode.
 */
#include "engine/quota_statements.h"

#include <QCoreApplication>

namespace quota {

namespace {

// "CASE EXTRACT(DOW FROM D.DATA) WHEN 0 THEN 'Domingo' ... END" with the names translated.
// The names are this program's own texts; the session keeps standard_conforming_strings on,
// so doubling the quotes is the whole quoting they need.
QString weekdayNames() {
    // QT_TRANSLATE_NOOP only marks the names for extraction; they are translated at call time
    // below. The index follows PostgreSQL's DOW, where 0 is Sunday.
    static const char* const kNames[] = {QT_TRANSLATE_NOOP("quota::Weekdays", "Domingo"),
                                         QT_TRANSLATE_NOOP("quota::Weekdays", "Segunda-Feira"),
                                         QT_TRANSLATE_NOOP("quota::Weekdays", "Terça-Feira"),
                                         QT_TRANSLATE_NOOP("quota::Weekdays", "Quarta-Feira"),
                                         QT_TRANSLATE_NOOP("quota::Weekdays", "Quinta-Feira"),
                                         QT_TRANSLATE_NOOP("quota::Weekdays", "Sexta-Feira"),
                                         QT_TRANSLATE_NOOP("quota::Weekdays", "Sábado")};
    QString names = QStringLiteral("       CASE EXTRACT(DOW FROM D.DATA)");
    for (int day = 0; day < 7; ++day) {
        QString name = QCoreApplication::translate("quota::Weekdays", kNames[day]);
        name.replace(u'\'', QStringLiteral("''"));
        // For example, day 0 untranslated gives " WHEN 0 THEN 'Domingo'".
        names += QStringLiteral(" WHEN %1 THEN '%2'").arg(day).arg(name);
    }
    // Ends on a comma because calendarList places it in the middle of its select list.
    return names + QStringLiteral(" END \"Dia_Semana\",");
}

} // namespace

// EXISTE_CAMPANHA uses an empty OVER (), so every row carries the same count of campaign days in
// the whole result; it is nonzero if any listed day has a campaign. The campaign join also
// requires its validity to cover the day, so a campaign day outside that range shows a null
// Campanha.
QStringList calendarList() {
    return {
        "SELECT * FROM(",
        "SELECT D.ID_DISPONIBILIDADE_VENDA \"Código\",",
        "       D.DATA \"Data\",",
        weekdayNames(),
        "       D.CODIGO_EMPRESA \"Empresa\",",
        "       COUNT(CF.ID_CAMPANHA_FIFO) OVER () EXISTE_CAMPANHA,",
        "       D.ID_CAMPANHA_FIFO,",
        "       CF.DESCRICAO \"Campanha\"",
        "  FROM VORTA_VEN.DISPONIBILIDADE_VENDA D",
        "  LEFT JOIN VORTA_VEN.CAMPANHA_FIFO CF",
        "    ON CF.CODIGO_EMPRESA = D.CODIGO_EMPRESA",
        "   AND D.DATA BETWEEN CF.DATA_VIGENCIA_INICIAL AND CF.DATA_VIGENCIA_FINAL",
        "   AND CF.ID_CAMPANHA_FIFO = D.ID_CAMPANHA_FIFO",
        " WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND D.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL",
        " ORDER BY D.DATA ASC, D.ID_DISPONIBILIDADE_VENDA ASC",
        ") DIAS",
    };
}

// The parameters are named after calendarList's column aliases ("Código", "Data"), plus EMPRESA.
QString insertDay() {
    return QStringLiteral(
        "call pkg_cota_estoque_comercial.inclui_dia(:Código, cast(:Data as date), :EMPRESA)");
}

QString updateDayDate() {
    return QStringLiteral(
        "call pkg_cota_estoque_comercial.altera_data_dia(:OLD_Código, cast(:Data as date))");
}

QString deleteDay() {
    return QStringLiteral("call pkg_cota_estoque_comercial.exclui_dia(:OLD_Código)");
}

// to_char with mask '09' pads to two digits and keeps a leading position for the sign, so company
// 5 is labelled "( 05) " followed by its name. permissao_empresa(...) = 1 keeps only the companies
// the session may use.
QStringList companiesOfUser() {
    return {
        "select * from(",
        "select e.codigo_empresa,",
        "       '(' || to_char(e.codigo_empresa, '09') || ') ' || e.razao_social razao_social,",
        "       p.tipo_validacao_cota",
        "  from vorta_fis.empresa e",
        "  join vorta_ven.parametros p on p.codigo_empresa = e.codigo_empresa",
        " where vorta.permissao_empresa(e.codigo_empresa) = 1",
        ") empresas",
        "order by razao_social",
    };
}

// MAX over no rows still returns one null row, and the outer filter removes it. The result is
// therefore empty, rather than null, when the company has no other ordinary day or its validation
// type is 'D'.
QStringList latestOtherOrdinaryDay() {
    return {
        "SELECT TMP.* FROM (",
        "select max(dv.data) maior_data",
        "  from vorta_ven.disponibilidade_venda dv",
        "  join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa",
        " where dv.codigo_empresa = :codigo_empresa",
        "   and dv.id_campanha_fifo is NULL",
        "   and dv.id_disponibilidade_venda <> :id_disponibilidade_venda",
        "   and p.tipo_validacao_cota <> 'D'",
        ") TMP",
        "where tmp.maior_data is not null",
    };
}

// Always one row. DATA is null when the company has no ordinary day, and the open day itself is
// counted.
QStringList latestOrdinaryDay() {
    return {
        "SELECT MAX(DATA) DATA",
        "  FROM VORTA_VEN.DISPONIBILIDADE_VENDA",
        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA",
        "   AND ID_CAMPANHA_FIFO IS NULL",
    };
}

QStringList companyParameters() {
    return {
        "select p.cota_estoque_segmentar, p.tipo_validacao_cota",
        "  from vorta_ven.parametros p",
        " where p.codigo_empresa = :codigo_empresa",
    };
}

// Has no FROM, so it returns one row when the day is locked and none otherwise.
QStringList dayLockTest() {
    // The server judges by its own date and zone, as its row triggers do.
    return {"select 1 bloqueado where pkg_cota_estoque_comercial.dia_bloqueado(:id_disponibilidade_venda)"};
}

QStringList activeProductLines() {
    return {"select sequencial_linha, descricao from vorta_ven.linha where ativado = 1 order by descricao"};
}

namespace {

// The products, their material, line and the day's quota row: common to every branch.
const char* const kProductsOfDay = "  FROM VORTA_VEN.PRODUTO PR"
                                   "  JOIN VORTA_MAT.MATERIAL MT ON PR.CODIGO_MATERIAL = MT.CODIGO_MATERIAL"
                                   "   AND MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P'"
                                   "  JOIN VORTA_VEN.LINHA L ON PR.SEQUENCIAL_LINHA = L.SEQUENCIAL_LINHA"
                                   "  LEFT JOIN VORTA_VEN.DISPONIBILIDADE_PRODUTO DP"
                                   "    ON DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"
                                   "   AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA";

const char* const kLineFilter =
    "PR.SEQUENCIAL_LINHA = CASE WHEN :SEQUENCIAL_LINHA = 0 THEN PR.SEQUENCIAL_LINHA"
    " ELSE :SEQUENCIAL_LINHA END";

// The campaign reservations by product for companies that discount them, of the campaigns
// whose validity holds the quota day; `campaignCondition` picks which campaigns count.
QString reservations(const QString& campaignCondition) {
    // Sums the quantity and weight still available on campaign items per product. It counts only
    // when the company's FIFO_DESCONTAR_QTD_RESERVADA is 1 and the campaign's validity holds
    // :VIGENCIA_FINAL. The grouping includes the company, but the company is fixed by
    // :CODIGO_EMPRESA, so there is one row per product. HAVING drops sums of 0, so CFF is null for
    // those products and the callers COALESCE it.
    return QStringLiteral("  LEFT JOIN (SELECT CFI.SEQUENCIAL_PRODUTO,"
                          "                    SUM(COALESCE(CFI.QUANTIDADE_DISPONIVEL, 0)) QTD_RESERVADA,"
                          "                    SUM(COALESCE(CFI.QUANTIDADE_DISPONIVEL, 0) * "
                          "PR2.PESO_LIQUIDO) PESO_RESERVADO"
                          "               FROM VORTA_VEN.CAMPANHA_FIFO_ITEM CFI, VORTA_VEN.CAMPANHA_FIFO CF,"
                          "                    VORTA_VEN.PARAMETROS P, VORTA_VEN.PRODUTO PR2"
                          "              WHERE CFI.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO"
                          "                AND CFI.SEQUENCIAL_PRODUTO = PR2.SEQUENCIAL_PRODUTO"
                          "                AND CF.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
                          "                AND COALESCE(P.FIFO_DESCONTAR_QTD_RESERVADA, 0) = 1"
                          "                AND :VIGENCIA_FINAL BETWEEN CF.DATA_VIGENCIA_INICIAL AND "
                          "CF.DATA_VIGENCIA_FINAL"
                          "                AND CF.CODIGO_EMPRESA = :CODIGO_EMPRESA"
                          "                AND %1"
                          "                AND PR2.SEQUENCIAL_LINHA = CASE WHEN :SEQUENCIAL_LINHA = 0"
                          "                    THEN PR2.SEQUENCIAL_LINHA ELSE :SEQUENCIAL_LINHA END"
                          "              GROUP BY CFI.SEQUENCIAL_PRODUTO, CF.CODIGO_EMPRESA"
                          "             HAVING SUM(COALESCE(CFI.QUANTIDADE_DISPONIVEL, 0)) > 0) CFF"
                          "    ON PR.SEQUENCIAL_PRODUTO = CFF.SEQUENCIAL_PRODUTO")
        .arg(campaignCondition);
}

// Placed last in every branch so that the UNION ALL columns line up. The DP columns are null for a
// product with no quota row on the day.
const char* const kKeyColumns =
    "       DP.ID_DISPONIBILIDADE_VENDA, DP.ID_DISPONIBILIDADE_PRODUTO, PR.DESCRICAO,"
    " PR.SEQUENCIAL_LINHA, L.DESCRICAO LINHA_DESCRICAO, PR.SEQUENCIAL_PRODUTO";

// Sums over the region or sector rows of each product's quota row.
QStringList breakdownBranch(const QString& mode, const QString& table) {
    // Sums the part rows of each product's quota row. `mode` is fixed when the statement is built
    // and is compared with TIPO_COTACAO, so only the matching branch returns rows, and only when
    // no campaign is bound. Campaign columns are 0. For example, parts with quotas 10 and 5, of
    // which 3 and 0 are sold, give QUANTIDADE 15, QUANTIDADE_VENDA 3 and QUANTIDADE_DISPO 12. A
    // null weight counts as 0 through the COALESCE around each product.
    return {
        "SELECT PR.CODIGO_PRODUTO::numeric CODIGO_PRODUTO,",
        "       SUM(COALESCE(DR.QUANTIDADE_INICIAL, 0)) QUANTIDADE,",
        "       SUM(COALESCE(DR.QUANTIDADE_INICIAL * PR.PESO_LIQUIDO, 0)) PESO,",
        "       SUM(COALESCE(DR.VENDIDO, 0)) QUANTIDADE_VENDA,",
        "       SUM(COALESCE(DR.VENDIDO * PR.PESO_LIQUIDO, 0)) PESO_VENDA,",
        "       0 QUANTIDADE_CAMPANHA, 0 PESO_CAMPANHA,",
        "       SUM(COALESCE(DR.QUANTIDADE_INICIAL, 0) - COALESCE(DR.VENDIDO, 0)) QUANTIDADE_DISPO,",
        "       SUM(COALESCE(DR.QUANTIDADE_INICIAL * PR.PESO_LIQUIDO, 0)"
        " - COALESCE(DR.VENDIDO * PR.PESO_LIQUIDO, 0)) PESO_DISPO,",
        kKeyColumns,
        kProductsOfDay,
        "  LEFT JOIN VORTA_VEN." + table +
            " DR ON DR.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO",
        " WHERE COALESCE(:ID_CAMPANHA_FIFO, 0) = 0 AND CAST(:TIPO_COTACAO AS text) = '" + mode + "'",
        "   AND " + QString::fromLatin1(kLineFilter),
        " GROUP BY PR.CODIGO_PRODUTO, DP.ID_DISPONIBILIDADE_VENDA, DP.ID_DISPONIBILIDADE_PRODUTO, "
        "PR.DESCRICAO,",
        "          PR.SEQUENCIAL_LINHA, L.DESCRICAO, PR.SEQUENCIAL_PRODUTO",
    };
}

} // namespace

// Exposed so the planning statements filter lines exactly as the grid does. It refers to alias PR
// and binds SEQUENCIAL_LINHA.
QString productLineFilter() {
    return QString::fromLatin1(kLineFilter);
}

// Branches 1, 3 and 4 require no campaign to be bound (null or 0). Branch 2 joins the day and
// requires its campaign to equal the bound one, so binding a campaign id leaves only branch 2.
// Within the 'P' branches, QUANTIDADE_DISPO subtracts sold units, campaign units and reservations:
// quantity 100, sold 30, campaign 10 and reserved 5 give 55. Branch 2 uses an inner join to DV, so
// only products with a quota row on that campaign day appear, and its reservations leave out the
// day's own campaign.
QStringList productQuotas() {
    QStringList lines = {
        "SELECT TMP.* FROM (",
        // 1: ordinary day, quotas by product; every campaign's reservation counts.
        "SELECT PR.CODIGO_PRODUTO::numeric CODIGO_PRODUTO,",
        "       COALESCE(DP.QUANTIDADE, 0) QUANTIDADE, COALESCE(DP.PESO, 0) PESO,",
        "       COALESCE(DP.QUANTIDADE_VENDA, 0) QUANTIDADE_VENDA, COALESCE(DP.PESO_VENDA, 0) PESO_VENDA,",
        "       COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(CFF.QTD_RESERVADA, 0) QUANTIDADE_CAMPANHA,",
        "       COALESCE(DP.PESO_CAMPANHA, 0) + COALESCE(CFF.PESO_RESERVADO, 0) PESO_CAMPANHA,",
        "       COALESCE(DP.QUANTIDADE, 0) - COALESCE(DP.QUANTIDADE_VENDA, 0)"
        " - (COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(CFF.QTD_RESERVADA, 0)) QUANTIDADE_DISPO,",
        "       COALESCE(DP.PESO, 0) - COALESCE(DP.PESO_VENDA, 0)"
        " - (COALESCE(DP.PESO_CAMPANHA, 0) + COALESCE(CFF.PESO_RESERVADO, 0)) PESO_DISPO,",
        kKeyColumns,
        kProductsOfDay,
        reservations("COALESCE(:ID_CAMPANHA_FIFO, 0) = 0"),
        " WHERE COALESCE(:ID_CAMPANHA_FIFO, 0) = 0 AND CAST(:TIPO_COTACAO AS text) = 'P'",
        "   AND " + QString::fromLatin1(kLineFilter),
        "UNION ALL",
        // 2: campaign day, products with a quota row; the other campaigns' reservations count.
        "SELECT PR.CODIGO_PRODUTO::numeric CODIGO_PRODUTO,",
        "       COALESCE(DP.QUANTIDADE, 0) QUANTIDADE, COALESCE(DP.PESO, 0) PESO,",
        "       COALESCE(DP.QUANTIDADE_VENDA, 0) QUANTIDADE_VENDA, COALESCE(DP.PESO_VENDA, 0) PESO_VENDA,",
        "       COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(CFF.QTD_RESERVADA, 0) QUANTIDADE_CAMPANHA,",
        "       COALESCE(DP.PESO_CAMPANHA, 0) PESO_CAMPANHA,",
        "       COALESCE(DP.QUANTIDADE, 0) - COALESCE(DP.QUANTIDADE_VENDA, 0)"
        " - (COALESCE(DP.QUANTIDADE_CAMPANHA, 0) + COALESCE(CFF.QTD_RESERVADA, 0)) QUANTIDADE_DISPO,",
        "       COALESCE(DP.PESO, 0) - COALESCE(DP.PESO_VENDA, 0) - COALESCE(DP.PESO_CAMPANHA, 0) "
        "PESO_DISPO,",
        kKeyColumns,
        kProductsOfDay,
        "  JOIN VORTA_VEN.DISPONIBILIDADE_VENDA DV ON DV.ID_DISPONIBILIDADE_VENDA = "
        "DP.ID_DISPONIBILIDADE_VENDA",
        "   AND DV.ID_CAMPANHA_FIFO = COALESCE(:ID_CAMPANHA_FIFO, 0)",
        reservations("CFI.ID_CAMPANHA_FIFO <> :ID_CAMPANHA_FIFO"),
        " WHERE CAST(:TIPO_COTACAO AS text) = 'P'",
        "   AND " + QString::fromLatin1(kLineFilter),
        "UNION ALL",
    };
    // The whole union is wrapped as TMP so that one ORDER BY applies to all branches.
    lines << breakdownBranch("R", "DISPONIBILIDADE_REGIAO") << "UNION ALL"
          << breakdownBranch("S", "DISPONIBILIDADE_SETOR") << ") TMP"
          << "ORDER BY TMP.DESCRICAO";
    return lines;
}

namespace {

// The regions visible to the connected user: an employee sees the regions assigned to him,
// or every region when he may see every order.
const QString kRegionUserTables =
    QStringLiteral("VORTA_FIN.REGIAO_VENDA RV, VORTA_FIN.REGIAO_USUARIO RU, VORTA_RH.FUNCIONARIO F");
// Requires the session's login to be an employee with at least one REGIAO_USUARIO row. With
// VISUALIZAR_PEDIDOS = 0 the region must be one assigned to him; otherwise the CASE compares RV
// with itself and every region of the company passes. The callers use DISTINCT because each
// assignment row repeats the regions.
const QString kRegionUserRule =
    QStringLiteral("RU.USUARIO = F.USERNAME AND F.USERNAME = SESSION_USER"
                   " AND RV.SEQUENCIAL_REGIAO_VENDA = CASE WHEN F.VISUALIZAR_PEDIDOS = 0"
                   " THEN RU.SEQUENCIAL_REGIAO_VENDA ELSE RV.SEQUENCIAL_REGIAO_VENDA END");

// Lists every visible part and left-joins that part's row for one product-day
// (ID_DISPONIBILIDADE_PRODUTO). Parts without a row therefore show null quantities, not 0, while
// the weights treat a null PESO_LIQUIDO as 0.
QStringList breakdownQuotas(const QString& keyColumn, const QString& visible, const QString& table) {
    return {
        "SELECT R.*, DV.QUANTIDADE_INICIAL, DV.QUANTIDADE_REALOCADA, DV.VENDIDO,",
        "       DV.QUANTIDADE_INICIAL - DV.VENDIDO QUANTIDADE_DISPONIVEL,",
        "       DV.PESO_INICIAL - DV.PESO_VENDIDO PESO_DISPONIVEL,",
        "       DV.PESO_INICIAL, DV.PESO_REALOCADO, DV.PESO_VENDIDO",
        "  FROM (" + visible + ") R",
        "  LEFT JOIN (SELECT DR." + keyColumn +
            ", DR.QUANTIDADE_INICIAL, DR.QUANTIDADE_REALOCADA, DR.VENDIDO,",
        "                    DR.QUANTIDADE_INICIAL * COALESCE(PR.PESO_LIQUIDO, 0) PESO_INICIAL,",
        "                    DR.QUANTIDADE_REALOCADA * COALESCE(PR.PESO_LIQUIDO, 0) PESO_REALOCADO,",
        "                    DR.VENDIDO * COALESCE(PR.PESO_LIQUIDO, 0) PESO_VENDIDO",
        "               FROM VORTA_VEN.DISPONIBILIDADE_PRODUTO DP, VORTA_VEN." + table +
            " DR, VORTA_VEN.PRODUTO PR",
        "              WHERE PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO",
        "                AND DR.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO",
        "                AND DP.ID_DISPONIBILIDADE_PRODUTO = :ID_DISPONIBILIDADE_PRODUTO) DV",
        "    ON R." + keyColumn + " = DV." + keyColumn,
    };
}

} // namespace

// Keeps the real key column name, because breakdownQuotas joins on R.<key>.
QStringList regionQuotas() {
    return breakdownQuotas(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"),
                           "SELECT DISTINCT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME FROM " + kRegionUserTables +
                               " WHERE " + kRegionUserRule + " AND RV.CODIGO_EMPRESA = :CODIGO_EMPRESA",
                           QStringLiteral("DISPONIBILIDADE_REGIAO"));
}

QStringList sectorQuotas() {
    return breakdownQuotas(
        QStringLiteral("SEQUENCIAL_SETOR_VENDA"),
        "SELECT DISTINCT SV.SEQUENCIAL_SETOR_VENDA, SV.NOME FROM VORTA_FIN.SETOR_VENDA SV, " +
            kRegionUserTables + " WHERE SV.SEQUENCIAL_SETOR_VENDA = RV.SEQUENCIAL_SETOR_VENDA AND " +
            kRegionUserRule + " AND RV.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        QStringLiteral("DISPONIBILIDADE_SETOR"));
}

// Aliases the key as KEY so the planning statements can join VP.KEY for regions and sectors alike.
// The result is a single line that is embedded as a subquery.
QStringList visibleRegions() {
    return {"SELECT DISTINCT RV.SEQUENCIAL_REGIAO_VENDA KEY, RV.NOME FROM " + kRegionUserTables + " WHERE " +
            kRegionUserRule + " AND RV.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
}

QStringList visibleSectors() {
    return {"SELECT DISTINCT SV.SEQUENCIAL_SETOR_VENDA KEY, SV.NOME FROM VORTA_FIN.SETOR_VENDA SV, " +
            kRegionUserTables + " WHERE SV.SEQUENCIAL_SETOR_VENDA = RV.SEQUENCIAL_SETOR_VENDA AND " +
            kRegionUserRule + " AND RV.CODIGO_EMPRESA = :CODIGO_EMPRESA"};
}

// A null weight gives 0, and 2.5 × :QUANTIDADE 4 gives 10. The result is empty when the product
// does not exist.
QStringList productWeight() {
    return {"SELECT COALESCE(PR.PESO_LIQUIDO, 0) * :QUANTIDADE PESO_CALCULADO", "  FROM VORTA_VEN.PRODUTO PR",
            " WHERE PR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"};
}

// Uses the same aliases as calendarList, so a day read here lines up with the calendar's fields.
QStringList dayRecord() {
    return {
        "SELECT ID_DISPONIBILIDADE_VENDA \"Código\", DATA \"Data\", CODIGO_EMPRESA \"Empresa\", "
        "ID_CAMPANHA_FIFO",
        "  FROM VORTA_VEN.DISPONIBILIDADE_VENDA WHERE ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA"};
}

// Takes no company, date, quantity or weight, which is why writeQuotaSet binds those only when the
// statement names them.
QStringList clearProductQuotas() {
    return {"CALL pkg_cota_estoque_comercial.zera_produtos(:V_ID_DISPONIBILIDADE_VENDA, :V_PRODUTOS,",
            "     :V_QUANTIDADES_LIDAS)"};
}

// A null SEQUENCIAL_PARTE becomes 0 for product conflicts. Both part tables are left-joined on the
// same number, and TIPO_COTA chooses which name is shown; any value other than 'R' or 'S' gives a
// null NOME_PARTE.
QStringList takeConflicts() {
    return {"WITH C AS (SELECT SEQUENCIAL_PRODUTO, COALESCE(SEQUENCIAL_PARTE, 0) SEQUENCIAL_PARTE, "
            "QUANTIDADE_LIDA,",
            "                  QUANTIDADE_GRAVADA, USUARIO_GRAVACAO, QUANTIDADE_DIGITADA",
            "             FROM VORTA.RETIRA_CONFLITOS_COTA())",
            "SELECT C.*, PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO,",
            "       CASE CAST(:TIPO_COTA AS TEXT) WHEN 'R' THEN RV.NOME WHEN 'S' THEN SV.NOME END NOME_PARTE",
            "  FROM C",
            "  JOIN VORTA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO",
            "  LEFT JOIN VORTA_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = C.SEQUENCIAL_PARTE",
            "  LEFT JOIN VORTA_FIN.SETOR_VENDA SV ON SV.SEQUENCIAL_SETOR_VENDA = C.SEQUENCIAL_PARTE",
            " ORDER BY PR.CODIGO_PRODUTO, C.SEQUENCIAL_PARTE"};
}

QStringList writeProductQuotas() {
    return {
        "CALL pkg_cota_estoque_comercial.atualiza_produtos(:V_ID_DISPONIBILIDADE_VENDA, :V_CODIGO_EMPRESA,",
        "     :DATA_COTA, :V_PRODUTOS, :V_QUANTIDADES, :V_PESOS, :V_QUANTIDADES_LIDAS)"};
}

// V_TIPO_PARTE comes first and is not bound by writeQuotaSet, so the caller must bind it.
QStringList writePartQuotas() {
    return {
        "CALL pkg_cota_estoque_comercial.atualiza_partes(:V_TIPO_PARTE, :V_ID_DISPONIBILIDADE_VENDA,",
        "     :V_CODIGO_EMPRESA, :DATA_COTA, :V_PRODUTOS, :V_PARTES, :V_QUANTIDADES, :V_QUANTIDADES_LIDAS)"};
}

QStringList deleteUnlistedByRegion() {
    return {"CALL pkg_cota_estoque_comercial.exclui_regiao(:V_ID_DISPONIBILIDADE_VENDA)"};
}

QStringList deleteUnlistedBySector() {
    return {"CALL pkg_cota_estoque_comercial.exclui_setor(:V_ID_DISPONIBILIDADE_VENDA)"};
}

// DATA_COTA is bound as a timestamp and is cast to a date here.
QStringList fillSoldFromOrders() {
    return {"CALL pkg_disponibilidade_produto.set_vendido_pedidos_carteira(:V_CODIGO_EMPRESA,",
            "     :DATA_COTA::date, :V_ID_DISPONIBILIDADE_VENDA)"};
}

QStringList fillEmptyParts() {
    return {"CALL pkg_cota_estoque_comercial.atualiza_cota_vazia_partes(:V_TIPO_PARTE, :V_CODIGO_EMPRESA,",
            "     :DATA_COTA, :V_ID_DISPONIBILIDADE_VENDA)"};
}

namespace {

// Reads one product's row for one part on one day, so the result is empty when that part has no
// row. The key parameter is built from the column name, for example :V_SEQUENCIAL_REGIAO_VENDA.
// The weight columns stay null when PESO_LIQUIDO is null, but PESO_DISPONIVEL treats each term as
// 0.
QStringList breakdownRow(const QString& table, const QString& keyColumn) {
    return {
        "SELECT DR.QUANTIDADE_INICIAL, DR.VENDIDO,",
        "       (DR.QUANTIDADE_INICIAL * PR.PESO_LIQUIDO) PESO_INICIAL,",
        "       (DR.VENDIDO * PR.PESO_LIQUIDO) PESO_VENDIDO,",
        "       COALESCE(DR.QUANTIDADE_INICIAL, 0) - COALESCE(DR.VENDIDO, 0) QUANTIDADE_DISPONIVEL,",
        "       COALESCE((DR.QUANTIDADE_INICIAL * PR.PESO_LIQUIDO), 0)"
        " - COALESCE((DR.VENDIDO * PR.PESO_LIQUIDO), 0) PESO_DISPONIVEL",
        "  FROM VORTA_VEN." + table + " DR, VORTA_VEN.DISPONIBILIDADE_PRODUTO DP, VORTA_VEN.PRODUTO PR",
        " WHERE PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO",
        "   AND DP.ID_DISPONIBILIDADE_PRODUTO = DR.ID_DISPONIBILIDADE_PRODUTO",
        "   AND DP.SEQUENCIAL_PRODUTO = :V_SEQUENCIAL_PRODUTO",
        "   AND DR." + keyColumn + " = :V_" + keyColumn,
        "   AND DP.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA",
    };
}

// Uses inner joins grouped by the product's single quota row, so the result has at most one row
// and is empty when the product has no part rows that day.
QStringList breakdownTotals(const QString& table) {
    return {
        "SELECT SUM(COALESCE(DR.QUANTIDADE_INICIAL, 0)) QUANTIDADE,",
        "       SUM(COALESCE(DR.QUANTIDADE_INICIAL * PR.PESO_LIQUIDO, 0)) PESO,",
        "       SUM(COALESCE(DR.VENDIDO, 0)) QUANTIDADE_VENDA,",
        "       SUM(COALESCE(DR.VENDIDO * PR.PESO_LIQUIDO, 0)) PESO_VENDA,",
        "       SUM(COALESCE(DR.QUANTIDADE_INICIAL, 0) - COALESCE(DR.VENDIDO, 0)) QUANTIDADE_DISPO,",
        "       SUM(COALESCE(DR.QUANTIDADE_INICIAL * PR.PESO_LIQUIDO, 0)"
        " - COALESCE(DR.VENDIDO * PR.PESO_LIQUIDO, 0)) PESO_DISPO,",
        "       DP.ID_DISPONIBILIDADE_PRODUTO",
        "  FROM VORTA_VEN." + table + " DR, VORTA_VEN.DISPONIBILIDADE_PRODUTO DP, VORTA_VEN.PRODUTO PR",
        " WHERE PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO",
        "   AND DR.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO",
        "   AND DP.ID_DISPONIBILIDADE_VENDA = :ID_DISPONIBILIDADE_VENDA",
        "   AND DP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
        " GROUP BY DP.ID_DISPONIBILIDADE_PRODUTO",
    };
}

} // namespace

QStringList regionRow() {
    return breakdownRow(QStringLiteral("DISPONIBILIDADE_REGIAO"), QStringLiteral("SEQUENCIAL_REGIAO_VENDA"));
}

QStringList sectorRow() {
    return breakdownRow(QStringLiteral("DISPONIBILIDADE_SETOR"), QStringLiteral("SEQUENCIAL_SETOR_VENDA"));
}

QStringList regionTotals() {
    return breakdownTotals(QStringLiteral("DISPONIBILIDADE_REGIAO"));
}

QStringList sectorTotals() {
    return breakdownTotals(QStringLiteral("DISPONIBILIDADE_SETOR"));
}

// The totals use a window over the whole result, so every order line repeats the same totals.
QStringList soldOrders() {
    return {
        "SELECT L.NUMERO_PEDIDO, L.CLIENTE, L.DATA_PEDIDO, L.DATA_ENTREGA, L.QUANTIDADE, L.PESO, L.REGIAO, "
        "L.SETOR,",
        "       SUM(L.QUANTIDADE) OVER () TOTAL_QUANTIDADE, SUM(L.PESO) OVER () TOTAL_PESO",
        "  FROM PKG_DISPONIBILIDADE_PRODUTO.PEDIDOS_CARTEIRA(:CODIGO_EMPRESA, :DATA, :SEQUENCIAL_PRODUTO,",
        "       :SEQUENCIAL_REGIAO_VENDA, :SEQUENCIAL_SETOR_VENDA) L",
        " ORDER BY L.NUMERO_PEDIDO, L.ITEM",
    };
}

// NULLS FIRST places the rows with no campaign id before every campaign.
QStringList reservingCampaigns() {
    return {
        "SELECT C.ID_CAMPANHA_FIFO, C.DESCRICAO, C.DATA_VIGENCIA_INICIAL, C.DATA_VIGENCIA_FINAL, "
        "C.QUANTIDADE,",
        "       C.PESO, SUM(C.QUANTIDADE) OVER () TOTAL_QUANTIDADE, SUM(C.PESO) OVER () TOTAL_PESO",
        "  FROM PKG_DISPONIBILIDADE_PRODUTO.CAMPANHAS_RESERVA(:CODIGO_EMPRESA, :DATA, :SEQUENCIAL_PRODUTO,",
        "       :ID_CAMPANHA_FIFO) C",
        " ORDER BY C.ID_CAMPANHA_FIFO NULLS FIRST",
    };
}

} // namespace quota
