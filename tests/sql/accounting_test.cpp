#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;
using Values = std::vector<std::string>;

const char* const kRegistra = "call pkg_inconsistencia_contabil.registra_inconsistencia($1, $2, $3)";
const char* const kVerifica = "call pkg_inconsistencia_contabil.verifica_inconsistencia()";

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

    EXPECT_EQ(session.failure(kVerifica), "CTB_ONLINE: existem 2 inconsistências contábeis.");
    EXPECT_EQ(recorded(session), Values{}) << "pending notes are not in the table yet";

    session.exec("call pkg_inconsistencia_contabil.grava_inconsistencia()");
    EXPECT_EQ(recorded(session),
              (Values{"901|Duplicata|Histórico padrão ausente|demo_gerente",
                      "901|Nota fiscal|Conta contábil 1.1.2 não encontrada|demo_gerente"}));
    session.exec(kVerifica); // moved: nothing pending any more

    session.exec("call pkg_inconsistencia_contabil.zera_inconsistencia()");
    session.exec("delete from vorta_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(recorded(session), Values{});
}

TEST(AccountingInconsistencies, ZeraClearsThePendingNotes) {
    TestDatabase db;
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    session.exec(kRegistra, {"901", "Nota fiscal", "Conta ausente"});
    EXPECT_EQ(session.failure(kVerifica), "CTB_ONLINE: existe 1 inconsistência contábil.");
    session.exec("call pkg_inconsistencia_contabil.zera_inconsistencia()");
    session.exec(kVerifica);
    session.exec("call pkg_inconsistencia_contabil.grava_inconsistencia()");
    EXPECT_EQ(recorded(session), Values{});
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
    session.exec(kVerifica);
}

} // namespace
