/*
 * Tests pkg_disponibilidade_produto's count of units on open orders and the two procedures that
 * write those counts into the quota tables. SetUp builds the shared quota world and adds two quota
 * days of company 901 with product, region and sector rows. The readers return what was written as
 * trimmed text. The case tables compare each restriction by region or sector against fixed counts.
 * The repeated-call test checks that the counts stay consistent over many calls of one session.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

class SoldQuantities : public ::testing::Test {
protected:
    void SetUp() override {
        // The open orders these tests count come from buildQuotaWorld. The statements below add
        // only the quota rows that the counts are written into.
        sqltest::buildQuotaWorld(admin);
        // Quota day 99001 of company 901: product rows of 90001 (with region and sector
        // rows), 90002 (no net weight) and 90003 (no orders, a stale sold quantity); day
        // 99002 is the next date, with a row of 90001.
        const char* const statements[] = {
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15'), (99002, 901, '2030-01-16')",
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade_venda, "
            "peso_venda)"
            " values (99101, 99001, 90001, 0, 0), (99102, 99001, 90002, 0, 0), (99103, 99001, 90003, 99, 99),"
            " (99104, 99002, 90001, 0, 0)",
            "insert into vorta_ven.disponibilidade_regiao"
            " (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda)"
            " values (99201, 99101, 90001), (99202, 99101, 90002), (99203, 99101, 90003)",
            "insert into vorta_ven.disponibilidade_setor"
            " (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_setor_venda)"
            " values (99301, 99101, 9001), (99302, 99101, 9002)",
        };
        // Run in order, because each insert refers to the ids of the rows inserted before it.
        for (const char* statement : statements)
            admin.exec(statement);
    }

    // "units/weight" sold on a product row.
    std::string productSold(const char* id) const {
        // trim_scale drops trailing zeros, so a weight of 12.50 reads as 12.5 and a whole number
        // shows no decimals.
        return admin.scalar("select trim_scale(quantidade_venda) || '/' || trim_scale(peso_venda)"
                            " from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = $1",
                            {id});
    }

    std::vector<std::string> regionSold() const {
        // Ordered by region key, so the vector lists regions 90001, 90002 and 90003 in turn.
        return admin
            .exec("select trim_scale(vendido)::text from vorta_ven.disponibilidade_regiao"
                  " where id_disponibilidade_produto = 99101 order by sequencial_regiao_venda")
            .column0();
    }

    std::vector<std::string> sectorSold() const {
        // Ordered by sector key: 9001, then 9002.
        return admin
            .exec("select trim_scale(vendido)::text from vorta_ven.disponibilidade_setor"
                  " where id_disponibilidade_produto = 99101 order by sequencial_setor_venda")
            .column0();
    }

    // db is declared before admin, so it is built first; admin's initializer connects to it.
    TestDatabase db;
    PgConnection admin = db.connect();
};

// One call of estoque_disp_pedidos_carteira with its expected unit count. Here "0" as region or
// sector means no restriction.
struct CommittedCase {
    const char* company;
    const char* date;
    const char* product;
    const char* region;
    const char* sector;
    const char* units;
    const char* what;
};

TEST_F(SoldQuantities, CommittedUnitsCountOpenOrdersOfTheCompanyDateProductAndRestriction) {
    // The numbers fit together: regions 90001 (10), 90002 (5) and 90003 (7) make the whole 22.
    // Sector 9001 holds the first two (10 + 5 = 15) and sector 9002 the third (7).
    const CommittedCase cases[] = {
        {"901", "2030-01-15", "90001", "0", "0", "22", "every region: open orders only"},
        {"901", "2030-01-15", "90001", "90001", "0", "10", "one region"},
        {"901", "2030-01-15", "90001", "90002", "0", "5", "another region"},
        {"901", "2030-01-15", "90001", "90004", "0", "0", "a region of another company"},
        {"901", "2030-01-15", "90001", "0", "9001", "15", "the regions of a sector"},
        {"901", "2030-01-15", "90001", "0", "9002", "7", "another sector"},
        {"901", "2030-01-15", "90002", "0", "0", "4", "another product"},
        {"901", "2030-01-15", "90003", "0", "0", "0", "a product without orders"},
        {"901", "2030-01-16", "90001", "0", "0", "1000", "another date"},
        {"902", "2030-01-15", "90001", "0", "0", "0", "another company, which the login may not work with"},
        {"901", "15/01/2030", "90001", "0", "0", "22", "a date typed day first"},
        {"901", "2030-01-15 00:00:00", "90001", "0", "0", "22", "a date-time"},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // Needed for the day-first case 15/01/2030, which must count the same 22 as the ISO date.
    session.exec("call vorta.set_nls_parameters()");
    for (const CommittedCase& c : cases) {
        EXPECT_EQ(session.scalar(
                      "select pkg_disponibilidade_produto.estoque_disp_pedidos_carteira($1, $2, $3, $4, $5)",
                      {c.company, c.date, c.product, c.region, c.sector}),
                  c.units)
            << c.what;
    }
}

// An import counts one region or sector per workbook cell, thousands of times in one session,
// where the routine's statements stop being planned for each call's values. The counts of
// every round must be those of the first: the regions', and the sectors', adding up to the
// whole count; a region and a sector given together, the region's units when it lies in the
// sector and none otherwise.
TEST_F(SoldQuantities, RestrictedCountsStayTheSameOverManyCallsOfOneSession) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // The company is fixed at 901. Only the product and the restriction vary between calls.
    const auto units = [&](const char* product, const char* region, const char* sector) {
        return std::stoi(session.scalar(
            "select pkg_disponibilidade_produto.estoque_disp_pedidos_carteira($1, $2, $3, $4, $5)",
            {"901", sqltest::kQuotaDate, product, region, sector}));
    };
    // PostgreSQL may switch a PL/pgSQL routine's statements to a generic plan after five
    // executions in a session. Eight rounds of the same calls run well past that.
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const char* product : {"90001", "90002", "90003"}) {
            SCOPED_TRACE(product);
            const int whole = units(product, "0", "0");
            EXPECT_EQ(units(product, "90001", "0") + units(product, "90002", "0") +
                          units(product, "90003", "0"),
                      whole);
            EXPECT_EQ(units(product, "0", "9001") + units(product, "0", "9002"), whole);
            EXPECT_EQ(units(product, "90004", "0"), 0) << "a region of another company";
            // A region inside the sector that is also given counts the same as the region alone.
            EXPECT_EQ(units(product, "90001", "9001"), units(product, "90001", "0"));
            EXPECT_EQ(units(product, "90003", "9002"), units(product, "90003", "0"));
            // Region 90003 belongs to sector 9002, so restricting it to sector 9001 leaves
            // nothing.
            EXPECT_EQ(units(product, "90003", "9001"), 0) << "a region outside the sector";
        }
        EXPECT_EQ(units("90001", "0", "0"), 22);
        // Region 90002 lies in sector 9001, so the pair counts that region's 5 units.
        EXPECT_EQ(units("90001", "90002", "9001"), 5);
        EXPECT_EQ(units("90001", "0", "9002"), 7);
        EXPECT_EQ(units("90002", "90001", "0"), 4);
    }
}

// The restriction passed to set_vendido_pedidos_produto and the "units/weight" it should leave on
// product row 99101.
struct ProductCase {
    const char* region;
    const char* sector;
    const char* productSold;
};

TEST_F(SoldQuantities, SetVendidoPedidosProdutoWritesTheProductRowAndItsRegionAndSectorRows) {
    const ProductCase cases[] = {
        {"0", "0", "22/55"},
        {"90002", "0", "5/12.5"},
        {"0", "9001", "15/37.5"},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const ProductCase& c : cases) {
        // The last argument is the quota day id, 99001, whose product row for 90001 is 99101.
        session.exec("call pkg_disponibilidade_produto.set_vendido_pedidos_produto($1, $2, $3, $4, $5, $6)",
                     {"901", sqltest::kQuotaDate, "90001", c.region, c.sector, "99001"});
        EXPECT_EQ(productSold("99101"), c.productSold) << "region " << c.region << ", sector " << c.sector;
        // Region and sector rows always count their own region or sector.
        EXPECT_EQ(regionSold(), (std::vector<std::string>{"10", "5", "7"}));
        EXPECT_EQ(sectorSold(), (std::vector<std::string>{"15", "7"}));
    }
    // Only the product named in the call is written. Product 90002 has 4 open units but keeps 0/0.
    EXPECT_EQ(productSold("99102"), "0/0") << "other products of the day stay as they were";
}

TEST_F(SoldQuantities, SetVendidoPedidosCarteiraWritesEveryProductRowOfTheDay) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // One call recounts every product row of quota day 99001 without restriction.
    session.exec("call pkg_disponibilidade_produto.set_vendido_pedidos_carteira($1, $2, $3)",
                 {"901", sqltest::kQuotaDate, "99001"});
    EXPECT_EQ(productSold("99101"), "22/55");
    EXPECT_EQ(productSold("99102"), "4/0") << "a product without net weight weighs 0";
    EXPECT_EQ(productSold("99103"), "0/0") << "a stale sold quantity is cleared";
    // Day 99002 has 1000 open units of 90001, so 0/0 shows its row was not written.
    EXPECT_EQ(productSold("99104"), "0/0") << "another day is not touched";
    EXPECT_EQ(regionSold(), (std::vector<std::string>{"10", "5", "7"}));
    EXPECT_EQ(sectorSold(), (std::vector<std::string>{"15", "7"}));
}

TEST_F(SoldQuantities, ADayOfAnotherCompanyIsRefused) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // Quota day 99001 belongs to company 901. Asking for it under company 902 fails with the error
    // text checked here.
    EXPECT_EQ(session.failure("call pkg_disponibilidade_produto.set_vendido_pedidos_carteira($1, $2, $3)",
                              {"902", sqltest::kQuotaDate, "99001"}),
              "VORTA-20001: A cota 99001 não existe para a empresa 902.");
    EXPECT_EQ(session.failure(
                  "call pkg_disponibilidade_produto.set_vendido_pedidos_produto($1, $2, $3, $4, $5, $6)",
                  {"901", sqltest::kQuotaDate, "90001", "0", "0", "12345"}),
              "VORTA-20001: A cota 12345 não existe para a empresa 901.");
    // Neither refused call left a count on the product row.
    EXPECT_EQ(productSold("99101"), "0/0");
}

} // namespace
