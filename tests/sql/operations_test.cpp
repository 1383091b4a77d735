/*
 * Checks vorta.operacao: each transaction that writes quotas gets one operation row. The row is
 * named by pkg_cota_estoque_comercial.marca_operacao when the writer calls it, or is a 'gravacao'
 * otherwise, and both logs point at it through id_operacao. The fixture seeds day 99001 of company
 * 901, day 99002 of company 902 and company 902's parametros. Each test snapshots the highest log
 * ids before a step, then lists the operations named by log rows written after them.
 */
#include "quota_rows.h"
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every write of quotas is one operation per transaction, named by the history rows it made.
namespace {

using sqltest::kAtualizaProdutos;
using sqltest::kQuotaDate;
using testsupport::PgConnection;
using testsupport::TestDatabase;

// Fixture holding the seeded days and the helpers that read operations and log ids as admin.
class Operations : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        admin.exec(
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15'), (99002, 902, '2030-01-15')");
        // Company 902 gets its parameters so that the save can run on its day 99002.
        admin.exec(
            "insert into vorta_ven.parametros (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar)"
            " values (902, 'D', 'P')");
    }

    // One product quota of a day written as the save writes it.
    static void writeQuota(const PgConnection& session, const char* day, const char* company,
                           const char* quantity) {
        // The product and both quantity arguments are PostgreSQL array literals, so "10" is sent
        // as "{10}", and the last parameter is bound as null.
        session.exec(kAtualizaProdutos,
                     {day, company, kQuotaDate, "{90001}", std::string("{") + quantity + "}",
                      std::string("{") + quantity + "}", std::nullopt});
    }

    // "kind login company" of an operation, as the superuser reads it.
    std::string operation(const std::string& id) const {
        // A null company shows as '-'.
        return admin.scalar("select tipo || ' ' || usuario || ' ' || coalesce(codigo_empresa::text, '-')"
                            "  from vorta.operacao where id_operacao = $1",
                            {id});
    }

    // The operations named by the log rows written after the given ids, distinct, in order.
    std::vector<std::string> operationsLogged(const std::string& parameters,
                                              const std::string& audits) const {
        // coalesce maps log rows without an operation to "none", so such rows appear in the result
        // and fail the comparison. Ids are compared as text, which is why the order is "order by
        // 1" on strings.
        return admin
            .exec(
                "select distinct coalesce(id_operacao::text, 'none') from ("
                "  select id_operacao from vorta.parametro_log where id_parametro_log > $1::numeric"
                "  union all"
                "  select id_operacao from quorvel$aud.log_auditoria where id_log_auditoria > $2::numeric) l"
                " order by 1",
                {parameters, audits})
            .column0();
    }

    // coalesce gives "0" on an empty log, so "> 0" then takes every row.
    std::string lastParameterLog() const {
        return admin.scalar("select coalesce(max(id_parametro_log), 0) from vorta.parametro_log");
    }
    std::string lastAudit() const {
        return admin.scalar("select coalesce(max(id_log_auditoria), 0) from quorvel$aud.log_auditoria");
    }

    TestDatabase db;
    PgConnection admin = db.connect();
};

// Two marked writes in one transaction, then one unmarked write, checked against the operations
// table and both logs.
TEST_F(Operations, ATransactionIsOneOperationOfTheKindItsWriterNamed) {
    PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const std::string parameters = lastParameterLog();
    const std::string audits = lastAudit();
    // The server clock is read before and after the transaction, bracketing the operation's
    // recorded date.
    const std::string before = admin.scalar("select vorta.data_servidor(clock_timestamp())");

    session.exec("begin");
    const std::string marked = session.scalar("select pkg_cota_estoque_comercial.marca_operacao('copia')");
    // 10 and then 12 in the same transaction. alteracoes_operacao later reports 0>12: what the
    // operation found before its first write and what its last write left.
    writeQuota(session, "99001", "901", "10");
    writeQuota(session, "99001", "901", "12");
    // Marking again within the transaction names the same operation.
    EXPECT_EQ(session.scalar("select pkg_cota_estoque_comercial.marca_operacao('copia')"), marked);
    session.exec("commit");

    EXPECT_EQ(operation(marked), "copia demo_gerente 901");
    // Two writes, one operation.
    EXPECT_EQ(operationsLogged(parameters, audits), std::vector<std::string>{marked});
    const std::string after = admin.scalar("select vorta.data_servidor(clock_timestamp())");
    EXPECT_EQ(admin.scalar("select data between $2::timestamp and $3::timestamp from vorta.operacao"
                           " where id_operacao = $1",
                           {marked, before, after}),
              "t");

    // A transaction whose writer named no kind is a save; each transaction is an operation.
    const std::string next = lastParameterLog();
    const std::string nextAudits = lastAudit();
    // Without begin this runs as a transaction of its own, so it gets a new operation with the
    // default kind.
    writeQuota(session, "99001", "901", "14");
    const std::vector<std::string> logged = operationsLogged(next, nextAudits);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front(), marked);
    EXPECT_EQ(operation(logged.front()), "gravacao demo_gerente 901");

    // What it changed: the quota from what the operation found to what it left.
    EXPECT_EQ(
        admin.scalar("select string_agg(tipo_linha || ' ' || sequencial_produto || ' ' || quantidade_antes"
                     "       || '>' || quantidade_escrita, ',')"
                     "  from vorta.alteracoes_operacao($1)",
                     {marked}),
        "P 90001 0>12");
}

// Marks one 'importacao' operation, then tries to forge or relabel operations and expects each
// attempt to fail.
TEST_F(Operations, ALoginCannotPutItsRowsInAnotherOperationNorWriteOperations) {
    PgConnection session = sqltest::librarySession(db, "demo_gerente");
    session.exec("begin");
    const std::string first =
        session.scalar("select pkg_cota_estoque_comercial.marca_operacao('importacao')");
    writeQuota(session, "99001", "901", "10");
    session.exec("commit");

    const struct {
        const char* what;
        const char* statement;
    } refused[] = {
        {"insert an operation", "insert into vorta.operacao (transacao, tipo, usuario, data)"
                                " values (pg_current_xact_id(), 'gravacao', session_user, localtimestamp)"},
        {"move an operation to its transaction",
         "update vorta.operacao set transacao = pg_current_xact_id()"},
        {"rename a log row's operation", "update vorta.parametro_log set id_operacao = 1"},
        {"name a kind the server does not know", "select pkg_cota_estoque_comercial.marca_operacao('outra')"},
        {"name no kind", "select pkg_cota_estoque_comercial.marca_operacao(null)"},
    };
    // Any error counts here, not only a permission error, since unknown or null kinds are rejected
    // by the routine.
    for (const auto& attempt : refused) {
        SCOPED_TRACE(attempt.what);
        EXPECT_FALSE(session.failure(attempt.statement).empty());
    }
    // Another transaction's mark is an operation of its own.
    session.exec("begin");
    // A new transaction's mark returns a new id even with the same kind.
    EXPECT_NE(session.scalar("select pkg_cota_estoque_comercial.marca_operacao('importacao')"), first);
    writeQuota(session, "99001", "901", "11");
    session.exec("commit");
    // None of the attempts above changed the first operation's kind, login or company.
    EXPECT_EQ(operation(first), "importacao demo_gerente 901");
}

TEST_F(Operations, ALoginReadsTheOperationsOfItsCompaniesOnly) {
    // Company 902 is not one the demo logins work with; the superuser writes its day.
    writeQuota(admin, "99002", "902", "5");
    // The session writes company 901's day after admin has written company 902's day 99002.
    PgConnection session = sqltest::librarySession(db, "demo_gerente");
    writeQuota(session, "99001", "901", "7");

    // Both companies have an operation, but the session sees only 901's.
    EXPECT_EQ(session.scalar("select string_agg(distinct codigo_empresa::text, ',') from vorta.operacao"
                             " where codigo_empresa in (901, 902)"),
              "901");
    // Asking for 902's day returns no rows rather than an error.
    EXPECT_EQ(session.scalar("select count(*) from pkg_cota_estoque_comercial.operacoes_dia(99002)"), "0");
    EXPECT_EQ(session.scalar("select tipo || ' ' || usuario || ' ' || cotas_alteradas"
                             "  from pkg_cota_estoque_comercial.operacoes_dia(99001)"),
              "gravacao demo_gerente 1");
}

} // namespace
