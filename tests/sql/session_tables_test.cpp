/*
 * Tests that the library's session-private tables show each connection only its own rows. The
 * tables are vorta.vorta_session, vorta.clausula_in and vorta_fis.inconsistencia_contabilizacao.
 * writeRows puts one tagged row in each table and seenRows reads them back through the library's
 * names. storedRows counts the base tables under vorta_sessao, which hold every session's rows, to
 * follow the cleanup routine vorta.limpa_sessoes_encerradas. The tests cover four cases: other
 * sessions and logins, ended sessions, changed session settings and hostile operators, and
 * day-first dates in the in-list table.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;
using Values = std::vector<std::string>;

// Writes one row of each session-private table, tagged.
void writeRows(const PgConnection& session, const std::string& tag) {
    // Each call adds exactly one row to each of the three tables, so every session's expected view
    // is three rows.
    session.exec("insert into vorta.vorta_session (name, c_value, n_value) values ('*BDE*LANGUAGE', $1, 1)",
                 {tag});
    session.exec("insert into vorta.clausula_in (chave, caracter) values (10, $1)", {tag});
    // The accounting inconsistency is first registered and then saved by grava_inconsistencia.
    // Only after the save does it appear in inconsistencia_contabilizacao.
    session.exec("call pkg_inconsistencia_contabil.registra_inconsistencia($1, $2, $3)",
                 {"901", "Teste", tag});
    session.exec("call pkg_inconsistencia_contabil.grava_inconsistencia()");
}

// What a session sees of each table, tags in table order.
Values seenRows(const PgConnection& session) {
    // Prefixing each value with its table name and sorting on that text gives a fixed order: ctb,
    // then in, then session.
    return session
        .exec("select 'session:' || c_value from vorta.vorta_session"
              " union all select 'in:' || caracter from vorta.clausula_in"
              " union all select 'ctb:' || descricao_erro from vorta_fis.inconsistencia_contabilizacao"
              " order by 1")
        .column0();
}

Values rowsOf(const std::string& tag) {
    // Listed in the same sorted order that seenRows returns, so the vectors compare equal element
    // by element.
    return {"ctb:" + tag, "in:" + tag, "session:" + tag};
}

TEST(SessionTables, EachSessionSeesAndDeletesOnlyItsOwnRows) {
    TestDatabase db;
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    const PgConnection other = sqltest::librarySession(db, "demo_vendedor");
    // A plain connection from the test database, used below as the superuser.
    const PgConnection superuser = db.connect();
    writeRows(first, "first");
    writeRows(second, "second");
    writeRows(other, "other");

    EXPECT_EQ(seenRows(first), rowsOf("first"));
    EXPECT_EQ(seenRows(second), rowsOf("second")) << "same login, another session";
    EXPECT_EQ(seenRows(other), rowsOf("other"));
    // The superuser wrote nothing through these names, so it sees none of the other sessions'
    // rows.
    EXPECT_EQ(seenRows(superuser), Values{}) << "a superuser is a session like any other";

    // The library's clearing statements.
    second.exec("call vorta.apaga_parametros_sessao()");
    second.exec("call vorta.limpa_clausula_in(10)");
    second.exec("call pkg_inconsistencia_contabil.zera_inconsistencia()");
    // A bare delete run by another connection reaches only that connection's rows, so first's and
    // other's in-list rows must survive it.
    superuser.exec("delete from vorta.clausula_in");
    // All three library clearing calls together leave second with nothing.
    EXPECT_EQ(seenRows(second), Values{});
    EXPECT_EQ(seenRows(first), rowsOf("first"));
    EXPECT_EQ(seenRows(other), rowsOf("other"));
}

TEST(SessionTables, AnEndedSessionsRowsStayInvisible) {
    TestDatabase db;
    // The session is a temporary that lasts only for this statement. The next statement opens a
    // new connection with the same login and must not inherit the rows.
    writeRows(sqltest::librarySession(db, "demo_gerente"), "ended");
    EXPECT_EQ(seenRows(sqltest::librarySession(db, "demo_gerente")), Values{});
}

// Rows of every session-private table, counted in the base tables.
std::string storedRows(const PgConnection& superuser) {
    // Reads the base tables directly, across all sessions, as "session/in/inconsistency/conflict"
    // counts. For example, 3/3/3/3 means three rows in each.
    return superuser.scalar(
        "select (select count(*) from vorta_sessao.vorta_session) || '/' ||"
        "       (select count(*) from vorta_sessao.clausula_in) || '/' ||"
        "       (select count(*) from vorta_sessao.inconsistencia_contabilizacao) || '/' ||"
        "       (select count(*) from vorta_sessao.conflito_cota)");
}

// Opens sessions that each leave rows behind and end.
void endSessionsWithRows(const TestDatabase& db, const PgConnection& superuser, int sessions) {
    // Each ending session leaves one row in each of the four base tables. Its connection is the
    // loop's local variable and ends with each iteration.
    for (int session = 0; session < sessions; ++session) {
        const PgConnection ending = sqltest::librarySession(db, "demo_gerente");
        writeRows(ending, "ended");
        // Conflicts are listed by the saving routines only.
        superuser.exec("insert into vorta_sessao.conflito_cota (sessao, sequencial_produto) values ('" +
                       ending.scalar("select vorta.sessao_atual()") + "', 1)");
    }
    // A closed connection's backend leaves a moment later.
    superuser.exec("do $$ begin"
                   "  for i in 1..500 loop"
                   "    exit when (select count(*) from pg_stat_activity"
                   "                where datname = current_database() and usename = 'demo_gerente') = 0;"
                   "    perform pg_sleep(0.01);"
                   "  end loop; end $$");
}

TEST(SessionTables, RowsOfEndedSessionsGoAndTheTablesDoNotGrowWithSessions) {
    TestDatabase db;
    const PgConnection superuser = db.connect();
    endSessionsWithRows(db, superuser, 3);
    // Three ended sessions, each with one row per table, give 3/3/3/3.
    ASSERT_EQ(storedRows(superuser), "3/3/3/3");

    // A different login is used so the wait in endSessionsWithRows does not stall on this
    // connection.
    const PgConnection live = sqltest::librarySession(db, "demo_vendedor");
    writeRows(live, "live");
    for (int round = 0; round < 3; ++round) {
        // Round 0 clears 3 ended sessions × 4 tables = 12. Each later round clears the 2 sessions
        // ended at the end of the round before: 2 × 4 = 8. The calling session has written
        // nothing, so it adds nothing.
        EXPECT_EQ(
            sqltest::librarySession(db, "demo_gerente").scalar("select vorta.limpa_sessoes_encerradas()"),
            round == 0 ? "12" : "8")
            << "the ended sessions' rows, one key per table";
        // Only the live session's three rows remain, and it has no conflict row, so the count is
        // 1/1/1/0.
        EXPECT_EQ(storedRows(superuser), "1/1/1/0")
            << "a live session keeps its rows (round " << round << ")";
        endSessionsWithRows(db, superuser, 2);
    }
    EXPECT_EQ(seenRows(live), rowsOf("live"));
    // Two sessions ended in the last round. With the limit of 1, only one of them is cleared in
    // each of the 4 tables, giving 4.
    EXPECT_EQ(sqltest::librarySession(db, "demo_gerente").scalar("select vorta.limpa_sessoes_encerradas(1)"),
              "4")
        << "one ended session per table at most";
}

TEST(SessionTables, TheSessionKeyDoesNotDependOnSessionSettings) {
    TestDatabase db;
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    writeRows(session, "mine");
    // A different time zone and datestyle are set before reading back, so the rows stay visible
    // only if matching them to the session does not depend on these settings.
    session.exec("set timezone = 'America/Sao_Paulo'");
    session.exec("set datestyle = 'SQL, MDY'");
    session.exec("call vorta.set_nls_parameters()");
    EXPECT_EQ(seenRows(session), rowsOf("mine"));

    // Operators of a schema put before pg_catalog do not reach the key either.
    db.connect().exec("create schema ardil; grant usage on schema ardil to public;"
                      "create function ardil.junta(text, text) returns text language sql as 'select ''x''';"
                      "create operator ardil.|| (leftarg = text, rightarg = text, function = ardil.junta);"
                      "create function ardil.igual(int, int) returns boolean language sql as 'select false';"
                      "create operator ardil.= (leftarg = int, rightarg = int, function = ardil.igual)");
    session.exec("set search_path = ardil, pg_catalog, public");
    // One row of each of the three tables, written before the search path changed.
    EXPECT_EQ(session.scalar("select (select count(*) from vorta.vorta_session)"
                             "     + (select count(*) from vorta.clausula_in)"
                             "     + (select count(*) from vorta_fis.inconsistencia_contabilizacao)"),
              "3");
}

TEST(SessionTables, InListDatesAreTypedDayFirst) {
    TestDatabase db;
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    session.exec("call vorta.set_nls_parameters()");
    // The date-time is typed day first. It is read back as ISO text showing 16 December, so the
    // in-list insert parses it under set_nls_parameters.
    session.exec("insert into vorta.clausula_in (chave, data) values ($1, $2)", {"3", "16/12/2026 08:30:00"});
    EXPECT_EQ(session.scalar("select data::text from vorta.clausula_in where chave = 3"),
              "2026-12-16 08:30:00");
}

} // namespace
