/*
 * Tests pkg_cota_estoque_comercial.desfaz_operacao on operations run through the library's saving
 * routines. Each operation is one transaction marked with marca_operacao. The readers show the
 * effect three ways: quotas prints the nonzero quotas of a day, logged the parameter log rows of
 * an operation and kPreview the undo's own report. The tests cover undoing and undoing the undo,
 * restoring region rows an import deleted, quotas changed since the operation, and refusals that
 * must write nothing.
 */
#include "quota_rows.h"
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The undo of an operation: every quota it changed back to its value before, through the
// saving routines, as an operation of its own.
namespace {

using sqltest::kAtualizaPartes;
using sqltest::kAtualizaProdutos;
using sqltest::kQuotaDate;
using sqltest::kZeraProdutos;
using sqltest::Rows;
using testsupport::PgConnection;
using testsupport::TestDatabase;

// Runs desfaz_operacao on operation $1. $2 says whether quotas changed since are included and $3
// whether only a preview is wanted. Each row becomes "type code [part] before<written now
// current", with conflict and undone marks, sorted as text.
const char* const kPreview =
    "select tipo_linha || ' ' || codigo_produto || coalesce(' ' || nome_parte, '') || ' ' ||"
    "       quantidade_antes || '<' || quantidade_escrita || ' now ' || quantidade_atual ||"
    "       case when conflito then ' conflict' else '' end ||"
    "       case when desfeita then ' undone' else '' end"
    "  from pkg_cota_estoque_comercial.desfaz_operacao($1, $2::boolean, $3::boolean)"
    " order by 1";

class Undo : public ::testing::Test {
protected:
    void SetUp() override {
        // Day 99003 is dated 2020 and is refused below as locked. Day 99004 is deleted later in
        // one test to make an undo impossible.
        sqltest::buildQuotaWorld(admin);
        // 99001 open, 99003 locked (a past date of a company judged by date), 99004 open.
        admin.exec(
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15'), (99003, 901, '2020-01-15'), (99004, 901, '2030-01-16')");
    }

    // Runs the statements in one transaction of the session, marked with the kind; returns its
    // operation.
    static std::string
    operation(const PgConnection& session, const char* kind,
              const std::vector<std::pair<const char*, std::vector<testsupport::Param>>>& writes) {
        // The mark and every write share one transaction, so they all belong to the id that
        // marca_operacao returned.
        session.exec("begin");
        const std::string id =
            session.scalar("select pkg_cota_estoque_comercial.marca_operacao($1)", {std::string(kind)});
        for (const auto& [statement, params] : writes)
            session.exec(statement, params);
        session.exec("commit");
        return id;
    }

    static std::vector<testsupport::Param> products(const char* day, const char* list, const char* quantities,
                                                    const char* weights) {
        // Arguments of the product-saving statement in order: day, company 901, quota date,
        // product list, quantities, weights, and a null last argument.
        return {day, "901", kQuotaDate, list, quantities, weights, std::nullopt};
    }

    // The quotas of a day that are not 0: "product quantidade/peso" per product row, then
    // "product R|S part quantidade_inicial" per region or sector row.
    Rows quotas(const char* day) const {
        // Product lines sort before their region lines because a digit sorts before "R", so "90001
        // 10/25" precedes "90001 R 90001 5".
        return admin
            .exec("select dp.sequencial_produto || ' ' || trim_scale(dp.quantidade) || '/' || "
                  "trim_scale(dp.peso)"
                  "  from vorta_ven.disponibilidade_produto dp"
                  " where dp.id_disponibilidade_venda = $1 and (dp.quantidade, dp.peso) <> (0, 0)"
                  " union all"
                  " select dp.sequencial_produto || ' R ' || dr.sequencial_regiao_venda || ' ' || "
                  "dr.quantidade_inicial"
                  "  from vorta_ven.disponibilidade_produto dp join vorta_ven.disponibilidade_regiao dr"
                  "    on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto"
                  " where dp.id_disponibilidade_venda = $1 and dr.quantidade_inicial <> 0"
                  " order by 1",
                  {std::string(day)})
            .column0();
    }

    // "TABLE key FIELD before>after" of the parameter log rows an operation wrote, in order.
    Rows logged(const std::string& operation) const {
        // Rows are in log order. The table prefix is removed, so a product-row change reads as
        // "PRODUTO QUANTIDADE 20>10", and a missing value shows as "-".
        return admin
            .exec(
                "select replace(nome_tabela, 'VORTA_VEN.DISPONIBILIDADE_', '') || ' ' || nome_campo || ' ' ||"
                "       coalesce(valor_anterior, '-') || '>' || coalesce(valor_atual, '-')"
                "  from vorta.parametro_log where id_operacao = $1 order by id_parametro_log",
                {operation})
            .column0();
    }

    // Takes the highest id as the latest operation, which holds while ids only grow.
    std::string lastOperation() const { return admin.scalar("select max(id_operacao) from vorta.operacao"); }

    TestDatabase db;
    PgConnection admin = db.connect();
};

TEST_F(Undo, ProductQuotasGoBackWithTheirHistoryAsAnOperationOfItsOwn) {
    admin.exec(
        "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda,"
        " sequencial_produto, quantidade, peso) values (99101, 99001, 90001, 10, 25), (99102, 99001, 90002, "
        "4, 0)");
    // Before the save the day holds 90001 10/25 and 90002 4/0.
    const Rows before = quotas("99001");
    PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // A save: 90001 changed, 90002 emptied, 90003 new.
    const std::string save =
        operation(session, "gravacao",
                  {{kZeraProdutos, {"99001", "{90002}", "{4}"}},
                   {kAtualizaProdutos, products("99001", "{90001,90003}", "{20,7}", "{50,7}")}});
    const Rows saved = quotas("99001");
    ASSERT_NE(saved, before);

    // Each line shows before<written now current. Every current value still equals what the save
    // wrote, so there is no conflict and all three are undone.
    const Rows preview = {"P 990001 10<20 now 20 undone", "P 990002 4<0 now 0 undone",
                          "P 990003 0<7 now 7 undone"};
    EXPECT_EQ(session.exec(kPreview, {save, "false", "true"}).column0(), preview);
    EXPECT_EQ(quotas("99001"), saved) << "the preview writes nothing";

    EXPECT_EQ(session.exec(kPreview, {save, "false", "false"}).column0(), preview);
    // Running without preview restores the quotas and records the undo as a new operation.
    EXPECT_EQ(quotas("99001"), before);
    const std::string undo = lastOperation();
    EXPECT_EQ(admin.scalar("select tipo || ' ' || usuario || ' ' || id_operacao_desfeita from vorta.operacao"
                           " where id_operacao = $1",
                           {undo}),
              "desfazer demo_gerente " + save);
    // Only fields that change are logged. For 90002 only the quantity went 0>4, because its weight
    // stayed 0. For 90003 both fields return to 0.
    EXPECT_EQ(logged(undo), (Rows{"PRODUTO QUANTIDADE 20>10", "PRODUTO PESO 50>25", "PRODUTO QUANTIDADE 0>4",
                                  "PRODUTO QUANTIDADE 7>0", "PRODUTO PESO 7>0"}));

    // The undo is an operation like any other: undone, the save's quotas are back.
    session.exec(kPreview, {undo, "false", "false"});
    EXPECT_EQ(quotas("99001"), saved);
}

TEST_F(Undo, ARegionImportGivesBackTheRowsItDeletedAndTheTotalsFollowTheParts) {
    // The company's quotas are split by region, so product totals come from their region rows.
    admin.exec("update vorta_ven.parametros set cota_estoque_segmentar = 'R' where codigo_empresa = 901");
    admin.exec(
        "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda,"
        " sequencial_produto) values (99101, 99001, 90001), (99102, 99001, 90002)");
    admin.exec(
        "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto,"
        " sequencial_regiao_venda, quantidade_inicial) values (99201, 99101, 90001, 5),"
        " (99202, 99101, 90002, 5), (99203, 99102, 90003, 3)");
    const Rows before = quotas("99001");
    // The totals follow their parts: 90001 holds 5 + 5 = 10 units weighing 25, and 90002 holds 3.
    ASSERT_EQ(before,
              (Rows{"90001 10/25", "90001 R 90001 5", "90001 R 90002 5", "90002 3/0", "90002 R 90003 3"}));

    PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // The import's rebuild deletes the unlisted rows, then writes the workbook's.
    const std::string import = operation(
        session, "importacao",
        {{"call pkg_cota_estoque_comercial.exclui_regiao(99001)", {}},
         {kAtualizaPartes,
          {"R", "99001", "901", kQuotaDate, "{90001,90003}", "{90001,90002}", "{8,4}", std::nullopt}}});
    // After the import 90001 holds only region 90001 with 8 units, weighing 20 at 2.5 per unit.
    // The new 90003 holds 4 in region 90002, and product 90002's row is gone.
    ASSERT_EQ(quotas("99001"), (Rows{"90001 8/20", "90001 R 90001 8", "90003 4/4", "90003 R 90002 4"}));

    // Rows deleted by exclui_regiao come back from written 0 to their earlier quantities, while
    // the row the import added goes back from 4 to 0.
    EXPECT_EQ(session.exec(kPreview, {import, "false", "false"}).column0(),
              (Rows{"R 990001 Região 1 5<8 now 8 undone", "R 990001 Região 2 5<0 now 0 undone",
                    "R 990002 Região 3 3<0 now 0 undone", "R 990003 Região 2 0<4 now 4 undone"}));
    // Undoing the parts also restores the product totals.
    EXPECT_EQ(quotas("99001"), before);
}

TEST_F(Undo, AQuotaChangedSinceIsAConflictLeftAsItIsUnlessIncluded) {
    PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const std::string copy = operation(
        session, "copia", {{kAtualizaProdutos, products("99001", "{90001,90002}", "{20,6}", "{50,0}")}});
    // A later save moves 90001 from 20 to 30, so the copy's value is no longer current.
    operation(session, "gravacao", {{kAtualizaProdutos, products("99001", "{90001}", "{30}", "{75}")}});

    // 90001 is a conflict, since 30 differs from the 20 the copy wrote, and is left alone. 90002
    // still holds 6 and is undone.
    EXPECT_EQ(session.exec(kPreview, {copy, "false", "false"}).column0(),
              (Rows{"P 990001 0<20 now 30 conflict", "P 990002 0<6 now 6 undone"}));
    EXPECT_EQ(quotas("99001"), (Rows{"90001 30/75"}));

    // With conflicts included, 90001 is now undone too. 90002 already went back to 0 in the call
    // above, so it is not marked again.
    EXPECT_EQ(session.exec(kPreview, {copy, "true", "true"}).column0(),
              (Rows{"P 990001 0<20 now 30 conflict undone", "P 990002 0<6 now 0"}));
    session.exec(kPreview, {copy, "true", "false"});
    // Both products are back to 0, and quotas lists no zero rows.
    EXPECT_EQ(quotas("99001"), Rows{});
}

TEST_F(Undo, ALoginWithoutTheRightsIsRefusedAndNothingIsWritten) {
    admin.exec(
        "insert into vorta_ven.parametros (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar)"
        " values (902, 'D', 'P')");
    admin.exec("insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
               " values (99002, 902, '2030-01-15')");
    PgConnection gerente = sqltest::librarySession(db, "demo_gerente");
    // Written by the superuser where no login may write: another company, a locked day.
    const std::string otherCompany =
        operation(admin, "gravacao",
                  {{kAtualizaProdutos, {"99002", "902", kQuotaDate, "{90001}", "{5}", "{5}", std::nullopt}}});
    const std::string locked =
        operation(admin, "gravacao", {{kAtualizaProdutos, products("99003", "{90001}", "{5}", "{5}")}});
    const std::string open =
        operation(gerente, "gravacao", {{kAtualizaProdutos, products("99001", "{90001}", "{5}", "{5}")}});
    const std::string deletedDay =
        operation(gerente, "gravacao", {{kAtualizaProdutos, products("99004", "{90001}", "{5}", "{5}")}});
    // The day is deleted after the operation that wrote it, which makes that operation impossible
    // to undo.
    admin.exec("delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99004");

    const struct {
        const char* login;
        std::string operation;
        std::string refusal;
    } cases[] = {
        {"demo_gerente", otherCompany, "VORTA-20031: Operação " + otherCompany + " não encontrada."},
        {"demo_gerente", locked,
         "VORTA-20016: A data de cota 15/01/2020 está bloqueada; as cotas não podem ser "
         "alteradas."},
        {"demo_visitante", open, "VORTA-20012: Sem permissão para alterar cotas."},
        {"demo_gerente", deletedDay,
         "VORTA-20032: A operação " + deletedDay +
             " alterou uma data de cota que foi excluída; não pode ser "
             "desfeita."},
    };
    // Taken before the refusals, so the final comparison shows no undo operation was recorded.
    const std::string operations = admin.scalar("select count(*) from vorta.operacao");
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.refusal);
        PgConnection session = sqltest::librarySession(db, refused.login);
        // Preview and real runs must both be refused with the same message.
        for (const char* preview : {"true", "false"})
            EXPECT_EQ(session.failure(kPreview, {refused.operation, "true", preview}), refused.refusal);
    }
    EXPECT_EQ(admin.scalar("select count(*) from vorta.operacao"), operations);
    // The quotas that the refused operations wrote are still in place.
    EXPECT_EQ(quotas("99001"), (Rows{"90001 5/5"}));
    EXPECT_EQ(quotas("99003"), (Rows{"90001 5/5"}));
}

} // namespace
