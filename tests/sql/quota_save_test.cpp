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
const char* const kZeraProduto =
    "call pkg_cota_estoque_comercial.zera_produto($1::numeric, $2::numeric, $3::numeric)";
const char* const kAtualizaProduto = "call pkg_cota_estoque_comercial.atualiza_produto("
                                     "$1::numeric, $2::numeric, $3::numeric, $4::numeric, $5::numeric, "
                                     "$6::timestamp)";
// The same with the quota the screen read.
const char* const kAtualizaProdutoLido = "call pkg_cota_estoque_comercial.atualiza_produto("
                                         "$1::numeric, $2::numeric, $3::numeric, $4::numeric, $5::numeric, "
                                         "$6::timestamp, $7::numeric)";
const char* const kAtualizaRegiao =
    "call pkg_cota_estoque_comercial.atualiza_regiao($1::numeric, $2::numeric, "
    "$3::numeric, $4::numeric, $5::numeric, $6::timestamp, $7::numeric)";
const char* const kConflitos =
    "select sequencial_produto || ' ' || coalesce(sequencial_parte::text, '-') || ' ' ||"
    "       quantidade_lida || '>' || quantidade_gravada || ' by ' || coalesce(usuario_gravacao, '') ||"
    "       ' typed ' || quantidade_digitada"
    "  from vorta.conflito_cota order by 1";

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
            // demo_vendedor writes regions 90001 and 90002 (sector 9001).
            "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda)"
            " values ('demo_vendedor', 90001), ('demo_vendedor', 90002)",
        };
        for (const char* statement : statements)
            admin.exec(statement);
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

struct ClearCase {
    const char* product;
    const char* loaded;
    Products cleared;
    const char* conflict; // what the conflict list holds afterwards, null for nothing
    const char* what;
};

TEST_F(SaveQuotas, ZeraProdutoClearsAnUnsoldQuotaOnlyWhileItIsAsRead) {
    const ClearCase cases[] = {
        {"90001", "30", {"90001"}, nullptr, "an unsold quota as read is cleared with its breakdown"},
        {"90003", "10", {"90003"}, nullptr, "a null sold quantity counts as unsold"},
        {"90002", "20", {}, nullptr, "a sold product keeps everything"},
        {"90004",
         "35",
         {},
         "90004 - 35>40 by postgres typed 0",
         "a quota stored since it was read is listed"},
        {"90009", "5", {}, nullptr, "a product without a row on the day"},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const ClearCase& c : cases) {
        // Each case in a transaction of its own, read by the same session and rolled back.
        session.exec("begin");
        session.exec(kZeraProduto, {"99001", c.product, c.loaded});
        EXPECT_EQ(sqltest::productRows(session, "99001"), clearedProducts(kDay99001, c.cleared)) << c.what;
        EXPECT_EQ(sqltest::breakdownRows(session, "99001"), clearedBreakdown(kDay99001, c.cleared)) << c.what;
        EXPECT_EQ(sqltest::productRows(session, "99002"), kDay99002) << c.what << ": another day";
        EXPECT_EQ(session.exec(kConflitos).column0(),
                  c.conflict ? std::vector<std::string>{c.conflict} : std::vector<std::string>{})
            << c.what;
        session.exec("rollback");
    }
}

TEST_F(SaveQuotas, AWriteOverAQuotaStoredSinceItWasReadIsListedNotWritten) {
    admin.exec(
        "insert into vorta.parametro_log (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario,"
        " valor_anterior, valor_atual, codigo_empresa) values ('VORTA_VEN.DISPONIBILIDADE_PRODUTO', '99101',"
        " localtimestamp, 'QUANTIDADE', 'demo_vendedor', '12', '30', 901)");
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const auto quota = [&] {
        return admin.scalar(
            "select trim_scale(quantidade) || '/' || trim_scale(peso)"
            "  from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99101");
    };
    const std::string date = "2030-01-15 00:00:00";

    session.exec(kAtualizaProdutoLido, {"99001", "90001", "50", "125", "901", date, "12"});
    EXPECT_EQ(quota(), "30/75") << "the quota read was 12, another login stored 30 since";
    EXPECT_EQ(session.exec(kConflitos).column0(),
              (std::vector<std::string>{"90001 - 12>30 by demo_vendedor typed 50"}));
    session.exec("select * from vorta.retira_conflitos_cota()");

    session.exec(kAtualizaProdutoLido, {"99001", "90001", "12", "30", "901", date, "12"});
    EXPECT_EQ(quota(), "30/75") << "a quota left as read is not written over another's";
    EXPECT_TRUE(session.exec(kConflitos).column0().empty()) << "and is no conflict";

    session.exec(kAtualizaProdutoLido, {"99001", "90001", "50", "125", "901", date, "30"});
    EXPECT_EQ(quota(), "50/125") << "written over the value read";

    session.exec(kAtualizaRegiao, {"99001", "90001", "90001", "9", "901", date, "4"});
    EXPECT_EQ(session.exec(kConflitos).column0(),
              (std::vector<std::string>{"90001 90001 4>5 by postgres typed 9"}))
        << "a region row stored since it was read";
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade_inicial) from vorta_ven.disponibilidade_regiao"
                           " where id_disponibilidade_regiao = 99201"),
              "5");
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

// A statement sent without waiting for it, for a second session that must wait on the first.
class Pending {
public:
    Pending(const PgConnection& session, const std::string& sql,
            const std::vector<testsupport::Param>& params)
        : session_(session) {
        std::vector<const char*> values;
        for (const testsupport::Param& value : params)
            values.push_back(value ? value->c_str() : nullptr);
        EXPECT_EQ(PQsendQueryParams(session.handle(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0),
                  1);
    }
    // Waits for the statement: empty when it succeeded, else the server's message.
    std::string outcome() {
        std::string failure;
        while (PGresult* result = PQgetResult(session_.handle())) {
            if (PQresultStatus(result) == PGRES_FATAL_ERROR)
                failure = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
            PQclear(result);
        }
        return failure;
    }

private:
    const PgConnection& session_;
};

TEST_F(SaveQuotas, TwoSavesOfOneDayTakeTurnsInsteadOfDeadlocking) {
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    const std::string date = "2030-01-15 00:00:00";
    // The wait is bounded; here it must outlast the first save on a busy machine.
    second.exec("set vorta.espera_gravacao = '120s'");
    first.exec("begin");
    second.exec("begin");
    // The two write the same two products in opposite orders.
    first.exec(kAtualizaProduto, {"99001", "90001", "31", "77", "901", date});
    Pending secondWrite(second, kAtualizaProduto, {"99001", "90004", "41", "41", "901", date});
    first.exec(kAtualizaProduto, {"99001", "90004", "42", "42", "901", date});
    first.exec("commit");
    EXPECT_EQ(secondWrite.outcome(), "") << "the second save waited for the first";
    second.exec(kAtualizaProduto, {"99001", "90001", "32", "80", "901", date});
    second.exec("commit");
    EXPECT_EQ(
        admin.scalar("select string_agg(sequencial_produto || '=' || trim_scale(quantidade), ' '"
                     " order by sequencial_produto) from vorta_ven.disponibilidade_produto"
                     " where id_disponibilidade_venda = 99001 and sequencial_produto in (90001, 90004)"),
        "90001=32 90004=41");
}

TEST_F(SaveQuotas, AWaitForADayBeingSavedEndsWithAPlainMessageAndNothingWritten) {
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    const std::string date = "2030-01-15 00:00:00";
    first.exec("begin");
    first.exec(kAtualizaProduto, {"99001", "90001", "31", "77", "901", date});
    second.exec("begin");
    EXPECT_EQ(second.failure(kAtualizaProduto, {"99001", "90004", "41", "41", "901", date}),
              "Outro usuário está gravando as cotas desta data; tente novamente em instantes.");
    second.exec("rollback");
    second.exec(kAtualizaProduto, {"99002", "90001", "33", "82", "901", "2030-01-16 00:00:00"});
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade) from vorta_ven.disponibilidade_produto"
                           " where id_disponibilidade_produto = 99105"),
              "33")
        << "another day of the company is not held up";
    first.exec("commit");
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade) from vorta_ven.disponibilidade_produto"
                           " where id_disponibilidade_produto = 99104"),
              "40");
}

TEST_F(SaveQuotas, TheFirstPostsOfAProductByTwoUsersAtOnceGiveOneRow) {
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    const std::string date = "2030-01-16 00:00:00";
    first.exec("begin");
    first.exec(kAtualizaRegiao, {"99002", "90004", "90001", "5", "901", date, "0"});
    Pending secondPost(second, kAtualizaRegiao, {"99002", "90004", "90001", "7", "901", date, std::nullopt});
    first.exec("commit");
    EXPECT_EQ(secondPost.outcome(), "");
    EXPECT_EQ(
        admin.scalar("select count(*) || ' ' || string_agg(trim_scale(dr.quantidade_inicial)::text, ' ')"
                     "  from vorta_ven.disponibilidade_produto dp"
                     "  join vorta_ven.disponibilidade_regiao dr"
                     "    on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto"
                     " where dp.id_disponibilidade_venda = 99002 and dp.sequencial_produto = 90004"),
        "1 7");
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
    session.exec(kZeraProduto, {"99001", "90003", "10"});
    session.exec("call vorta.limpa_clausula_in(10)");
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
