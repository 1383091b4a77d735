/*
 * Checks which statements the library's database role may and may not run against the quota world
 * built by sqltest::buildQuotaWorld. Each test gets its own TestDatabase, and the superuser
 * connection admin seeds it and adds quota day 99001 of company 901 on 2030-01-15 before any
 * library session opens. Sessions come from sqltest::librarySession under a demo login. One list
 * of statements must all succeed. A second list must each fail with a message starting with
 * "permission denied", and so must a grid of table lock requests made from each of three logins.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// Fixture for all three tests. db is declared before admin, so the database exists when admin's
// initializer calls connect(); swapping the two members would connect to an unbuilt database.
class Grants : public ::testing::Test {
protected:
    // Seeding runs as admin because the library role may not insert into disponibilidade_venda, as
    // the denied list checks. Day 99001 is the row that the set_vendido calls, the direct update
    // and delete probes, and the estado_dia_* calls name.
    void SetUp() override {
        // The world is built before the day row is inserted, since that insert writes into its
        // tables.
        sqltest::buildQuotaWorld(admin);
        admin.exec(
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15')");
    }

    TestDatabase db;
    PgConnection admin = db.connect();
};

// Every statement runs on one session in array order, so later entries see what earlier ones
// wrote. Two chains depend on that order. inclui_dia creates a day on 2030-02-01, altera_data_dia
// moves it to 2030-02-02, and exclui_dia removes it; each do block finds its day by date, so
// reordering them makes the subquery find no row. Likewise clausula_in key 10 is inserted, read
// back and then cleared with limpa_clausula_in.
TEST_F(Grants, TheLibraryRoleDoesWhatTheLibraryNeeds) {
    // Reads of master data, the three log and session tables, the package routines and one
    // sequence's nextval. Plain selects need only SELECT, whereas the locking selects in the
    // denied list need more.
    const char* const allowed[] = {
        "select e.codigo_empresa, e.razao_social, e.logotipo, p.tipo_validacao_cota, "
        "p.cota_estoque_segmentar,"
        "       p.fifo_descontar_qtd_reservada"
        "  from vorta_fis.empresa e join vorta_ven.parametros p on p.codigo_empresa = e.codigo_empresa",
        "select pr.codigo_produto, l.descricao, m.situacao, m.tipo_material from vorta_ven.produto pr"
        "  join vorta_ven.linha l on l.sequencial_linha = pr.sequencial_linha"
        "  join vorta_mat.material m on m.codigo_material = pr.codigo_material",
        "select cf.descricao, ci.quantidade_disponivel from vorta_ven.campanha_fifo cf"
        "  join vorta_ven.campanha_fifo_item ci on ci.id_campanha_fifo = cf.id_campanha_fifo",
        "select rv.nome, sv.nome, ru.usuario, f.visualizar_pedidos from vorta_fin.regiao_venda rv"
        "  join vorta_fin.setor_venda sv on sv.sequencial_setor_venda = rv.sequencial_setor_venda"
        "  join vorta_fin.regiao_usuario ru on ru.sequencial_regiao_venda = rv.sequencial_regiao_venda"
        "  join vorta_rh.funcionario f on f.username = ru.usuario",
        "select nextval('vorta_ven.sq_disponibilidade_venda')",
        "call pkg_cota_estoque_comercial.inclui_dia(nextval('vorta_ven.sq_disponibilidade_venda'), "
        "'2030-02-01', 901)",
        "do $$ declare dia numeric := (select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
        " where data = '2030-02-01'); begin call pkg_cota_estoque_comercial.altera_data_dia(dia, "
        "'2030-02-02'); end $$",
        "call pkg_disponibilidade_produto.set_vendido_pedidos_produto(901, '2030-01-15', 90001, 0, 0, 99001)",
        "call pkg_disponibilidade_produto.set_vendido_pedidos_carteira(901, '2030-01-15', 99001)",
        "select pkg_disponibilidade_produto.estoque_disp_pedidos_carteira(901, '2030-01-15', 90001, 0, 0)",
        "select p.numero_pedido, p.data_pedido, c.nome from vorta_ven.pedido p"
        "  left join vorta_ven.cliente c on c.codigo_cliente = p.codigo_cliente",
        "select * from pkg_disponibilidade_produto.pedidos_carteira(901, '2030-01-15', 90001, 0, 0)",
        "select * from pkg_disponibilidade_produto.campanhas_reserva(901, '2030-01-15', 90001, 0)",
        "do $$ declare dia numeric := (select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
        " where data = '2030-02-02'); begin call pkg_cota_estoque_comercial.exclui_dia(dia); end $$",
        "select * from vorta.parametro_log",
        "select * from quorvel$aud.log_auditoria",
        "select * from vorta.empresa_do_usuario",
        "insert into vorta.clausula_in (chave, numero) values (10, 90001)",
        "select c.numero from vorta.clausula_in c where c.chave = 10",
        "call vorta.limpa_clausula_in(10)",
        "insert into vorta.vorta_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1)",
        "call vorta.apaga_parametros_sessao()",
        "select * from vorta.retira_conflitos_cota()",
        "call vorta.set_nls_parameters()",
        "call pkg_vorta.set_empresa(901)",
        "select pkg_vorta.get_empresa(), pkg_vorta.get_no_insert(), pkg_vorta.get_no_update(),"
        "       pkg_vorta.get_no_delete(), vorta.permissao_empresa(901)",
        "select pkg_erro.mensagem_erro('ERROR:  division by zero')",
        "call pkg_inconsistencia_contabil.registra_inconsistencia(901, 'Nota fiscal', 'Conta ausente')",
        "call pkg_inconsistencia_contabil.grava_inconsistencia()",
        "call pkg_inconsistencia_contabil.zera_inconsistencia()",
        "select i.*, substr(i.descricao_erro, 1, 250) descricao from vorta_fis.inconsistencia_contabilizacao "
        "i",
    };
    // A login with every right, on a company it may work with (the rows it may write are
    // row_rights_test's subject).
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // EXPECT_NO_THROW does not stop the loop, so one refused statement is reported with its SQL
    // and the remaining ones still run.
    for (const char* sql : allowed)
        EXPECT_NO_THROW(session.exec(sql)) << sql;
}

// Direct writes to logs, master data, quota and session tables, reads of private tables, other
// sequences, and row locks must all be refused by the role itself.
TEST_F(Grants, MasterDataLogsRightsAndPrivateTablesAreOutOfReach) {
    // The for update and for share selects are in this list because PostgreSQL row-level locks
    // need a write privilege in addition to SELECT. setval needs UPDATE on the sequence, while
    // nextval on sq_disponibilidade_venda is in the allowed list.
    const char* const denied[] = {
        "insert into vorta.parametro_log (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario)"
        " values ('VORTA_VEN.DISPONIBILIDADE_PRODUTO', '1', localtimestamp, 'QUANTIDADE', 'x')",
        "update vorta.parametro_log set usuario = 'x'",
        "delete from vorta.parametro_log",
        "insert into quorvel$aud.log_auditoria (dono, tabela, chave, data, usuario, operacao, valores1)"
        " values ('VORTA_VEN', 'DISPONIBILIDADE_PRODUTO', 1, localtimestamp, 'x', 'A', '#quantidade: 1 » 2')",
        "update quorvel$aud.log_auditoria set usuario = 'x'",
        "delete from quorvel$aud.log_auditoria",
        "select * from vorta.direito_usuario",
        "update vorta.direito_usuario set pode_excluir = true",
        "insert into vorta.empresa_usuario (usuario, codigo_empresa) values ('demo_visitante', 902)",
        "update vorta.mensagem_erro set mensagem = 'x'",
        "select * from vorta_sessao.clausula_in",
        "insert into vorta_fis.inconsistencia_contabilizacao (id_inconsistencia, data, especie, "
        "descricao_erro, usuario)"
        " values (1, localtimestamp, 'x', 'x', 'x')",
        "select demo.gera_catalogo(1)",
        "select * from vorta.empresa_usuario",
        "update vorta_ven.parametros set tipo_validacao_cota = 'U'",
        "insert into vorta_fis.empresa (codigo_empresa, razao_social) values (903, 'x')",
        "update vorta_fis.empresa set razao_social = 'x'",
        "delete from vorta_fis.empresa where codigo_empresa = 902",
        "update vorta_rh.funcionario set visualizar_pedidos = 1",
        "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda) values ('demo_gerente', "
        "90004)",
        "delete from vorta_fin.regiao_usuario",
        "update vorta_fin.regiao_venda set codigo_empresa = 901",
        "insert into vorta_fin.setor_venda (sequencial_setor_venda, nome) values (9003, 'x')",
        "update vorta_ven.produto set peso_liquido = 0",
        "delete from vorta_ven.linha",
        "update vorta_mat.material set situacao = 'I'",
        "update vorta_ven.pedido set situacao = 'C'",
        "delete from vorta_ven.pedido_item",
        "insert into vorta_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao,"
        " data_vigencia_inicial, data_vigencia_final) values (9901, 901, 'x', '2030-01-01', '2030-01-31')",
        "update vorta_ven.campanha_fifo_item set quantidade_disponivel = 0",
        "select nextval('vorta_ven.sq_pedido')",
        "select nextval('vorta_ven.sq_campanha_fifo')",
        "select setval('vorta_sessao.sq_cota_conferida', 1)",
        "select * from vorta.estado_dia_conferido(99001)",
        "select * from vorta.estado_dia_cota(99001)",
        // Quota rows are written through the routines only, and session rows are removed
        // through them.
        "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
        " values (nextval('vorta_ven.sq_disponibilidade_venda'), 901, '2030-02-01')",
        "update vorta_ven.disponibilidade_venda set data = '2030-02-02' where id_disponibilidade_venda = "
        "99001",
        "delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99001",
        "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda,"
        " sequencial_produto, quantidade, peso) values (nextval('vorta_ven.sq_disponibilidade_produto'), "
        "99001, 90001, 1, 2.5)",
        "update vorta_ven.disponibilidade_produto set quantidade = 2",
        "delete from vorta_ven.disponibilidade_produto",
        "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 2",
        "delete from vorta_ven.disponibilidade_regiao",
        "update vorta_ven.disponibilidade_setor set quantidade_inicial = 2",
        "delete from vorta_ven.disponibilidade_setor",
        "select * from vorta_ven.disponibilidade_venda for update",
        "select * from vorta_ven.disponibilidade_produto for share",
        "update vorta.vorta_session set c_value = 'x'",
        "delete from vorta.vorta_session",
        "update vorta.clausula_in set numero = 1",
        "delete from vorta.clausula_in",
        "insert into vorta.conflito_cota (sequencial_produto) values (90001)",
        "delete from vorta.conflito_cota",
        "delete from vorta_fis.inconsistencia_contabilizacao",
    };
    // rfind with position 0 can only match at the start, so this is a prefix test. For example, an
    // error about a missing relation returns npos, not 0, and fails the expectation. That keeps a
    // broken statement from passing as a denied one.
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const char* sql : denied)
        EXPECT_EQ(session.failure(sql).rfind("permission denied", 0), 0u) << sql;
}

// A login takes no lock that would hold up another user's reads or writes: every mode that
// conflicts with a writer needs a write grant the library's role does not have. The session
// views lock their shared base tables.
TEST_F(Grants, ALoginCannotLockTheQuotaOrSessionTables) {
    // Quota, session, log and order tables. A plain select takes ACCESS SHARE, which conflicts
    // with none of the modes tried below.
    const char* const tables[] = {
        "vorta_ven.disponibilidade_venda",
        "vorta_ven.disponibilidade_produto",
        "vorta_ven.disponibilidade_regiao",
        "vorta_ven.disponibilidade_setor",
        "vorta.vorta_session",
        "vorta.clausula_in",
        "vorta.conflito_cota",
        "vorta_fis.inconsistencia_contabilizacao",
        "vorta.parametro_log",
        "quorvel$aud.log_auditoria",
        "vorta_ven.pedido",
        "vorta_ven.parametros",
    };
    // These are the modes from SHARE UPDATE EXCLUSIVE upward. ACCESS SHARE, ROW SHARE and ROW
    // EXCLUSIVE are not tried. The last four conflict with the ROW EXCLUSIVE lock that inserts,
    // updates and deletes take.
    const char* const modes[] = {"share", "share row exclusive", "exclusive", "access exclusive",
                                 "share update exclusive"};
    // 3 logins × 12 tables × 5 modes gives 180 lock attempts, each login on a session of its own.
    for (const char* login : {"demo_gerente", "demo_vendedor", "demo_visitante"}) {
        const PgConnection session = sqltest::librarySession(db, login);
        for (const char* table : tables)
            for (const char* mode : modes) {
                // For example "lock vorta_ven.pedido in share mode".
                const std::string lock = std::string("lock ") + table + " in " + mode + " mode";
                // The begin is needed because PostgreSQL rejects LOCK TABLE outside a transaction
                // block with a different message, which would fail the prefix check even without
                // any grant problem.
                EXPECT_EQ(session.failure("begin; " + lock).rfind("permission denied", 0), 0u)
                    << login << ": " << lock;
                // The refused lock leaves the transaction aborted. Without this rollback the next
                // begin would only warn, and every later lock would fail with "current transaction
                // is aborted" instead of "permission denied".
                session.exec("rollback");
            }
    }
}

} // namespace
