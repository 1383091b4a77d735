/*
 * Tests kAtualizaCotaVaziaPartes, which gives a product sold on the orders' date but lacking a
 * region or sector row one such row, taken from a region or sector that sells it. It runs for
 * region mode R and sector mode S and for three logins that see different regions. Each case opens
 * a fresh session, runs the fill in a transaction, reads back through that session and rolls back,
 * so every case starts from the fixture's day and orders.
 */
#include "quota_rows.h"
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using sqltest::Rows;
using testsupport::PgConnection;
using testsupport::TestDatabase;

// Open orders of company 901 on the orders' date, beside the quota world's: 6 units of 90003
// in region 90002, and 9 units of 90005, an inactive product, in region 90001. So region
// 90001 holds 90001 x 10, 90002 x 4, 90005 x 9; region 90002 holds 90001 x 5, 90003 x 6;
// region 90003 holds 90001 x 7.
//
// Day 99001 has a row of 90002 without breakdown and a row of 90003 with a region row in
// 90003. demo_gerente sees every region, demo_vendedor only 90003 of company 901,
// demo_visitante none.
class EmptyQuotaFill : public ::testing::Test {
protected:
    // The inactive material 90005 backs product 90005, whose 9 units are added to order 9900001 as
    // item 3; no case expects a row for 90005. Order 9900008 adds 6 units of 90003 in region
    // 90002, yet 90003's existing region row stops the region fill for it, though not the sector
    // fill.
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        const char* const statements[] = {
            "insert into vorta_mat.material (codigo_material, descricao, situacao, tipo_material)"
            " values (90005, 'Material Inativo', 'I', 'P')",
            "insert into vorta_ven.produto"
            " (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material, "
            "peso_liquido)"
            " values (90005, '990005', 'Produto Inativo', 9001, 90005, 1)",
            "insert into vorta_ven.pedido (numero_pedido, codigo_empresa, data_entrega, "
            "sequencial_regiao_venda,"
            " situacao) values (9900008, 901, '2030-01-15', 90002, 'A')",
            "insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)"
            " values (9900008, 1, 90003, 6), (9900001, 3, 90005, 9)",
            "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda) values "
            "('demo_vendedor', 90003)",
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15')",
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,"
            "  quantidade_venda, peso_venda)"
            " values (99102, 99001, 90002, 12, 0, 0, 0), (99103, 99001, 90003, 9, 9, 0, 0)",
            "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
            "id_disponibilidade_produto,"
            " sequencial_regiao_venda, quantidade_inicial, quantidade_realocada, vendido)"
            " values (99203, 99103, 90003, 9, 0, 0)",
        };
        for (const char* statement : statements)
            admin.exec(statement);
    }

    TestDatabase db;
    PgConnection admin = db.connect();
};

// One login and mode with the full listing of day 99001 expected after the fill; each case is
// judged alone since its transaction is rolled back.
struct FillCase {
    const char* login;
    const char* kind; // R or S
    Rows products;
    Rows breakdown;
    const char* what;
};

// For demo_gerente in mode S, 90001 gets 15 sold in sector 9001: the 10 units of region 90001 plus
// the 5 of region 90002. demo_vendedor's only region, 90003, maps to sector 9002 with 7. The
// expected sold weight of 90001 is 2.5 per unit in every case: 10/25, 15/37.5, 7/17.5.
TEST_F(EmptyQuotaFill, ProductsSoldWithoutBreakdownGetARowOfTheFirstVisibleRegionOrSectorSellingThem) {
    const FillCase cases[] = {
        {"demo_gerente",
         "R",
         {"90001 0/0 sold 10/25", "90002 12/0 sold 0/0", "90003 9/9 sold 0/0"},
         {"90001 R 90001 0/0/10", "90002 R 90001 0/0/4", "90003 R 90003 9/0/0"},
         "a row inserted for an earlier region excludes the product from later regions"},
        {"demo_vendedor",
         "R",
         {"90001 0/0 sold 7/17.5", "90002 12/0 sold 0/0", "90003 9/9 sold 0/0"},
         {"90001 R 90003 0/0/7", "90003 R 90003 9/0/0"},
         "only the regions the login sees"},
        {"demo_visitante",
         "R",
         {"90002 12/0 sold 0/0", "90003 9/9 sold 0/0"},
         {"90003 R 90003 9/0/0"},
         "a login without employee row sees no region"},
        {"demo_gerente",
         "S",
         {"90001 0/0 sold 15/37.5", "90002 12/0 sold 0/0", "90003 9/9 sold 0/0"},
         {"90001 S 9001 0/0/15", "90002 S 9001 0/0/4", "90003 R 90003 9/0/0", "90003 S 9001 0/0/6"},
         "a row inserted for an earlier sector excludes the product from later sectors; region rows do not"},
        {"demo_vendedor",
         "S",
         {"90001 0/0 sold 7/17.5", "90002 12/0 sold 0/0", "90003 9/9 sold 0/0"},
         {"90001 S 9002 0/0/7", "90003 R 90003 9/0/0"},
         "only the sectors of the regions the login sees"},
        {"demo_visitante",
         "S",
         {"90002 12/0 sold 0/0", "90003 9/9 sold 0/0"},
         {"90003 R 90003 9/0/0"},
         "a login without employee row sees no sector"},
    };
    for (const FillCase& c : cases) {
        // A new session per case, since the login changes from case to case.
        const PgConnection session = sqltest::librarySession(db, c.login);
        session.exec("begin");
        // Arguments: mode, company, the orders' date as a timestamp and the day.
        session.exec(sqltest::kAtualizaCotaVaziaPartes, {c.kind, "901", "2030-01-15 00:00:00", "99001"});
        // Read through session because the fill is not committed.
        EXPECT_EQ(sqltest::productRows(session, "99001"), c.products) << c.login << ": " << c.what;
        EXPECT_EQ(sqltest::breakdownRows(session, "99001"), c.breakdown) << c.login << ": " << c.what;
        session.exec("rollback");
    }
}

} // namespace
