/*
 * Checks the demo data set of a new test database against the properties the screens are meant to
 * show. Each query folds its check into one scalar text that is compared with a fixed string. "t"
 * is PostgreSQL's text for boolean true, and "PRS" is a sorted concatenation of segmentation
 * modes.
 */
#include "test_database.h"

#include <gtest/gtest.h>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// The demo data is there for people to try the screens; these are the promises it keeps.
TEST(DemoData, OffersEveryModeAndConsistentQuotas) {
    TestDatabase db;
    const PgConnection admin = db.connect();
    // string_agg over the distinct modes, sorted, gives "PRS" only when P, R and S each appear at
    // least once and no other non-null mode does, since string_agg skips nulls.
    EXPECT_EQ(
        admin.scalar("select string_agg(distinct cota_estoque_segmentar, '' order by cota_estoque_segmentar)"
                     " from vorta_ven.parametros"),
        "PRS");
    // This needs at least one company validating by the day ('D'), one validating otherwise and
    // one discounting reserved quantities. A null tipo_validacao_cota makes its comparison null,
    // which bool_or ignores.
    EXPECT_EQ(admin.scalar("select bool_or(tipo_validacao_cota = 'D') and bool_or(tipo_validacao_cota <> 'D')"
                           "       and bool_or(fifo_descontar_qtd_reservada = 1)"
                           "  from vorta_ven.parametros"),
              "t");
    // Company 1 must exist, and at least one company must have no parameters row at all.
    EXPECT_EQ(admin.scalar("select exists (select 1 from vorta_fis.empresa where codigo_empresa = 1)"
                           "   and exists (select 1 from vorta_fis.empresa e where not exists"
                           "               (select 1 from vorta_ven.parametros p where p.codigo_empresa = "
                           "e.codigo_empresa))"),
              "t");

    // Sold quantities agree with the order book (the reference date is the day's own for
    // validation 'D', the load date otherwise), and some quotas fall below them.
    EXPECT_EQ(admin.scalar(R"sql(
        select bool_and(dp.quantidade_venda = pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
                            dv.codigo_empresa, r.data_cota, dp.sequencial_produto, 0, 0))
               and bool_or(dp.quantidade_venda > 0)
          from vorta_ven.disponibilidade_venda dv
          join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
          join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
         cross join lateral (select case when p.tipo_validacao_cota = 'D' then dv.data
                                         else current_date end data_cota) r)sql"),
              "t");
    // Each of the three levels (product, region and sector) must hold at least one quota below
    // what was sold.
    EXPECT_EQ(admin.scalar("select exists (select 1 from vorta_ven.disponibilidade_produto where quantidade "
                           "< quantidade_venda)"
                           "   and exists (select 1 from vorta_ven.disponibilidade_regiao where "
                           "quantidade_inicial < vendido)"
                           "   and exists (select 1 from vorta_ven.disponibilidade_setor where "
                           "quantidade_inicial < vendido)"),
              "t");

    // In modes 'R' and 'S' a product quota is the sum of its parts.
    EXPECT_EQ(admin.scalar(R"sql(
        select bool_and(dp.quantidade = coalesce((select sum(quantidade_inicial) from vorta_ven.disponibilidade_regiao r
                                                   where r.id_disponibilidade_produto = dp.id_disponibilidade_produto), 0)
                                      + coalesce((select sum(quantidade_inicial) from vorta_ven.disponibilidade_setor s
                                                   where s.id_disponibilidade_produto = dp.id_disponibilidade_produto), 0))
          from vorta_ven.disponibilidade_produto dp
          join vorta_ven.disponibilidade_venda dv on dv.id_disponibilidade_venda = dp.id_disponibilidade_venda
          join vorta_ven.parametros p on p.codigo_empresa = dv.codigo_empresa
         where p.cota_estoque_segmentar in ('R', 'S'))sql"),
              "t");

    // Quotas only for active finished products; the history written by the demo logins.
    EXPECT_EQ(admin.scalar("select bool_and(m.situacao = 'D' and m.tipo_material = 'P')"
                           "  from vorta_ven.disponibilidade_produto dp"
                           "  join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto"
                           "  join vorta_mat.material m on m.codigo_material = pr.codigo_material"),
              "t");
    // The parameter log and the audit log are read as one list. Every entry must come from one of
    // the two demo logins, and at least one from demo_vendedor. If both logs are empty, both
    // aggregates are null and the result is not "t", so this also requires some history to exist.
    EXPECT_EQ(admin.scalar("select bool_and(usuario in ('demo_gerente', 'demo_vendedor'))"
                           "       and bool_or(usuario = 'demo_vendedor')"
                           "  from (select usuario from vorta.parametro_log"
                           "        union all select usuario from quorvel$aud.log_auditoria) h"),
              "t");
}

} // namespace
