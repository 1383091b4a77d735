/*
 * Checks that pkg_erro.mensagem_erro turns raw server error text into the Portuguese message a
 * user is shown. The fixture builds the quota world, allows plain quota writes, and adds rows that
 * the failing statements collide with. rawFailure runs a statement expected to fail and returns
 * the server's error text. shown passes that text through mensagem_erro in the demo_gerente
 * session. The last test feeds hand-written texts to cover prefixes, detail lines and unknown
 * messages.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::Param;
using testsupport::PgConnection;
using testsupport::TestDatabase;

// One statement expected to fail. params bind $1 onward in order, with std::nullopt as SQL null,
// and shown is the expected message.
struct FailingStatement {
    bool asLibrary; // false: as the superuser
    const char* sql;
    std::vector<Param> params;
    const char* shown;
};

class ErrorMessages : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        sqltest::allowPlainQuotaWrites(admin);
        // Company 903 gets a parameters row and nothing else, so deleting it fails only on
        // fk_parametros_empresa. Day 99001 makes a second quota for company 901 on that date a
        // duplicate.
        const char* const statements[] = {
            "insert into vorta_fis.empresa (codigo_empresa, razao_social) values (903, 'Empresa de Teste "
            "903')",
            "insert into vorta_ven.parametros (codigo_empresa) values (903)",
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15')",
        };
        for (const char* statement : statements)
            admin.exec(statement);
    }

    // The mapping runs in the demo_gerente session, with that login's rights.
    std::string shown(const std::string& raw) const {
        return library.scalar("select pkg_erro.mensagem_erro($1)", {raw});
    }

    TestDatabase db;
    PgConnection admin = db.connect();
    // Built after db, and from it, by declaration order.
    PgConnection library = sqltest::librarySession(db, "demo_gerente");
};

TEST_F(ErrorMessages, ServerErrorsReadAsPlainPortuguese) {
    // Text that no rule matches comes back as the server gave it, minus its severity prefix, as
    // the division-by-zero case shows. Several messages carry the constraint, table or value taken
    // from the raw text, such as setor_venda_pkey or "abc".
    const FailingStatement cases[] = {
        {true,
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99002, 901, '2030-01-15')",
         {},
         "Já existe uma cota para esta empresa nesta data."},
        {false,
         "insert into vorta_fin.setor_venda (sequencial_setor_venda, nome) values (9001, 'Repetido')",
         {},
         "Registro duplicado: já existe um registro com estes dados (restrição setor_venda_pkey)."},
        {false,
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99003, 999999, '2030-01-20')",
         {},
         "O registro informado não existe: a gravação em disponibilidade_venda faz referência a um registro "
         "inexistente (restrição fk_disponibilidade_venda_empresa)."},
        {false,
         "delete from vorta_fis.empresa where codigo_empresa = 903",
         {},
         "O registro não pode ser excluído ou alterado porque está em uso em parametros (restrição "
         "fk_parametros_empresa)."},
        {true,
         "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99004, 901, $1)",
         {std::nullopt},
         "O campo \"data\" é de preenchimento obrigatório."},
        {false,
         "update vorta_ven.parametros set cota_estoque_segmentar = 'X' where codigo_empresa = 901",
         {},
         "A segmentação da cota deve ser P (produto), R (região de venda) ou S (setor de venda)."},
        {false,
         "insert into vorta.mensagem_erro (ordem, padrao, mensagem) values (1000, 'sem âncoras', 'x')",
         {},
         "Valor inválido em mensagem_erro: a regra ck_mensagem_erro_padrao_linha não foi atendida."},
        {true,
         "delete from vorta.parametro_log",
         {},
         "Usuário sem permissão de acesso à tabela parametro_log."},
        {true,
         "select nextval('vorta.sq_parametro_log')",
         {},
         "Usuário sem permissão de acesso à sequência sq_parametro_log."},
        {true, "select demo.gera_catalogo(1)", {}, "Usuário sem permissão de acesso ao esquema demo."},
        {true,
         "call pkg_disponibilidade_produto.set_vendido_pedidos_carteira($1, $2, $3)",
         {"902", sqltest::kQuotaDate, "99001"},
         "A cota 99001 não existe para a empresa 902."},
        {true, "select $1::numeric", {"abc"}, "Número inválido: \"abc\"."},
        {true, "select 1 / 0", {}, "division by zero"},
    };
    for (const FailingStatement& c : cases) {
        // asLibrary picks the session, and the raw text is printed when the mapping differs.
        const std::string raw = (c.asLibrary ? library : admin).rawFailure(c.sql, c.params);
        EXPECT_EQ(shown(raw), c.shown) << raw;
    }
}

// Writes the server refuses to a login: the rights on quota rows, the tables it may not
// write, and a row that row-level security turns away (whose text the refusals above never
// give, but a policy may).
TEST_F(ErrorMessages, RefusedWritesReadAsPlainPortuguese) {
    // A quota for a company outside the login's rights gets a message naming that company. A table
    // the login may not write gets the generic table message.
    const struct {
        const char* sql;
        const char* shown;
    } cases[] = {
        {"insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
         " values (99002, 902, '2030-01-15')",
         "Sem permissão para alterar as cotas da empresa 902."},
        {"update vorta_ven.parametros set cota_estoque_segmentar = 'R' where codigo_empresa = 901",
         "Usuário sem permissão de acesso à tabela parametros."},
    };
    for (const auto& c : cases) {
        const std::string raw = library.rawFailure(c.sql);
        EXPECT_EQ(shown(raw), c.shown) << raw;
    }
    // Row-level security refusals are given as raw text. Both forms, with or without SQLSTATE and
    // policy name, map to one message naming the table.
    EXPECT_EQ(
        shown("ERROR:  new row violates row-level security policy for table \"disponibilidade_produto\""),
        "Usuário sem permissão para gravar este registro na tabela disponibilidade_produto.");
    EXPECT_EQ(
        shown("ERROR:  42501: new row violates row-level security policy \"leitura\" for table \"empresa\""),
        "Usuário sem permissão para gravar este registro na tabela empresa.");
}

// The severity word is dropped whether English or Portuguese, as is a leading code such as
// VORTA-20001: or an SQLSTATE, and every line from CONTEXT: or DETAIL: onward. Unknown text is
// trimmed at both ends but keeps its inner newline. Lock timeouts and deadlocks get messages of
// their own.
TEST_F(ErrorMessages, SeverityPrefixAndDetailLinesAreIgnored) {
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        {"ERRO:  VORTA-20001: A cota 5 não existe para a empresa 1.\nCONTEXT:  PL/pgSQL function x line 4",
         "A cota 5 não existe para a empresa 1."},
        {"ERROR:  23505: duplicate key value violates unique constraint \"uq_disponibilidade_venda_dia\"\n"
         "DETAIL:  Key (codigo_empresa, data)=(1, 2030-01-15) already exists.\n",
         "Já existe uma cota para esta empresa nesta data."},
        {"null value in column \"quantidade\" of relation \"x\" violates not-null constraint",
         "O campo \"quantidade\" é de preenchimento obrigatório."},
        {"FATAL:  terminating connection due to administrator command\n",
         "terminating connection due to administrator command"},
        {"  something unknown\nwith a second line  \n", "something unknown\nwith a second line"},
        {"ERROR:  canceling statement due to lock timeout\nCONTEXT:  while updating tuple (0,1)",
         "Outro usuário está gravando estes dados; tente novamente em instantes."},
        {"ERROR:  40P01: deadlock detected\nDETAIL:  Process 1 waits for ShareLock on transaction 2",
         "Outro usuário gravava os mesmos dados ao mesmo tempo; tente novamente."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.raw), c.shown) << c.raw;
}

} // namespace
