/*
 * Tests the pkg_inconsistencia_contabil procedures in a fresh TestDatabase through a library
 * session as demo_gerente. registra_inconsistencia notes an inconsistency as pending, and
 * verifica_inconsistencia fails with a CTB_ONLINE error while any note is pending.
 * grava_inconsistencia moves pending notes into vorta_fis.inconsistencia_contabilizacao, and
 * zera_inconsistencia empties both the pending notes and those rows. The tests check this order of
 * calls, the count in the error text, and that the error's detail field carries the notes so they
 * can still be written after a rollback.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;
using Values = std::vector<std::string>;

// $1 to $3 are the company code, kind and description; usuario is not a parameter but comes out as
// the session's user.
const char* const kRegistra = "call pkg_inconsistencia_contabil.registra_inconsistencia($1, $2, $3)";
const char* const kVerifica = "call pkg_inconsistencia_contabil.verifica_inconsistencia()";

// Each row comes back as one pipe-joined string; when data is equal, especie decides the order, so
// Duplicata comes before Nota fiscal.
Values recorded(const PgConnection& session) {
    return session
        .exec("select codigo_empresa || '|' || especie || '|' || descricao_erro || '|' || usuario"
              " from vorta_fis.inconsistencia_contabilizacao order by data, especie")
        .column0();
}

TEST(AccountingInconsistencies, NotedThenRaisedAsCtbOnlineThenMovedByGrava) {
    TestDatabase db;
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    session.exec(kVerifica); // nothing pending: no error
    session.exec(kRegistra, {"901", "Nota fiscal", "Conta contábil 1.1.2 não encontrada"});
    session.exec(kRegistra, {"901", "Duplicata", "Histórico padrão ausente"});

    // Two pending notes give the plural wording; compare the singular text for one note below.
    EXPECT_EQ(session.failure(kVerifica), "CTB_ONLINE: existem 2 inconsistências contábeis.");
    EXPECT_EQ(recorded(session), Values{}) << "pending notes are not in the table yet";

    session.exec("call pkg_inconsistencia_contabil.grava_inconsistencia()");
    EXPECT_EQ(recorded(session),
              (Values{"901|Duplicata|Histórico padrão ausente|demo_gerente",
                      "901|Nota fiscal|Conta contábil 1.1.2 não encontrada|demo_gerente"}));
    session.exec(kVerifica); // moved: nothing pending any more

    // Clears the rows that grava just wrote, not only pending notes.
    session.exec("call pkg_inconsistencia_contabil.zera_inconsistencia()");
    EXPECT_EQ(recorded(session), Values{});
}

TEST(AccountingInconsistencies, ZeraClearsThePendingNotes) {
    TestDatabase db;
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    session.exec(kRegistra, {"901", "Nota fiscal", "Conta ausente"});
    EXPECT_EQ(session.failure(kVerifica), "CTB_ONLINE: existe 1 inconsistência contábil.");
    session.exec("call pkg_inconsistencia_contabil.zera_inconsistencia()");
    // With the note cleared, verifica passes and grava has nothing to write.
    session.exec(kVerifica);
    session.exec("call pkg_inconsistencia_contabil.grava_inconsistencia()");
    EXPECT_EQ(recorded(session), Values{});
}

// The detail field of the CTB_ONLINE error verifica_inconsistencia raises.
std::string ctbOnlineDetail(const PgConnection& session) {
    // Runs the call through PQexec so the detail field can be read from the result; when there is
    // no detail, an empty string is returned.
    const testsupport::PgResult result(PQexec(session.handle(), kVerifica));
    EXPECT_EQ(PQresultStatus(result.raw()), PGRES_FATAL_ERROR);
    const char* detail = PQresultErrorField(result.raw(), PG_DIAG_MESSAGE_DETAIL);
    return detail ? detail : "";
}

// The error carries the notes, so that grava_inconsistencia(notas) lists them whether a
// rollback took them (inside a transaction) or they are still pending (each statement on its
// own): listed once either way.
TEST(AccountingInconsistencies, TheNotesTheErrorCarriesAreListedOnceAfterARollbackOrWithout) {
    // Each pass gets a fresh database so its rows cannot leak into the other. In a transaction the
    // error aborts it and rollback drops the pending notes; without one they stay pending.
    for (const bool inTransaction : {true, false}) {
        TestDatabase db;
        const PgConnection session = sqltest::librarySession(db, "demo_gerente");
        if (inTransaction)
            session.exec("begin");
        // The single quotes check that the description comes back intact after travelling through
        // the detail text.
        session.exec(kRegistra, {"901", "Nota fiscal", "Conta 'contábil' 1.1.2 não encontrada"});
        // The five-argument form also sets chave and documento, checked below as "77 DP-9".
        session.exec("call pkg_inconsistencia_contabil.registra_inconsistencia($1, $2, $3, $4, $5)",
                     {"901", "Duplicata", "Histórico padrão ausente", "77", "DP-9"});
        const std::string detail = ctbOnlineDetail(session);
        if (inTransaction)
            session.exec("rollback");
        EXPECT_EQ(recorded(session), Values{}) << inTransaction;

        session.exec("call pkg_inconsistencia_contabil.grava_inconsistencia($1)", {detail});
        EXPECT_EQ(recorded(session),
                  (Values{"901|Duplicata|Histórico padrão ausente|demo_gerente",
                          "901|Nota fiscal|Conta 'contábil' 1.1.2 não encontrada|demo_gerente"}))
            << inTransaction;
        // Only the five-argument note has a non-null chave, so the scalar sees exactly that row.
        EXPECT_EQ(
            session.scalar("select chave || ' ' || documento from vorta_fis.inconsistencia_contabilizacao"
                           " where chave is not null"),
            "77 DP-9");
        // In the pass without a transaction this shows that grava with notes also cleared the
        // still-pending copies.
        session.exec(kVerifica); // nothing pending
    }
}

// Why two statements: a note taken by the statement that fails is undone with it.
TEST(AccountingInconsistencies, ANoteOfTheFailingStatementItselfIsLost) {
    TestDatabase db;
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    session.failure(
        "do $$ begin"
        " call pkg_inconsistencia_contabil.registra_inconsistencia(901, 'Nota fiscal', 'Conta ausente');"
        " call pkg_inconsistencia_contabil.verifica_inconsistencia();"
        " end $$");
    // Passes because the failing do block took its own note back with it.
    session.exec(kVerifica);
}

} // namespace
