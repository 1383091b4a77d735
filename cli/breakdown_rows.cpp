/*
 * Builds the text of one SQL statement as a list of lines. A single flag picks the region or
 * sector breakdown table, its key column and its name table. The day and the company are left as
 * the named placeholders :DIA and :EMPRESA for the caller to bind.
 */
#include "breakdown_rows.h"

namespace cli {

QStringList breakdownRows(bool regions) {
    const QString table = regions ? QStringLiteral("vorta_ven.disponibilidade_regiao")
                                  : QStringLiteral("vorta_ven.disponibilidade_setor");
    const QString key =
        regions ? QStringLiteral("sequencial_regiao_venda") : QStringLiteral("sequencial_setor_venda");
    const QString names =
        regions ? QStringLiteral("vorta_fin.regiao_venda") : QStringLiteral("vorta_fin.setor_venda");
    // The table and column names spliced in come only from the fixed literals chosen above. Each
    // weight is its quantity times the net weight, with a missing weight counted as 0. For
    // example, initial 10, sold 4 and weight 2.5 give quantidade_disponivel 6 and peso_disponivel
    // 15; without a weight, every peso column is 0.
    return {
        "select pr.codigo_produto::numeric codigo_produto, pr.descricao, dr." + key + " parte, n.nome,",
        "       dr.quantidade_inicial, dr.quantidade_inicial * coalesce(pr.peso_liquido, 0) peso_inicial,",
        "       dr.vendido, dr.vendido * coalesce(pr.peso_liquido, 0) peso_vendido,",
        "       dr.quantidade_inicial - dr.vendido quantidade_disponivel,",
        "       (dr.quantidade_inicial - dr.vendido) * coalesce(pr.peso_liquido, 0) peso_disponivel",
        "  from vorta_ven.disponibilidade_produto dp",
        "  join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto",
        "  join vorta_mat.material mt on mt.codigo_material = pr.codigo_material",
        "   and mt.situacao = 'D' and mt.tipo_material = 'P'",
        "  join " + table + " dr on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto",
        "  join " + names + " n on n." + key + " = dr." + key,
        " where dp.id_disponibilidade_venda = :DIA",
        "   and dr." + key + " in (select v." + key,
        "                             from pkg_cota_estoque_comercial.regioes_visiveis() v",
        "                            where v.codigo_empresa = :EMPRESA)",
        " order by pr.descricao, pr.sequencial_produto, n.nome",
    };
}

} // namespace cli
