/*
 * Checks that demo.gera_catalogo builds a company with today's quota row for each of the requested
 * number of products, with sold figures matching its order book. It also checks that
 * permissao_empresa gives 0 for the superuser and 1 for demo_gerente.
 */
#include "test_database.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// Checks of one generated catalogue, each true or false.
const char* const kCatalogueChecks = R"sql(
    select (select cota_estoque_segmentar = 'P' from vorta_ven.parametros where codigo_empresa = $1)
           || '|' || (count(*) = $2::integer)
           || '|' || bool_and(m.situacao = 'D' and m.tipo_material = 'P' and l.ativado = 1 and pr.peso_liquido > 0)
           || '|' || bool_and(dp.quantidade > 0)
           || '|' || bool_and(dp.quantidade_venda = pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(
                                   dv.codigo_empresa, dv.data, dp.sequencial_produto, 0, 0))
           || '|' || bool_or(dp.quantidade_venda > 0)
      from vorta_ven.disponibilidade_venda dv
      join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_venda = dv.id_disponibilidade_venda
      join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto
      join vorta_mat.material m on m.codigo_material = pr.codigo_material
      join vorta_ven.linha l on l.sequencial_linha = pr.sequencial_linha
     where dv.codigo_empresa = $1
       and dv.data = current_date)sql";

TEST(CatalogueGenerator, BuildsACompanyWithAQuotaRowForEveryProductAndItsSales) {
    TestDatabase db;
    const PgConnection admin = db.connect();
    const std::string first = admin.scalar("select demo.gera_catalogo(60)");
    const std::string second = admin.scalar("select demo.gera_catalogo(1)");
    EXPECT_NE(first, second);
    // The six fields are: mode 'P', the row count, active finished products on a switched-on line
    // with net weight, positive quotas, sold figures matching the order book, and at least one
    // sale. An empty catalogue yields nulls and fails.
    EXPECT_EQ(admin.scalar(kCatalogueChecks, {first, "60"}), "true|true|true|true|true|true");
    EXPECT_EQ(admin.scalar(kCatalogueChecks, {second, "1"}), "true|true|true|true|true|true");
    EXPECT_EQ(admin.scalar("select vorta.permissao_empresa($1)", {first}), "0") << "not for the superuser";
    EXPECT_EQ(db.connect("demo_gerente").scalar("select vorta.permissao_empresa($1)", {first}), "1");
}

} // namespace
