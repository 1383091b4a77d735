#include "quota_rows.h"
#include "quota_world.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using sqltest::Rows;
using testsupport::PgConnection;
using testsupport::TestDatabase;
using Products = std::set<std::string>;

// The calls as the library makes them, with its typed binds (a float as numeric, an integer
// as int8, a date-time as timestamp).
const char* const kExcluiProduto = "call pkg_cota_estoque_comercial.exclui_produto($1::numeric, $2::int8)";
const char* const kAtualizaProduto = "call pkg_cota_estoque_comercial.atualiza_produto("
                                     "$1::numeric, $2::numeric, $3::numeric, $4::numeric, $5::numeric, "
                                     "$6::timestamp)";

// Day 99001 (company 901, the orders' date): 90001 unsold, 90002 sold, 90003 unsold with a
// null sold quantity, 90004 unsold in another line; day 99002 (the next date): 90001 and
// 90003 unsold. Every product row has a region row and a sector row.
const Rows kDay99001 = {"90001 30/75 sold 0/0", "90002 20/0 sold 4/0", "90003 10/10 sold -/-",
                        "90004 40/40 sold 0/0"};
const Rows kDay99002 = {"90001 30/75 sold 0/0", "90003 10/10 sold 0/0"};

class SaveQuotas : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        const char* const statements[] = {
            "insert into vorta_ven.linha (sequencial_linha, descricao) values (9002, 'Outra Linha')",
            "insert into vorta_mat.material (codigo_material, descricao, situacao, tipo_material)"
            " values (90004, 'Material 4', 'D', 'P')",
            "insert into vorta_ven.produto"
            " (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material, "
            "peso_liquido)"
            " values (90004, '990004', 'Produto 4', 9002, 90004, 1)",
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15'), (99002, 901, '2030-01-16')",
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,"
            "  quantidade_venda, peso_venda)"
            " values (99101, 99001, 90001, 30, 75, 0, 0), (99102, 99001, 90002, 20, 0, 4, 0),"
            "        (99103, 99001, 90003, 10, 10, null, null), (99104, 99001, 90004, 40, 40, 0, 0),"
            "        (99105, 99002, 90001, 30, 75, 0, 0), (99106, 99002, 90003, 10, 10, 0, 0)",
            "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
            "id_disponibilidade_produto,"
            " sequencial_regiao_venda, quantidade_inicial, quantidade_realocada, vendido)"
            " select id_disponibilidade_produto + 100, id_disponibilidade_produto, 90001, 5, 1, 2"
            "   from vorta_ven.disponibilidade_produto where id_disponibilidade_venda in (99001, 99002)",
            "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, "
            "id_disponibilidade_produto,"
            " sequencial_setor_venda, quantidade_inicial, quantidade_realocada, vendido)"
            " select id_disponibilidade_produto + 200, id_disponibilidade_produto, 9001, 5, 1, 2"
            "   from vorta_ven.disponibilidade_produto where id_disponibilidade_venda in (99001, 99002)",
        };
        for (const char* statement : statements)
            admin.exec(statement);
    }

    static void writeKeepList(const PgConnection& session, const std::vector<std::string>& products) {
        session.exec("delete from vorta.clausula_in where chave = 10");
        for (const std::string& product : products)
            session.exec("insert into vorta.clausula_in (chave, numero) values (10, $1)", {product});
    }

    // A day as it must be once the given products were cleared: quota, weight and their
    // breakdown rows at 0, everything else as it was.
    static Rows clearedProducts(const Rows& day, const Products& cleared) {
        Rows rows;
        for (const std::string& row : day) {
            const std::string product = row.substr(0, row.find(' '));
            rows.push_back(cleared.count(product) ? product + " 0/0" + row.substr(row.find(" sold")) : row);
        }
        return rows;
    }

    static Rows clearedBreakdown(const Rows& day, const Products& cleared) {
        Rows rows;
        for (const std::string& row : day) {
            const std::string product = row.substr(0, row.find(' '));
            const std::string quantities = cleared.count(product) ? "0/0/0" : "5/1/2";
            rows.push_back(product + " R 90001 " + quantities);
            rows.push_back(product + " S 9001 " + quantities);
        }
        return rows;
    }

    TestDatabase db;
    PgConnection admin = db.connect();
};

struct ClearOutCase {
    std::vector<std::string> keepList;
    const char* line;
    Products cleared;
    const char* what;
};

TEST_F(SaveQuotas, ExcluiProdutoClearsTheUnsoldUnlistedQuotasOfTheLine) {
    const ClearOutCase cases[] = {
        {{"90001"}, "0", {"90003", "90004"}, "the keep list and sold products are spared"},
        {{"90001"}, "9001", {"90003"}, "the line filter spares other lines"},
        {{}, "9001", {"90001", "90003"}, "an empty list clears every unsold quota of the line"},
        {{}, "0", {"90001", "90003", "90004"}, "an empty list without line filter clears the whole day"},
        {{"90003", "90003", "90004"}, "0", {"90001"}, "a product listed twice"},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const ClearOutCase& c : cases) {
        // Each case in a transaction of its own, read by the same session and rolled back.
        session.exec("begin");
        writeKeepList(session, c.keepList);
        session.exec(kExcluiProduto, {"99001", c.line});
        EXPECT_EQ(sqltest::productRows(session, "99001"), clearedProducts(kDay99001, c.cleared)) << c.what;
        EXPECT_EQ(sqltest::breakdownRows(session, "99001"), clearedBreakdown(kDay99001, c.cleared)) << c.what;
        EXPECT_EQ(sqltest::productRows(session, "99002"), kDay99002) << c.what << ": another day";
        EXPECT_EQ(sqltest::breakdownRows(session, "99002"), clearedBreakdown(kDay99002, {})) << c.what;
        session.exec("rollback");
    }
}

TEST_F(SaveQuotas, AtualizaProdutoWritesTheQuotaAndTheSoldQuantitiesFromTheOrders) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");

    session.exec(kAtualizaProduto, {"99001", "90001", "50", "125", "901", "2030-01-15 00:00:00"});
    EXPECT_EQ(sqltest::productRows(admin, "99001"), (Rows{"90001 50/125 sold 22/55", "90002 20/0 sold 4/0",
                                                          "90003 10/10 sold -/-", "90004 40/40 sold 0/0"}));
    EXPECT_EQ(
        sqltest::breakdownRows(admin, "99001"),
        (Rows{"90001 R 90001 5/1/10", "90001 S 9001 5/1/15", "90002 R 90001 5/1/2", "90002 S 9001 5/1/2",
              "90003 R 90001 5/1/2", "90003 S 9001 5/1/2", "90004 R 90001 5/1/2", "90004 S 9001 5/1/2"}))
        << "the product's region and sector rows take their sold quantities too";

    admin.exec("delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99102");
    session.exec(kAtualizaProduto, {"99001", "90002", "8", "0", "901", "2030-01-15 00:00:00"});
    EXPECT_EQ(sqltest::productRows(admin, "99001"), (Rows{"90001 50/125 sold 22/55", "90002 8/0 sold 4/0",
                                                          "90003 10/10 sold -/-", "90004 40/40 sold 0/0"}))
        << "a product without a row gets one";
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade_campanha) || '/' || trim_scale(peso_campanha)"
                           "  from vorta_ven.disponibilidade_produto"
                           " where id_disponibilidade_venda = 99001 and sequencial_produto = 90002"),
              "0/0")
        << "a new row holds no campaign units";

    session.exec(kAtualizaProduto, {"99002", "90001", "30", "75", "901", "2030-01-16 14:30:00"});
    EXPECT_EQ(sqltest::productRows(admin, "99002"),
              (Rows{"90001 30/75 sold 1000/2500", "90003 10/10 sold 0/0"}))
        << "the quota date's time of day does not matter";
    EXPECT_EQ(admin.scalar("select string_agg(valores1, ' | ') from quorvel$aud.log_auditoria"
                           " where tabela = 'DISPONIBILIDADE_PRODUTO' and chave = 99105 and operacao = 'A'"),
              "#quantidade_venda: 0 » 1000 #peso_venda: 0 » 2500")
        << "the quota the row already had is not written again";

    EXPECT_EQ(session.failure(kAtualizaProduto, {"99002", "90004", "8", "8", "902", "2030-01-16 00:00:00"}),
              "VORTA-20001: A cota 99002 não existe para a empresa 902.");
    EXPECT_EQ(sqltest::productRows(admin, "99002"),
              (Rows{"90001 30/75 sold 1000/2500", "90003 10/10 sold 0/0"}))
        << "a refused write leaves no row behind";
}

TEST_F(SaveQuotas, TwoSessionsSavingAtOnceKeepTheirOwnKeepLists) {
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_vendedor");
    first.exec("begin");
    second.exec("begin");
    writeKeepList(first, {"90001"});
    writeKeepList(second, {"90003"});
    first.exec(kExcluiProduto, {"99001", "0"});
    second.exec(kExcluiProduto, {"99002", "0"});
    first.exec("commit");
    second.exec("commit");

    EXPECT_EQ(sqltest::productRows(admin, "99001"), clearedProducts(kDay99001, {"90003", "90004"}));
    EXPECT_EQ(sqltest::productRows(admin, "99002"), clearedProducts(kDay99002, {"90001"}));
}

struct ParameterLogEntry {
    const char* table;
    const char* key; // null: a row created by the routines, whatever its key
    const char* column;
    const char* before;
    const char* after;
};

struct AuditEntry {
    const char* key;
    const char* operation;
    const char* valuesPattern;
};

TEST_F(SaveQuotas, TheHistoryRecordsEveryWriteUnderTheLogin) {
    const PgConnection session = sqltest::librarySession(db, "demo_vendedor");
    session.exec(kAtualizaProduto, {"99001", "90001", "50", "125", "901", "2030-01-15 00:00:00"});
    session.exec("call pkg_cota_estoque_comercial.atualiza_regiao($1::numeric, $2::numeric, $3::numeric,"
                 " $4::numeric, $5::numeric, $6::timestamp)",
                 {"99001", "90003", "90002", "50", "901", "2030-01-15 00:00:00"});
    writeKeepList(session, {});
    session.exec(kExcluiProduto, {"99001", "9001"});
    session.exec("call pkg_cota_estoque_comercial.exclui_regiao($1::numeric)", {"99001"});

    const ParameterLogEntry parameterLog[] = {
        {"VORTA_VEN.DISPONIBILIDADE_PRODUTO", "99101", "QUANTIDADE", "30", "50"},
        {"VORTA_VEN.DISPONIBILIDADE_PRODUTO", "99101", "PESO", "75", "125"},
        {"VORTA_VEN.DISPONIBILIDADE_REGIAO", nullptr, "QUANTIDADE_INICIAL", nullptr, "50"},
        {"VORTA_VEN.DISPONIBILIDADE_REGIAO", nullptr, "QUANTIDADE_INICIAL", "50", "0"},
        {"VORTA_VEN.DISPONIBILIDADE_PRODUTO", "99103", "QUANTIDADE", "10", "0"},
        {"VORTA_VEN.DISPONIBILIDADE_REGIAO", "99203", "QUANTIDADE_INICIAL", "5", "0"},
        {"VORTA_VEN.DISPONIBILIDADE_SETOR", "99303", "QUANTIDADE_REALOCADA", "1", "0"},
    };
    for (const ParameterLogEntry& e : parameterLog) {
        EXPECT_EQ(admin.scalar("select exists (select 1 from vorta.parametro_log"
                               " where nome_tabela = $1 and ($2::text is null or chave_tabela = $2)"
                               "   and nome_campo = $3 and valor_anterior is not distinct from $4"
                               "   and valor_atual = $5 and usuario = 'demo_vendedor')",
                               {e.table, e.key ? testsupport::Param(e.key) : std::nullopt, e.column,
                                e.before ? testsupport::Param(e.before) : std::nullopt, e.after}),
                  "t")
            << e.table << " " << (e.key ? e.key : "new row") << " " << e.column;
    }

    const AuditEntry audit[] = {
        {"99101", "A", "#quantidade: 30 » 50 #peso: 75 » 125"},
        {"99101", "A", "#quantidade_venda: 0 » 22 #peso_venda: 0 » 55"},
        {"99103", "A", "#quantidade: 10 » 0 #peso: 10 » 0"},
        {"99103", "E", "#quantidade: 0 » %"},
        {"99104", "E", "#quantidade: 40 » %"},
    };
    for (const AuditEntry& e : audit) {
        EXPECT_EQ(admin.scalar("select exists (select 1 from quorvel$aud.log_auditoria"
                               " where dono = 'VORTA_VEN' and tabela = 'DISPONIBILIDADE_PRODUTO'"
                               "   and chave = $1 and operacao = $2 and valores1 like $3"
                               "   and usuario = 'demo_vendedor')",
                               {e.key, e.operation, e.valuesPattern}),
                  "t")
            << e.key << " " << e.operation << " " << e.valuesPattern;
    }
}

} // namespace
