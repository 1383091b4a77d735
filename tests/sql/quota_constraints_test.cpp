/*
 * Tests how the tables of a sales day react to writes from a library session of demo_gerente.
 * Deleting a day removes its product, region and sector rows and leaves audit entries. Uniqueness
 * rules cover days, product rows and parts, and a new product row takes zero defaults. The fixture
 * seeds one campaign, day 99001 with two product rows, one region and one sector row under product
 * row 99101, and a row letting demo_gerente write company 902.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;
using Values = std::vector<std::string>;

class QuotaConstraints : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        sqltest::allowPlainQuotaWrites(admin);
        const char* const statements[] = {
            "insert into vorta_ven.campanha_fifo"
            " (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_inicial, data_vigencia_final)"
            " values (9901, 901, 'Campanha de Teste', '2030-01-01', '2030-01-31')",
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15')",
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade)"
            " values (99101, 99001, 90001, 10), (99102, 99001, 90002, 20)",
            "insert into vorta_ven.disponibilidade_regiao"
            " (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda) values "
            "(99201, 99101, 90001)",
            "insert into vorta_ven.disponibilidade_setor"
            " (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_setor_venda) values (99301, "
            "99101, 9001)",
            // demo_gerente writes a day of company 902 too.
            "insert into vorta.empresa_usuario (usuario, codigo_empresa) values ('demo_gerente', 902)",
        };
        // Statements run in array order: the product rows need day 99001, and the region and
        // sector rows need product row 99101.
        for (const char* statement : statements)
            admin.exec(statement);
    }

    // db is declared first, so it exists before admin's connect() runs in member initialisation.
    TestDatabase db;
    PgConnection admin = db.connect();
};

TEST_F(QuotaConstraints, DeletingADayDeletesItsProductRegionAndSectorRows) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // Only the day row is deleted; the query below expects its product, region and sector rows
    // gone with it.
    session.exec("delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99001");
    EXPECT_EQ(admin
                  .exec("select 'produto' from vorta_ven.disponibilidade_produto where "
                        "id_disponibilidade_venda = 99001"
                        " union all select 'regiao' from vorta_ven.disponibilidade_regiao"
                        " where id_disponibilidade_regiao = 99201"
                        " union all select 'setor' from vorta_ven.disponibilidade_setor"
                        " where id_disponibilidade_setor = 99301")
                  .column0(),
              Values{});
    // One 'E' audit entry per deleted product row under the session's login; split_part keeps
    // valores1 up to its first ' #', and the expected text carries the deleted quantities 10 and
    // 20.
    EXPECT_EQ(
        admin
            .exec("select chave || '|' || operacao || '|' || usuario || '|' || split_part(valores1, ' #', 1)"
                  "  from quorvel$aud.log_auditoria where chave in (99101, 99102) and operacao = 'E'"
                  " order by chave")
            .column0(),
        (Values{"99101|E|demo_gerente|#quantidade: 10 » ", "99102|E|demo_gerente|#quantidade: 20 » "}))
        << "the audit keeps what was deleted";
}

// The cases share one session and are never rolled back, so accepted inserts stay. The campaign
// day 99004 must be accepted before 99005, same campaign and date, can hit
// uq_disponibilidade_venda_campanha. 99003 relies on the fixture's row letting demo_gerente write
// company 902.
TEST_F(QuotaConstraints, OneOrdinaryDayPerCompanyAndDateOneRowPerDayProductAndPart) {
    const struct {
        const char* sql;
        const char* failure; // empty: accepted
    } cases[] = {
        {"insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99002, 901, '2030-01-15')",
         "duplicate key value violates unique constraint \"uq_disponibilidade_venda_dia\""},
        {"insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99003, 902, '2030-01-15')",
         ""},
        {"insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data, "
         "id_campanha_fifo)"
         " values (99004, 901, '2030-01-15', 9901)",
         ""},
        {"insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data, "
         "id_campanha_fifo)"
         " values (99005, 901, '2030-01-15', 9901)",
         "duplicate key value violates unique constraint \"uq_disponibilidade_venda_campanha\""},
        {"insert into vorta_ven.disponibilidade_produto"
         " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto) values (99103, 99001, "
         "90001)",
         "duplicate key value violates unique constraint \"uq_disponibilidade_produto_dia_produto\""},
        {"insert into vorta_ven.disponibilidade_regiao"
         " (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda) values (99202, "
         "99101, 90001)",
         "duplicate key value violates unique constraint \"uq_disponibilidade_regiao_produto_regiao\""},
        {"insert into vorta_ven.disponibilidade_setor"
         " (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_setor_venda) values (99302, "
         "99101, 9001)",
         "duplicate key value violates unique constraint \"uq_disponibilidade_setor_produto_setor\""},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const auto& c : cases) {
        // A case with failure text expects exactly that message, not a fragment; otherwise the
        // insert must run without throwing.
        if (*c.failure)
            EXPECT_EQ(session.failure(c.sql), c.failure);
        else
            EXPECT_NO_THROW(session.exec(c.sql)) << c.sql;
    }
}

TEST_F(QuotaConstraints, NewRowsTakeZeroQuantitiesByDefault) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    session.exec("insert into vorta_ven.disponibilidade_produto"
                 " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto) values (99103, "
                 "99001, 90003)");
    // concat_ws drops null arguments, so six zeros joined by '/' also prove that none of the six
    // columns was left null.
    EXPECT_EQ(session.scalar("select concat_ws('/', quantidade, peso, quantidade_venda, peso_venda,"
                             " quantidade_campanha, peso_campanha) from vorta_ven.disponibilidade_produto"
                             " where id_disponibilidade_produto = 99103"),
              "0/0/0/0/0/0");
}

} // namespace
