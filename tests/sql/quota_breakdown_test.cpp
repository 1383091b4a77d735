/*
 * Tests the breakdown writes of one sales day. It covers kAtualizaPartes writing region (R) or
 * sector (S) quotas per product, the writes it refuses, and the exclui_regiao and exclui_setor
 * procedures that remove product rows. Every test starts from the Breakdown fixture, writes
 * through a library session of demo_gerente and reads results with productRows and breakdownRows.
 * A product row reads as product quota/weight sold units/weight, and a part row as product, kind,
 * part and initial/reallocated/sold; the seeded 12, 0, 4, 0 row and the 12, 0, 4 region row show
 * these layouts.
 */
#include "quota_rows.h"
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using sqltest::kAtualizaPartes;
using sqltest::list;
using sqltest::Rows;
using testsupport::PgConnection;
using testsupport::TestDatabase;

// Day 99001 of company 901 on the orders' date, with one product row: 90002, quota 12, sold
// 4, no breakdown yet.
class Breakdown : public ::testing::Test {
protected:
    // Two days of company 901 on consecutive dates; only 99001 gets a product row here, so the
    // test that adds a 90001 row to 99002 can check that a call on 99001 leaves the other day
    // alone.
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        admin.exec(
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15'), (99002, 901, '2030-01-16')");
        admin.exec(
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,"
            "  quantidade_venda, peso_venda)"
            " values (99102, 99001, 90002, 12, 0, 4, 0)");
    }

    // Members are initialised in declaration order, so db exists before admin's connect() runs;
    // admin seeds rows and reads results outside the library session.
    TestDatabase db;
    PgConnection admin = db.connect();
};

// One kAtualizaPartes call with a single product, part and quantity, and the whole listing of day
// 99001 expected after it. The expectations are cumulative because the steps run in array order on
// the same day.
struct WriteStep {
    const char* kind; // R or S
    const char* product;
    const char* part;
    const char* quantity;
    Rows products;
    // The third figure comes from orders, not from the quantity written: the quota-0 step still
    // expects 10 sold for region 90001.
    Rows breakdown;
    const char* what;
};

// Later steps list rows written by earlier ones, so reordering the array changes what each step
// must see. In step 5 product 90002 keeps 12/0 sold 4/0 although its region quota becomes 6, and
// new product rows such as 90003 show 0/0 whatever quota their part gets.
TEST_F(Breakdown, AtualizaPartesWritesRegionAndSectorQuotasWithTheirSoldUnits) {
    const WriteStep steps[] = {
        {"R",
         "90001",
         "90002",
         "50",
         {"90001 0/0 sold 0/0", "90002 12/0 sold 4/0"},
         {"90001 R 90002 50/0/5"},
         "a product without a row: its row and the region row are created"},
        {"R",
         "90001",
         "90002",
         "10",
         {"90001 0/0 sold 0/0", "90002 12/0 sold 4/0"},
         {"90001 R 90002 10/0/5"},
         "the same region again: its row takes the new quota"},
        {"R",
         "90001",
         "90001",
         "0",
         {"90001 0/0 sold 0/0", "90002 12/0 sold 4/0"},
         {"90001 R 90001 0/0/10", "90001 R 90002 10/0/5"},
         "a quota of 0 is written"},
        {"S",
         "90001",
         "9002",
         "3",
         {"90001 0/0 sold 0/0", "90002 12/0 sold 4/0"},
         {"90001 R 90001 0/0/10", "90001 R 90002 10/0/5", "90001 S 9002 3/0/7"},
         "a sector counts the orders of its regions"},
        {"R",
         "90002",
         "90001",
         "6",
         {"90001 0/0 sold 0/0", "90002 12/0 sold 4/0"},
         {"90001 R 90001 0/0/10", "90001 R 90002 10/0/5", "90001 S 9002 3/0/7", "90002 R 90001 6/0/4"},
         "an existing product row keeps its own totals"},
        {"S",
         "90003",
         "9001",
         "8",
         {"90001 0/0 sold 0/0", "90002 12/0 sold 4/0", "90003 0/0 sold 0/0"},
         {"90001 R 90001 0/0/10", "90001 R 90002 10/0/5", "90001 S 9002 3/0/7", "90002 R 90001 6/0/4",
          "90003 S 9001 8/0/0"},
         "a product without orders"},
    };
    // One session serves every step and no begin is issued, so each call commits and admin can
    // read its rows.
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const WriteStep& s : steps) {
        // Arguments: kind, day, company, the date as a timestamp, then one-element arrays of
        // product, part and quantity; the last slot, the values read, is passed as null.
        session.exec(kAtualizaPartes, {s.kind, "99001", "901", "2030-01-15 00:00:00", list({s.product}),
                                       list({s.part}), list({s.quantity}), std::nullopt});
        EXPECT_EQ(sqltest::productRows(admin, "99001"), s.products) << s.what;
        EXPECT_EQ(sqltest::breakdownRows(admin, "99001"), s.breakdown) << s.what;
    }
}

// A write that must fail: a part id 99999 that names no region or sector, or company 902, which
// does not own day 99001.
struct RefusedWrite {
    const char* kind; // R or S
    const char* part;
    const char* company;
    const char* message;
};

// Each case writes product 90003, which has no row on day 99001, so any product row the refused
// call created would appear beside 90002 in the check below.
TEST_F(Breakdown, ARefusedWriteLeavesNoProductRowBehind) {
    const RefusedWrite cases[] = {
        {"R", "99999", "901", "fk_disponibilidade_regiao_regiao"},
        {"S", "99999", "901", "fk_disponibilidade_setor_setor"},
        {"R", "90004", "902", "VORTA-20001: A cota 99001 não existe para a empresa 902."},
        {"S", "9001", "902", "VORTA-20001: A cota 99001 não existe para a empresa 902."},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const RefusedWrite& c : cases) {
        // failure runs the call and returns the error text; find means only the expected fragment,
        // a constraint name or the full message, must occur in it.
        const std::string message =
            session.failure(kAtualizaPartes, {c.kind, "99001", c.company, "2030-01-15 00:00:00", "{90003}",
                                              list({c.part}), "{5}", std::nullopt});
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Read through admin after each refused call: only the seeded 90002 row may remain.
        EXPECT_EQ(sqltest::productRows(admin, "99001"), Rows{"90002 12/0 sold 4/0"}) << c.message;
    }
}

// The seeds make 90001 unsold and unlisted, 90002 sold (4 units), and 90003 listed in clausula_in
// key 10 with null sold columns. Day 99002 holds a second 90001 row.
TEST_F(Breakdown, ExcluiRegiaoAndExcluiSetorDeleteTheUnsoldUnlistedProductsWithTheirBreakdown) {
    const char* const statements[] = {
        "insert into vorta_ven.disponibilidade_produto"
        " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,"
        "  quantidade_venda, peso_venda)"
        " values (99101, 99001, 90001, 5, 12.5, 0, 0), (99103, 99001, 90003, 7, 7, null, null),"
        "        (99104, 99002, 90001, 5, 12.5, 0, 0)",
        "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto,"
        " sequencial_regiao_venda, quantidade_inicial, quantidade_realocada, vendido)"
        " values (99201, 99101, 90001, 5, 0, 0), (99202, 99102, 90001, 12, 0, 4), (99203, 99103, 90002, 7, "
        "0, 0),"
        "        (99204, 99104, 90001, 5, 0, 0)",
        "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, id_disponibilidade_produto,"
        " sequencial_setor_venda, quantidade_inicial, quantidade_realocada, vendido)"
        " values (99301, 99101, 9001, 5, 0, 0), (99302, 99102, 9001, 12, 0, 4)",
    };
    for (const char* statement : statements)
        admin.exec(statement);

    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const char* call : {"call pkg_cota_estoque_comercial.exclui_regiao($1::numeric)",
                             "call pkg_cota_estoque_comercial.exclui_setor($1::numeric)"}) {
        // Each procedure runs in its own transaction that is rolled back at the end, so the second
        // call starts from the same seeded rows.
        session.exec("begin");
        // Key 10 of vorta.clausula_in is emptied and then given 90003, the listed product the
        // expectations keep.
        session.exec("call vorta.limpa_clausula_in(10)");
        session.exec("insert into vorta.clausula_in (chave, numero) values (10, 90003)");
        session.exec(call, {"99001"});
        // Read through session because the deletion is uncommitted. 90001 goes although its row
        // carried quota 5, and its region and sector rows leave with it whichever procedure ran.
        EXPECT_EQ(sqltest::productRows(session, "99001"), (Rows{"90002 12/0 sold 4/0", "90003 7/7 sold -/-"}))
            << call << ": the sold and the listed products stay";
        EXPECT_EQ(sqltest::breakdownRows(session, "99001"),
                  (Rows{"90002 R 90001 12/0/4", "90002 S 9001 12/0/4", "90003 R 90002 7/0/0"}))
            << call;
        // Day 99002 is not the call's day argument, so its 90001 row must stay.
        EXPECT_EQ(sqltest::productRows(session, "99002"), Rows{"90001 5/12.5 sold 0/0"})
            << call << ": another day";
        session.exec("rollback");
    }
}

} // namespace
