#include "quota_world.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <string>

namespace {

using testsupport::PgConnection;
using testsupport::PgResult;
using testsupport::TestDatabase;

// The session's time zone is the login's to set; the server's days and times are not. Two far
// zones, a week behind and a week ahead of the server, would each move the session's date across
// the days below.
const char* const kFarZones[] = {"<-167>+167", "<+167>-167"};

// Company 901 judged by date: day 99001 yesterday and 99002 today on the server's clock, each
// with a product row (99101, 99102), written as the superuser, whose session keeps the
// server's zone.
class ServerTimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        // Plain writes as a login, to judge the row triggers themselves.
        testsupport::allowPlainQuotaWrites(admin);
        admin.exec(
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, current_date - 1), (99002, 901, current_date)");
        admin.exec(
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
            " values (99101, 99001, 90001, 10, 25), (99102, 99002, 90001, 10, 25)");
        today = admin.scalar("select current_date");
    }

    PgConnection farSession(const char* zone) const {
        PgConnection session = sqltest::librarySession(db, "demo_gerente");
        session.exec(std::string("set timezone = '") + zone + "'");
        return session;
    }

    TestDatabase db;
    PgConnection admin = db.connect();
    std::string today;
};

// The statement's outcome for a login, in a transaction rolled back afterwards: the rows it
// wrote, or "SQLSTATE message" of the error that refused it.
std::string outcome(const PgConnection& session, const std::string& statement) {
    session.exec("begin");
    const PgResult result(PQexec(session.handle(), statement.c_str()));
    const std::string seen = PQresultStatus(result.raw()) == PGRES_COMMAND_OK
                                 ? std::string(PQcmdTuples(result.raw()))
                                 : std::string(PQresultErrorField(result.raw(), PG_DIAG_SQLSTATE)) + ' ' +
                                       PQresultErrorField(result.raw(), PG_DIAG_MESSAGE_PRIMARY);
    session.exec("rollback");
    return seen;
}

TEST_F(ServerTimeZone, ADaysLockFollowsTheServersDateWhateverTheSessionsZone) {
    const std::string yesterday = admin.scalar("select to_char(current_date - 1, 'DD/MM/YYYY')");
    const std::string locked = "42501 VORTA-20016: A data de cota " + yesterday +
                               " está bloqueada; as cotas não podem ser alteradas.";
    const struct {
        const char* what;
        std::string statement;
        std::string outcome;
    } cases[] = {
        {"yesterday's quota",
         "update vorta_ven.disponibilidade_produto set quantidade = 99"
         " where id_disponibilidade_produto = 99101",
         locked},
        {"yesterday's quota through the save routine",
         "call pkg_cota_estoque_comercial.atualiza_produtos(99001, 901, current_date - 1, '{90001}', '{99}', "
         "'{0}')",
         locked},
        {"today's quota",
         "update vorta_ven.disponibilidade_produto set quantidade = 99"
         " where id_disponibilidade_produto = 99102",
         "1"},
        {"today's quota through the save routine",
         "call pkg_cota_estoque_comercial.atualiza_produtos(99002, 901, '" + today +
             "', '{90001}', '{99}', '{0}')",
         ""},
        {"a new day dated today",
         "insert into vorta_ven.disponibilidade_venda"
         " (id_disponibilidade_venda, codigo_empresa, data) values (99003, 901, '" +
             today + "'::date + 1)",
         "1"},
        {"a new day dated yesterday",
         "insert into vorta_ven.disponibilidade_venda"
         " (id_disponibilidade_venda, codigo_empresa, data) values (99003, 901, '" +
             today + "'::date - 1)",
         "42501 VORTA-20020: A data de cota não pode ser anterior à data de hoje."},
    };
    for (const char* zone : kFarZones) {
        const PgConnection session = farSession(zone);
        for (const auto& c : cases)
            EXPECT_EQ(outcome(session, c.statement), c.outcome) << zone << ": " << c.what;
        EXPECT_EQ(session.scalar("select pkg_cota_estoque_comercial.dia_bloqueado(99001)::text || '|' ||"
                                 " pkg_cota_estoque_comercial.dia_bloqueado(99002)::text"),
                  "true|false")
            << zone << ": the screen's lock test";
        EXPECT_EQ(session.scalar("select vorta.data_servidor()::date::text"), today)
            << zone << ": the program's clock";
    }
}

TEST_F(ServerTimeZone, HistoryStampsAreTheServersTime) {
    for (const char* zone : kFarZones) {
        const PgConnection session = farSession(zone);
        session.exec("update vorta_ven.disponibilidade_produto set quantidade = quantidade + 1"
                     " where id_disponibilidade_produto = 99102");
        // Both logs' last row of the product row, against the server's clock read by the superuser.
        EXPECT_EQ(
            admin.scalar("select bool_and(d between localtimestamp(0) - interval '1 minute'"
                         "                  and localtimestamp(0) + interval '1 second')::text"
                         "  from (select max(data_alteracao) d from vorta.parametro_log"
                         "         where chave_tabela = '99102'"
                         "        union all"
                         "        select max(data) from quorvel$aud.log_auditoria where chave = 99102) l"),
            "true")
            << zone;
    }
}

} // namespace
