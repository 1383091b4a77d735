/*
 * Checks, per login, which quota rows a session may read and write in the sales availability
 * tables, each rule probed both as the plain login and after the library's SET ROLE. The fixture
 * builds the quota world and adds days, product, region and sector rows for companies 901 and 902.
 * Each test lists probes: a login, one or more SQL statements, and the exact outcome expected.
 * expectOutcomes opens a fresh session per probe, and outcome runs the statements in a transaction
 * it rolls back, so every probe starts from the same SetUp state and sees no other probe's writes.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <span>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::PgResult;
using testsupport::TestDatabase;

// Beside the quota world (901 judged by date, every demo login may work with it):
//   901: day 99001 open (2030-01-15), 99002 locked (dated 2020), 99003 a campaign day;
//   902, judged by its latest day, for demo_gerente only: 99011 (2030-01-10) locked by the
//   later 99012 (2030-01-20), which a later campaign day 99013 does not lock.
//   Product rows 99101, 99102, 99103, 99111 and 99112 of 90001 on those days; under 99101
//   region rows 99201 (90001) and 99202 (90002), sector rows 99301 (9001) and 99302 (9002);
//   under 99112 region row 99211 (90004). 902 splits its quotas over regions: its product
//   rows are written with quota 0 and then hold the sum of their region rows, so the logs of
//   99112 hold its insert and its roll-up to 5 (quota and weight).
//   demo_vendedor sees region 90001 (sector 9001) of 901 only.
class RowRights : public ::testing::Test {
protected:
    // Runs before each test on the admin connection. The inserts go parents first (campaigns, then
    // days, then product rows, then region and sector rows), so every row written refers to one
    // written before it.
    void SetUp() override {
        // Seeds the base world that every row below refers to, so it has to run first.
        sqltest::buildQuotaWorld(admin);
        // Plain writes as a login, to judge the row triggers themselves.
        testsupport::allowPlainQuotaWrites(admin);
        // The 'R' split for 902 is why 99111 and 99112 start at quantity and weight 0: once region
        // row 99211 is written at 5, 99112 holds 5, and the log probes count its two entries.
        const char* const statements[] = {
            "insert into vorta_ven.parametros (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar)"
            " values (902, 'U', 'R')",
            "insert into vorta.empresa_usuario (usuario, codigo_empresa) values ('demo_gerente', 902)",
            "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda) values "
            "('demo_vendedor', "
            "90001)",
            "insert into vorta_ven.campanha_fifo"
            " (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_inicial, data_vigencia_final)"
            " values (9901, 901, 'Campanha 901', '2030-01-01', '2030-01-31'),"
            "        (9902, 902, 'Campanha 902', '2030-01-01', '2030-01-31')",
            "insert into vorta_ven.disponibilidade_venda"
            " (id_disponibilidade_venda, codigo_empresa, data, id_campanha_fifo)"
            " values (99001, 901, '2030-01-15', null), (99002, 901, '2020-01-15', null),"
            "        (99003, 901, '2030-01-15', 9901), (99011, 902, '2030-01-10', null),"
            "        (99012, 902, '2030-01-20', null), (99013, 902, '2030-01-25', 9902)",
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
            " values (99101, 99001, 90001, 10, 25), (99102, 99002, 90001, 10, 25), (99103, 99003, 90001, 10, "
            "25),"
            "        (99111, 99011, 90001, 0, 0), (99112, 99012, 90001, 0, 0)",
            "insert into vorta_ven.disponibilidade_regiao"
            " (id_disponibilidade_regiao, id_disponibilidade_produto, sequencial_regiao_venda, "
            "quantidade_inicial)"
            " values (99201, 99101, 90001, 5), (99202, 99101, 90002, 5), (99211, 99112, 90004, 5)",
            "insert into vorta_ven.disponibilidade_setor"
            " (id_disponibilidade_setor, id_disponibilidade_produto, sequencial_setor_venda, "
            "quantidade_inicial)"
            " values (99301, 99101, 9001, 5), (99302, 99101, 9002, 5)",
        };
        // Run as admin, outside any probe's transaction, so these rows stay for every probe of the
        // test.
        for (const char* statement : statements)
            admin.exec(statement);
    }

    TestDatabase db;
    // Members are built in declaration order, and this initializer connects through db, so db must
    // stay declared above admin.
    PgConnection admin = db.connect();
};

// What statements do for a login, in a transaction rolled back afterwards: the rows the last
// one wrote or read, or "SQLSTATE message" of the error that refused it.
std::string outcome(const PgConnection& session, const std::string& statements) {
    // The explicit begin makes all of a probe's statements one transaction, which the rollback
    // below discards. A probe's writes therefore never reach the next probe or the other role's
    // run.
    session.exec("begin");
    // PQexec sends the whole string, which may hold several statements separated by semicolons. It
    // stops at the first that fails and returns only the last result, so a multi-statement probe
    // is judged by its final statement or by its first error.
    const PgResult result(PQexec(session.handle(), statements.c_str()));
    std::string seen;
    switch (PQresultStatus(result.raw())) {
    case PGRES_COMMAND_OK:
        // This is the affected row count as text for insert, update and delete. For CALL it is
        // empty, which is why the allowed exclui_regiao probe expects "".
        seen = PQcmdTuples(result.raw());
        break;
    case PGRES_TUPLES_OK:
        // This is the number of rows a select returned, e.g. "3" for demo_gerente's three days of
        // company 902.
        seen = std::to_string(result.rows());
        break;
    default:
        // Gives text such as "42501 VORTA-20012: Sem permissão para alterar cotas.", the shape the
        // constants below follow.
        seen = std::string(PQresultErrorField(result.raw(), PG_DIAG_SQLSTATE)) + ' ' +
               PQresultErrorField(result.raw(), PG_DIAG_MESSAGE_PRIMARY);
    }
    // Also ends the transaction that a failed statement left aborted.
    session.exec("rollback");
    return seen;
}

// One check: the login to connect as, a label for failure messages, the statements handed to
// outcome, and the exact text outcome must return.
struct Probe {
    const char* login;
    const char* what;
    const char* statements;
    const char* outcome;
};

// The refusal when a login that lacks company 902 writes a 902 day, or a row under one, directly
// or through a routine.
const char* const kCompanyRefused = "42501 VORTA-20010: Sem permissão para alterar as cotas da empresa 902.";
// The refusal for direct writes of sold or campaign figures, on product, region or sector rows,
// whatever the day.
const char* const kSoldByServer =
    "42501 VORTA-20023: As quantidades vendidas e de campanha são calculadas pelo "
    "servidor e não podem ser gravadas diretamente.";
// The refusal for quotas of 901's day 99002, locked because its 2020 date lies before today.
const char* const kLocked901 =
    "42501 VORTA-20016: A data de cota 15/01/2020 está bloqueada; as cotas não podem ser alteradas.";

// Each probe runs for the login as it connects and after SET ROLE vorta_user, as the library
// runs: the rules follow the login either way.
void expectOutcomes(const TestDatabase& db, std::span<const Probe> probes) {
    // Every probe runs as the plain login first, then every probe runs again through the library
    // session.
    for (const bool libraryRole : {false, true}) {
        for (const Probe& probe : probes) {
            // Each probe gets a new connection, so neither a SET ROLE nor any setting carries over
            // into the next probe.
            const PgConnection session =
                libraryRole ? sqltest::librarySession(db, probe.login) : db.connect(probe.login);
            // The streamed text names the login, the role and the label, so a failure shows which
            // of the two runs broke.
            EXPECT_EQ(outcome(session, probe.statements), probe.outcome)
                << probe.login << (libraryRole ? " as vorta_user" : "") << ": " << probe.what;
        }
    }
}

TEST_F(RowRights, ALoginReadsAndWritesOnlyTheQuotasOfItsCompanies) {
    // Reads of another company's rows return no rows rather than an error, and updating a 902 row
    // it cannot see changes 0 rows. Writes aimed at 902 are refused with kCompanyRefused.
    // demo_gerente counts 3 days of 902 (99011, 99012, 99013), and for 99112 it counts 2 log and 2
    // audit rows.
    const Probe probes[] = {
        {"demo_gerente", "its company's days",
         "select * from vorta_ven.disponibilidade_venda where codigo_empresa = 902", "3"},
        {"demo_vendedor", "another company's days",
         "select * from vorta_ven.disponibilidade_venda where codigo_empresa = 902", "0"},
        {"demo_gerente", "its company's product rows",
         "select * from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = 99012", "1"},
        {"demo_vendedor", "another company's product rows",
         "select * from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = 99012", "0"},
        {"demo_gerente", "its company's region rows",
         "select * from vorta_ven.disponibilidade_regiao where id_disponibilidade_produto = 99112", "1"},
        {"demo_vendedor", "another company's region rows",
         "select * from vorta_ven.disponibilidade_regiao where id_disponibilidade_produto = 99112", "0"},
        {"demo_gerente", "its company's parameter log",
         "select * from vorta.parametro_log where chave_tabela = '99112'", "2"},
        {"demo_vendedor", "another company's parameter log",
         "select * from vorta.parametro_log where chave_tabela = '99112'", "0"},
        {"demo_gerente", "its company's audit log",
         "select * from quorvel$aud.log_auditoria where chave = 99112", "2"},
        {"demo_vendedor", "another company's audit log",
         "select * from quorvel$aud.log_auditoria where chave = 99112", "0"},
        {"demo_gerente", "its company", "select * from vorta_fis.empresa where codigo_empresa = 902", "1"},
        {"demo_vendedor", "another company", "select * from vorta_fis.empresa where codigo_empresa = 902",
         "0"},
        {"demo_vendedor", "a day of another company",
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99021, 902, '2030-02-01')",
         kCompanyRefused},
        {"demo_vendedor", "a day moved to another company",
         "update vorta_ven.disponibilidade_venda set codigo_empresa = 902 where id_disponibilidade_venda = "
         "99001",
         kCompanyRefused},
        {"demo_vendedor", "a product row on another company's day",
         "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
         "id_disponibilidade_venda,"
         " sequencial_produto, quantidade) values (99121, 99012, 90002, 5)",
         kCompanyRefused},
        {"demo_vendedor", "another company's product row, which it does not see",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99112",
         "0"},
        {"demo_vendedor", "another company's day through the save routine",
         "call pkg_cota_estoque_comercial.atualiza_produtos(99012, 902, '2030-01-20', '{90001}', '{99}', "
         "'{0}')",
         kCompanyRefused},
        // The routines read as their owner: a day taken is remembered for the transaction, and a
        // remembered day made up by the login must not let it read another company's quota
        // (a conflict would list the stored value).
        {"demo_vendedor", "another company's day through the save routine, its day made up as taken",
         "select pkg_cota_estoque_comercial.trava_dia(99001);"
         "select set_config('vorta.dia_travado', txid_current() || '|99012', true);"
         "call pkg_cota_estoque_comercial.atualiza_produtos(99012, 902, '2030-01-20', '{90001}', '{99}', "
         "'{0}',"
         " '{5}')",
         kCompanyRefused},
        {"demo_vendedor", "its company's product row",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99101",
         "1"},
    };
    // The forged probe sets vorta.dia_travado as transaction-local (third argument true), prefixed
    // with txid_current() so it names the running transaction. The call on 99012 must still be
    // refused for 902.
    expectOutcomes(db, probes);
}

// In the quota world, demo_visitante may include and delete but not change, and demo_vendedor may
// change but not delete, as the outcomes below expect.
TEST_F(RowRights, IncludingChangingAndDeletingNeedTheirRights) {
    // A day's delete reports 1 even though its product, region and sector rows go with it.
    // exclui_regiao needs the right to change, and when it is allowed it returns "" as a CALL.
    const Probe probes[] = {
        {"demo_visitante", "a new day with the right to include",
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99021, 901, '2030-02-01')",
         "1"},
        {"demo_visitante", "a day's date without the right to change",
         "update vorta_ven.disponibilidade_venda set data = '2030-02-01' where id_disponibilidade_venda = "
         "99001",
         "42501 VORTA-20012: Sem permissão para alterar cotas."},
        {"demo_visitante", "a quota without the right to change",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99101",
         "42501 VORTA-20012: Sem permissão para alterar cotas."},
        {"demo_visitante", "the rebuild's deletes without the right to change",
         "call pkg_cota_estoque_comercial.exclui_regiao(99001)",
         "42501 VORTA-20012: Sem permissão para alterar cotas."},
        {"demo_visitante", "a day with the right to delete, its rows with it",
         "delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99001", "1"},
        {"demo_vendedor", "a day without the right to delete",
         "delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99001",
         "42501 VORTA-20013: Sem permissão para excluir cotas."},
        {"demo_vendedor", "the rebuild's deletes with the right to change",
         "call pkg_cota_estoque_comercial.exclui_regiao(99001)", ""},
    };
    expectOutcomes(db, probes);
}

// demo_vendedor sees region 90001 and sector 9001 of 901 only.
TEST_F(RowRights, RegionsAndSectorsAreWrittenOnlyWhereTheLoginSeesThem) {
    // On insert or move, the region that is checked is the new one. Inserting at 90004, or moving
    // 99201 to 90003, names that region in the refusal. demo_gerente sees every region, so it
    // updates both region rows of 99101 and gets "2".
    const Probe probes[] = {
        {"demo_vendedor", "a region it sees",
         "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 9 where id_disponibilidade_regiao "
         "= "
         "99201",
         "1"},
        {"demo_vendedor", "a region it does not see",
         "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 9 where id_disponibilidade_regiao "
         "= "
         "99202",
         "42501 VORTA-20014: Sem permissão para alterar as cotas da região de venda 90002 na empresa 901."},
        {"demo_vendedor", "a region it does not see, through the breakdown routine",
         "call pkg_cota_estoque_comercial.atualiza_partes('R', 99001, 901, '2030-01-15', '{90002}', "
         "'{90002}', "
         "'{9}')",
         "42501 VORTA-20014: Sem permissão para alterar as cotas da região de venda 90002 na empresa 901."},
        {"demo_vendedor", "a region of another company on its company's day",
         "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
         "id_disponibilidade_produto,"
         " sequencial_regiao_venda, quantidade_inicial) values (99221, 99101, 90004, 9)",
         "42501 VORTA-20014: Sem permissão para alterar as cotas da região de venda 90004 na empresa 901."},
        {"demo_vendedor", "a row moved to a region it does not see",
         "update vorta_ven.disponibilidade_regiao set sequencial_regiao_venda = 90003"
         " where id_disponibilidade_regiao = 99201",
         "42501 VORTA-20014: Sem permissão para alterar as cotas da região de venda 90003 na empresa 901."},
        {"demo_vendedor", "a sector it sees",
         "update vorta_ven.disponibilidade_setor set quantidade_inicial = 9 where id_disponibilidade_setor = "
         "99301",
         "1"},
        {"demo_vendedor", "a sector it does not see",
         "update vorta_ven.disponibilidade_setor set quantidade_inicial = 9 where id_disponibilidade_setor = "
         "99302",
         "42501 VORTA-20015: Sem permissão para alterar as cotas do setor de venda 9002 na empresa 901."},
        {"demo_gerente", "every region for who sees them all",
         "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 9 where "
         "id_disponibilidade_produto = "
         "99101",
         "2"},
    };
    expectOutcomes(db, probes);
}

// 99002 is locked by its 2020 date, 99103 by its campaign, and 99111 by the later ordinary day
// 99012. 99112 stays open because the only later day, 99013, is a campaign day.
TEST_F(RowRights, TheQuotasOfLockedAndCampaignDaysStayButTheirSoldUnitsFollowTheOrders) {
    // The recount still writes on a locked day: set_vendido_pedidos_carteira on 99002 leaves 22
    // sold on 99102. In the same-transaction probe, the first update of 99112 succeeds. Day 99014
    // (2030-01-30) then makes 99012 no longer the latest, so the second update is refused for
    // 20/01/2030.
    const Probe probes[] = {
        {"demo_gerente", "a quota of a day before today",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99102",
         kLocked901},
        {"demo_gerente", "a quota of a day before today, through the save routine",
         "call pkg_cota_estoque_comercial.atualiza_produtos(99002, 901, '2020-01-15', '{90001}', '{99}', "
         "'{0}')",
         kLocked901},
        {"demo_gerente", "a new product row on a day before today",
         "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
         "id_disponibilidade_venda,"
         " sequencial_produto) values (99121, 99002, 90002)",
         kLocked901},
        {"demo_gerente", "a product row of a day before today",
         "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99102",
         kLocked901},
        {"demo_gerente", "an open day's row moved to a day before today",
         "update vorta_ven.disponibilidade_produto set id_disponibilidade_venda = 99002"
         " where id_disponibilidade_produto = 99101",
         kLocked901},
        {"demo_gerente", "the sold units of a day before today, written by the login",
         "update vorta_ven.disponibilidade_produto set quantidade_venda = 7, peso_venda = 17.5"
         " where id_disponibilidade_produto = 99102",
         kSoldByServer},
        {"demo_gerente", "the sold units of a day before today, recounted from the orders",
         "call pkg_disponibilidade_produto.set_vendido_pedidos_carteira(901, '2030-01-15', 99002);"
         "select * from vorta_ven.disponibilidade_produto"
         " where id_disponibilidade_produto = 99102 and quantidade_venda = 22",
         "1"},
        {"demo_gerente", "a quota of a campaign day",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99103",
         "42501 VORTA-20017: A data de cota 15/01/2030 é de uma campanha; as cotas não podem ser alteradas."},
        {"demo_gerente", "the campaign units of a campaign day, written by the login",
         "update vorta_ven.disponibilidade_produto set quantidade_campanha = 4"
         " where id_disponibilidade_produto = 99103",
         kSoldByServer},
        {"demo_gerente", "a quota of a day with a later ordinary day",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99111",
         "42501 VORTA-20016: A data de cota 10/01/2030 está bloqueada; as cotas não podem ser alteradas."},
        {"demo_gerente", "a quota of the latest ordinary day, a campaign day after it",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99112",
         "1"},
        {"demo_gerente", "a quota of a day that a later day written in the same transaction locks",
         "update vorta_ven.disponibilidade_produto set quantidade = 98 where id_disponibilidade_produto = "
         "99112;"
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99014, 902, '2030-01-30');"
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99112",
         "42501 VORTA-20016: A data de cota 20/01/2030 está bloqueada; as cotas não podem ser alteradas."},
        // Product rows are deleted row by row, the check of their day kept for the transaction.
        {"demo_gerente", "a locked day's product row deleted after forging the check kept for an open one",
         "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99101;"
         "select set_config('vorta.cota_conferida',"
         "                  replace(current_setting('vorta.cota_conferida'), '|99001|', '|99002|'), true);"
         "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99102",
         kLocked901},
        {"demo_gerente", "a quota of an open day",
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99101",
         "1"},
    };
    // In the forged probe, deleting 99101 records |99001| in vorta.cota_conferida. Rewriting it to
    // |99002| must not spare the delete of 99102 from kLocked901.
    expectOutcomes(db, probes);
}

// The calendar's rules on a day's date, company and campaign hold for a login's own statements:
// without them, a locked day's quotas could be written by moving it a year ahead and back, and a
// campaign day's by making it ordinary for a while.
TEST_F(RowRights, LockedAndCampaignDaysKeepTheirDateCompanyAndCampaign) {
    // PQexec stops at the first failure, so the three-step probes are refused at their first
    // update of the day, before any quota is written. vorta.hoje() gives today's date: a day dated
    // today is accepted, and one dated 30 days earlier is refused.
    const Probe probes[] = {
        {"demo_gerente", "a locked day moved a year ahead, to write its quotas and move it back",
         "update vorta_ven.disponibilidade_venda set data = '2021-01-15' where id_disponibilidade_venda = "
         "99002;"
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99102;"
         "update vorta_ven.disponibilidade_venda set data = '2020-01-15' where id_disponibilidade_venda = "
         "99002",
         "42501 VORTA-20018: A data de cota 15/01/2020 está bloqueada; a data, a empresa e a campanha não "
         "podem ser alteradas."},
        {"demo_gerente", "a locked day moved to another company",
         "update vorta_ven.disponibilidade_venda set codigo_empresa = 902 where id_disponibilidade_venda = "
         "99002",
         "42501 VORTA-20018: A data de cota 15/01/2020 está bloqueada; a data, a empresa e a campanha não "
         "podem ser alteradas."},
        {"demo_gerente", "a day locked by a later one moved past it",
         "update vorta_ven.disponibilidade_venda set data = '2030-02-01' where id_disponibilidade_venda = "
         "99011",
         "42501 VORTA-20018: A data de cota 10/01/2030 está bloqueada; a data, a empresa e a campanha não "
         "podem ser alteradas."},
        {"demo_gerente", "a campaign day made ordinary, to write its quotas and restore it",
         "update vorta_ven.disponibilidade_venda set id_campanha_fifo = null where id_disponibilidade_venda "
         "= "
         "99003;"
         "update vorta_ven.disponibilidade_produto set quantidade = 99 where id_disponibilidade_produto = "
         "99103;"
         "update vorta_ven.disponibilidade_venda set id_campanha_fifo = 9901 where id_disponibilidade_venda "
         "= "
         "99003",
         "42501 VORTA-20019: A data de cota 15/01/2030 é de uma campanha; a data, a empresa e a campanha não "
         "podem ser alteradas."},
        {"demo_gerente", "a campaign day's date",
         "update vorta_ven.disponibilidade_venda set data = '2030-01-16' where id_disponibilidade_venda = "
         "99013",
         "42501 VORTA-20019: A data de cota 25/01/2030 é de uma campanha; a data, a empresa e a campanha não "
         "podem ser alteradas."},
        {"demo_gerente", "the latest ordinary day made a campaign day, which would open the day before it",
         "update vorta_ven.disponibilidade_venda set id_campanha_fifo = 9902 where id_disponibilidade_venda "
         "= "
         "99012",
         "42501 VORTA-20024: A data de cota 20/01/2030 não pode passar a ser de uma campanha."},
        {"demo_gerente", "a new day dated before today",
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99021, 901, vorta.hoje() - 30)",
         "42501 VORTA-20020: A data de cota não pode ser anterior à data de hoje."},
        {"demo_gerente", "a new day dated today",
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99021, 901, vorta.hoje())",
         "1"},
        {"demo_gerente", "an open day moved before today",
         "update vorta_ven.disponibilidade_venda set data = '2020-02-01' where id_disponibilidade_venda = "
         "99001",
         "42501 VORTA-20020: A data de cota não pode ser anterior à data de hoje."},
        {"demo_gerente", "an open day moved later",
         "update vorta_ven.disponibilidade_venda set data = '2030-02-01' where id_disponibilidade_venda = "
         "99001",
         "1"},
        {"demo_gerente", "the latest day of a company judged by it moved before another day",
         "update vorta_ven.disponibilidade_venda set data = '2030-01-05' where id_disponibilidade_venda = "
         "99012",
         "42501 VORTA-20021: Já existe uma data de cota igual ou posterior a 05/01/2030 nesta empresa."},
        {"demo_gerente", "a new day before the latest of a company judged by it",
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99021, 902, '2030-01-18')",
         "42501 VORTA-20021: Já existe uma data de cota igual ou posterior a 18/01/2030 nesta empresa."},
        {"demo_gerente", "the latest day of a company judged by it moved later",
         "update vorta_ven.disponibilidade_venda set data = '2030-01-22' where id_disponibilidade_venda = "
         "99012",
         "1"},
    };
    // For 902, judged by its latest day, moving 99012 to 2030-01-05 is refused because 99011 sits
    // at 2030-01-10. Moved to 2030-01-22 it passes, even though campaign day 99013 at 2030-01-25
    // is still later.
    expectOutcomes(db, probes);
}

// A product row takes its region and sector rows with it: a login deletes it only when it sees
// every one of them, and the import's rebuild clears what it sees and keeps the rest.
TEST_F(RowRights, AProductRowGoesOnlyWithPartsTheLoginSees) {
    // demo_vendedor cannot delete 99101, because region 99202 (90002) and sector 99302 (9002) lie
    // outside what it sees. Its rebuild calls leave those rows and the product row. demo_gerente's
    // exclui_regiao leaves no product row on day 99001.
    const Probe probes[] = {
        {"demo_vendedor", "a product row with parts of a region and a sector it does not see",
         "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99101",
         "42501 VORTA-20022: A cota do produto 90001 na data 15/01/2030 tem partes de regiões ou setores de "
         "venda que o usuário não vê; não pode ser excluída."},
        {"demo_gerente", "a product row whose parts it sees all",
         "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99101", "1"},
        {"demo_vendedor", "the rebuild: the region rows it does not see stay",
         "call pkg_cota_estoque_comercial.exclui_regiao(99001);"
         "select * from vorta_ven.disponibilidade_regiao where id_disponibilidade_produto = 99101"
         " and sequencial_regiao_venda = 90002",
         "1"},
        {"demo_vendedor", "the rebuild: the region rows it sees go",
         "call pkg_cota_estoque_comercial.exclui_setor(99001);"
         "select * from vorta_ven.disponibilidade_regiao where id_disponibilidade_produto = 99101"
         " and sequencial_regiao_venda = 90001",
         "0"},
        {"demo_vendedor", "the rebuild: the sector rows it does not see stay, and the product row",
         "call pkg_cota_estoque_comercial.exclui_regiao(99001);"
         "select * from vorta_ven.disponibilidade_setor s join vorta_ven.disponibilidade_produto p"
         " using (id_disponibilidade_produto) where s.id_disponibilidade_produto = 99101",
         "1"},
        {"demo_gerente", "the rebuild for who sees every region",
         "call pkg_cota_estoque_comercial.exclui_regiao(99001);"
         "select * from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = 99001",
         "0"},
    };
    expectOutcomes(db, probes);
}

// Sold, weight-sold and campaign figures are the server's recount: a login writes none of them,
// on any day, while the routines that count them still do.
TEST_F(RowRights, SoldAndCampaignFiguresAreWrittenByTheRecountOnly) {
    // The figures expected from the world's orders: 99101 has 22 units and 55 weight sold, region
    // 90001 has 10, and sector 9002 has 7 after the one-product recount. After atualiza_partes
    // sets region 90001's quota to 9, the row holds vendido 10 as counted by the routine. A new
    // product row with 40 sold is refused, while one with 0 is accepted.
    const Probe probes[] = {
        {"demo_gerente", "the sold units of an open day's product row",
         "update vorta_ven.disponibilidade_produto set quantidade_venda = 500, peso_venda = 1250"
         " where id_disponibilidade_produto = 99101",
         kSoldByServer},
        {"demo_gerente", "the campaign weight of an open day's product row",
         "update vorta_ven.disponibilidade_produto set peso_campanha = 1 where id_disponibilidade_produto = "
         "99101",
         kSoldByServer},
        {"demo_vendedor", "a new product row with sold units",
         "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
         "id_disponibilidade_venda,"
         " sequencial_produto, quantidade, quantidade_venda) values (99121, 99001, 90002, 5, 40)",
         kSoldByServer},
        {"demo_vendedor", "the sold units of a region it sees",
         "update vorta_ven.disponibilidade_regiao set vendido = 50 where id_disponibilidade_regiao = 99201",
         kSoldByServer},
        {"demo_vendedor", "the sold units of a sector it sees",
         "update vorta_ven.disponibilidade_setor set vendido = 50 where id_disponibilidade_setor = 99301",
         kSoldByServer},
        {"demo_gerente", "a new region row with sold units",
         "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
         "id_disponibilidade_produto,"
         " sequencial_regiao_venda, quantidade_inicial, vendido) values (99221, 99101, 90003, 0, 40)",
         kSoldByServer},
        {"demo_vendedor", "sold units through a routine's helper",
         "select pkg_disponibilidade_produto.atualiza_vendido_dia(901, '2030-01-15', 99001, '{90001}')",
         kSoldByServer},
        {"demo_vendedor", "a new product row without sold units",
         "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
         "id_disponibilidade_venda,"
         " sequencial_produto, quantidade, quantidade_venda) values (99121, 99001, 90002, 5, 0)",
         "1"},
        {"demo_gerente", "the recount of an open day",
         "call pkg_disponibilidade_produto.set_vendido_pedidos_carteira(901, '2030-01-15', 99001);"
         "select * from vorta_ven.disponibilidade_produto p join vorta_ven.disponibilidade_regiao r"
         " using (id_disponibilidade_produto)"
         " where p.id_disponibilidade_produto = 99101 and p.quantidade_venda = 22 and p.peso_venda = 55"
         "   and r.sequencial_regiao_venda = 90001 and r.vendido = 10",
         "1"},
        {"demo_gerente", "the recount of one product",
         "call pkg_disponibilidade_produto.set_vendido_pedidos_produto(901, '2030-01-15', 90001, 0, 0, "
         "99001);"
         "select * from vorta_ven.disponibilidade_setor"
         " where id_disponibilidade_produto = 99101 and sequencial_setor_venda = 9002 and vendido = 7",
         "1"},
        {"demo_vendedor", "a region quota through the breakdown routine, its sold units counted",
         "call pkg_cota_estoque_comercial.atualiza_partes('R', 99001, 901, '2030-01-15', '{90001}', "
         "'{90001}', "
         "'{9}');"
         "select * from vorta_ven.disponibilidade_regiao where id_disponibilidade_regiao = 99201 and vendido "
         "= 10",
         "1"},
    };
    expectOutcomes(db, probes);
}

// Reads are limited like writes: what belongs to a company the login may not work with is not
// there for it. demo_vendedor works with 901, not with 902; demo_visitante with demo company 1
// and 901, whose regions lie in every sector but 3.
TEST_F(RowRights, ALoginReadsOrdersCustomersRegionsAndCampaignsOfItsCompaniesOnly) {
    // These admin writes run before the probes and outside their transactions, so they hold for
    // the whole test. The order the probes treat as 902's now points at customer 99901, and
    // campaign 9902 gets an item.
    admin.exec("insert into vorta_ven.cliente (codigo_cliente, nome) values (99901, 'Cliente da 902')");
    admin.exec("update vorta_ven.pedido set codigo_cliente = 99901 where numero_pedido = 9900007");
    admin.exec("insert into vorta_ven.campanha_fifo_item (id_campanha_fifo, sequencial_produto, "
               "quantidade_disponivel) values (9902, 90001, 10)");
    // Each entry is a label and a select that finds exactly one 902 row for a login allowed to see
    // it.
    const struct {
        const char* what;
        const char* select;
    } reads[] = {
        {"its orders", "select * from vorta_ven.pedido where codigo_empresa = 902"},
        {"their items", "select * from vorta_ven.pedido_item where numero_pedido = 9900007"},
        {"their customer", "select * from vorta_ven.cliente where codigo_cliente = 99901"},
        {"its parameters", "select * from vorta_ven.parametros where codigo_empresa = 902"},
        {"its regions", "select * from vorta_fin.regiao_venda where codigo_empresa = 902"},
        {"its campaigns", "select * from vorta_ven.campanha_fifo where codigo_empresa = 902"},
        {"their items", "select * from vorta_ven.campanha_fifo_item where id_campanha_fifo = 9902"},
        {"its sold units", "select * from pkg_disponibilidade_produto.estoque_disp_pedidos_carteira("
                           "902, '2030-01-15', 90001, 0, 0) v where v = 3000"},
    };
    // Each read becomes two probes, with demo_gerente expecting 1 row and demo_vendedor 0. The 8
    // reads give 16 probes, 22 with the six below, and each of these runs twice.
    std::vector<Probe> probes;
    for (const auto& read : reads) {
        probes.push_back({"demo_gerente", read.what, read.select, "1"});
        probes.push_back({"demo_vendedor", read.what, read.select, "0"});
    }
    // demo_vendedor sees sector 3 through a region of its companies; demo_visitante does not.
    // Employees and products are not limited by company. regiao_usuario shows a login its own six
    // rows and none of another's.
    const Probe others[] = {
        {"demo_vendedor", "a sector with a region of its companies",
         "select * from vorta_fin.setor_venda where sequencial_setor_venda = 3", "1"},
        {"demo_visitante", "a sector without a region of its companies",
         "select * from vorta_fin.setor_venda where sequencial_setor_venda = 3", "0"},
        {"demo_vendedor", "employees", "select * from vorta_rh.funcionario", "1"},
        {"demo_vendedor", "another login's regions",
         "select * from vorta_fin.regiao_usuario where usuario = 'demo_gerente'", "0"},
        {"demo_vendedor", "its own regions",
         "select * from vorta_fin.regiao_usuario where usuario = 'demo_vendedor'", "6"},
        {"demo_vendedor", "products, shared by every company",
         "select * from vorta_ven.produto where sequencial_produto = 90001", "1"},
    };
    // The vector converts to the span that expectOutcomes takes.
    probes.insert(probes.end(), std::begin(others), std::end(others));
    expectOutcomes(db, probes);
}

TEST_F(RowRights, RightsEmployeesRegionsAndMasterDataAreReadOnly) {
    // These refusals carry PostgreSQL's own privilege message rather than a VORTA code, under
    // either role. The last probe is refused at the schema of the sequence sq_cota_conferida,
    // before the sequence is reached.
    const Probe probes[] = {
        {"demo_vendedor", "widening its own regions",
         "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda) values ('demo_vendedor', "
         "90002)",
         "42501 permission denied for table regiao_usuario"},
        {"demo_vendedor", "seeing every region",
         "update vorta_rh.funcionario set visualizar_pedidos = 1 where username = 'demo_vendedor'",
         "42501 permission denied for table funcionario"},
        {"demo_gerente", "a company's quota split",
         "update vorta_ven.parametros set cota_estoque_segmentar = 'R' where codigo_empresa = 901",
         "42501 permission denied for table parametros"},
        {"demo_visitante", "its own rights",
         "update vorta.direito_usuario set pode_alterar = true where usuario = 'demo_visitante'",
         "42501 permission denied for table direito_usuario"},
        {"demo_vendedor", "its own companies",
         "insert into vorta.empresa_usuario (usuario, codigo_empresa) values ('demo_vendedor', 902)",
         "42501 permission denied for table empresa_usuario"},
        {"demo_gerente", "a company",
         "update vorta_fis.empresa set razao_social = 'x' where codigo_empresa = 901",
         "42501 permission denied for table empresa"},
        {"demo_gerente", "a product",
         "update vorta_ven.produto set peso_liquido = 1 where sequencial_produto = 90001",
         "42501 permission denied for table produto"},
        {"demo_gerente", "the kept check's signature", "select setval('vorta_sessao.sq_cota_conferida', 1)",
         "42501 permission denied for schema vorta_sessao"},
    };
    expectOutcomes(db, probes);
}

} // namespace
