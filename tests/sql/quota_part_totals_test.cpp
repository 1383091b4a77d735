/*
 * Checks that on days whose quotas are split by region or sector, every writer keeps each product
 * row's quota and weight equal to the sums of its parts. It also checks that a later save over
 * such a day meets no conflict. generatedDay builds a split day on a generated catalogue.
 * partSums, outOfStep and alignTotals compute, report and reset the expected sums. Each writer in
 * kWritePaths runs through a library session and is followed by saveAsRead from the other login.
 * Further tests cover the logging of a total's change, the recount and repair of a day written
 * with triggers off, unsplit days and the server clock.
 */
#include "quota_rows.h"
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using sqltest::kAtualizaCotaVaziaPartes;
using sqltest::kAtualizaPartes;
using sqltest::kAtualizaProdutos;
using sqltest::kZeraProdutos;
using sqltest::list;
using sqltest::Rows;
using testsupport::Param;
using testsupport::PgConnection;
using testsupport::TestDatabase;

// A way of splitting a day's quotas: the parts' table, its key and the routines that write it.
struct Split {
    std::string code; // cota_estoque_segmentar
    std::string name; // regiao or setor
    std::string key;  // the part's region or sector column

    // Both helpers build identifiers by appending name, so name must be regiao or setor as in
    // kSplits.
    std::string table() const { return "vorta_ven.disponibilidade_" + name; }
    // The procedure's only argument, $1, is the day id.
    std::string exclui() const { return "call pkg_cota_estoque_comercial.exclui_" + name + "($1::numeric)"; }
};

// Index 0 is the region split and index 1 the sector split; generatedDay picks between them by
// that order.
const Split kSplits[] = {
    {"R", "regiao", "sequencial_regiao_venda"},
    {"S", "setor", "sequencial_setor_venda"},
};

// Each conflict as product, part ('-' when null) and read>written quantity, sorted so comparisons
// are stable.
const char* const kConflitos =
    "select sequencial_produto || ' ' || coalesce(sequencial_parte::text, '-') || ' ' ||"
    "       quantidade_lida || '>' || quantidade_gravada"
    "  from vorta.conflito_cota order by 1";

// A generated catalogue's day of today (open: the company judges each day by its date), its
// quotas split as asked. Its regions fall into two sectors, every generated region is
// demo_vendedor's too, every fifth product has no net weight, and the parts, inserted as
// plain SQL, give every product row but each sixth some quota (nulls and zeros among them).
struct Day {
    // Code returned by demo.gera_catalogo.
    std::string company;
    // Id of the company's day, read with scalar, so the company is taken to have one.
    std::string day;
    std::string date; // the quota date as the library binds it
    // Product numbers of the day's rows in ascending order, so picks by index repeat from run to
    // run.
    std::vector<std::string> products;
    std::vector<std::string> parts; // the company's regions or sectors
};

// Order matters: quotas are zeroed before any part exists, so the totals the day then carries come
// only from the part inserts at the end. The split mode is written before those inserts, and 'P'
// leaves the parameters as generated.
Day generatedDay(const PgConnection& admin, const std::string& split) {
    // Plain writes as a login are among the writers whose totals the triggers keep.
    testsupport::allowPlainQuotaWrites(admin);
    Day d;
    d.company = admin.scalar("select demo.gera_catalogo(24)");
    d.day = admin.scalar(
        "select id_disponibilidade_venda from vorta_ven.disponibilidade_venda where codigo_empresa = $1",
        {d.company});
    // Today at midnight as a timestamp, read from the server.
    d.date = admin.scalar("select current_date::timestamp");
    const std::vector<Param> company = {d.company};
    admin.exec("update vorta_ven.disponibilidade_produto set quantidade = 0, peso = 0 where "
               "id_disponibilidade_venda "
               "= $1",
               {d.day});
    // A sector numbered one above the highest; the next update moves the company's even-numbered
    // regions into it, leaving odd ones where they were, so mode S has two groups of regions.
    admin.exec("insert into vorta_fin.setor_venda (sequencial_setor_venda, nome)"
               " select max(sequencial_setor_venda) + 1, 'Setor ' || $1 from vorta_fin.setor_venda",
               company);
    admin.exec(
        "update vorta_fin.regiao_venda set sequencial_setor_venda = (select max(sequencial_setor_venda) from "
        "vorta_fin.setor_venda)"
        " where codigo_empresa = $1 and sequencial_regiao_venda % 2 = 0",
        company);
    // demo_vendedor gets every region of the company, so either login can reach every part in the
    // write paths.
    admin.exec("insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda)"
               " select 'demo_vendedor', sequencial_regiao_venda from vorta_fin.regiao_venda where "
               "codigo_empresa = $1",
               company);
    // Products numbered a multiple of 5 lose their net weight, giving partSums null weights to
    // count as 0.
    admin.exec(
        "update vorta_ven.produto set peso_liquido = null where sequencial_produto % 5 = 0"
        "   and sequencial_produto in (select sequencial_produto from vorta_ven.disponibilidade_produto"
        "                               where id_disponibilidade_venda = $1)",
        {d.day});
    if (split != "P")
        admin.exec("update vorta_ven.parametros set cota_estoque_segmentar = $2 where codigo_empresa = $1",
                   {d.company, split});
    d.products = admin
                     .exec("select sequencial_produto from vorta_ven.disponibilidade_produto"
                           " where id_disponibilidade_venda = $1 order by 1",
                           {d.day})
                     .column0();
    // Any split but S, including P, reads region ids; parts holds the distinct region or sector
    // ids of the company's regions in ascending order.
    const Split& s = split == "S" ? kSplits[1] : kSplits[0];
    d.parts = admin
                  .exec("select distinct " + s.key +
                            " from vorta_fin.regiao_venda where codigo_empresa = $1 order by 1",
                        company)
                  .column0();
    // One part per product and part id, skipping products numbered a multiple of 6. The quota is
    // null when product + part is a multiple of 7, else (3 × product + part) mod 11, which can be
    // 0: product 10 with part 4 gets 34 mod 11 = 1, product 3 with part 4 gets null.
    admin.exec("insert into " + s.table() + " (id_disponibilidade_" + s.name +
                   ", id_disponibilidade_produto, " + s.key +
                   ", quantidade_inicial, quantidade_realocada, vendido)"
                   " select nextval('vorta_ven.sq_disponibilidade_" +
                   s.name +
                   "'), dp.id_disponibilidade_produto, k.parte,"
                   "        case when (dp.sequencial_produto + k.parte) % 7 = 0 then null"
                   "             else (dp.sequencial_produto * 3 + k.parte) % 11 end, 0, 0"
                   "   from vorta_ven.disponibilidade_produto dp"
                   "  cross join (select distinct " +
                   s.key +
                   " parte from vorta_fin.regiao_venda where codigo_empresa = $2) k"
                   "  where dp.id_disponibilidade_venda = $1 and dp.sequencial_produto % 6 <> 0",
               {d.day, d.company});
    return d;
}

// Each product row of a day with the sums it must hold: of the quantidade_inicial of its region
// rows in mode 'R', of its sector rows in mode 'S', and of quantidade_inicial times the net
// weight, nulls as 0 ($1 the day).
std::string partSums(const Split& s) {
    // sum skips null quotas and coalesce makes a product without parts sum to 0. Parts of 3 and
    // null with a net weight of 2.5 give 3 and 7.5. The inner join to produto drops product rows
    // without a catalogue product.
    return "select dp.id_disponibilidade_produto, dp.sequencial_produto, dp.quantidade, dp.peso,"
           "       t.quantidade soma, t.peso soma_peso"
           "  from vorta_ven.disponibilidade_produto dp"
           "  join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto"
           " cross join lateral (select coalesce(sum(pa.quantidade_inicial), 0) quantidade,"
           "                            coalesce(sum(pa.quantidade_inicial * coalesce(pr.peso_liquido, 0)), "
           "0) peso"
           "                       from " +
           s.table() +
           " pa"
           "                      where pa.id_disponibilidade_produto = dp.id_disponibilidade_produto) t"
           " where dp.id_disponibilidade_venda = $1";
}

// The product rows of a day whose quota and weight are not the sums of their parts.
Rows outOfStep(const PgConnection& c, const Split& s, const std::string& day) {
    // is distinct from treats nulls as values, so a null quota against a sum of 0 counts as out of
    // step. trim_scale drops trailing zeros, so 5.00 prints as 5.
    return c
        .exec("select concat_ws(' ', trim_scale(x.sequencial_produto),"
              "                 trim_scale(x.quantidade) || '/' || trim_scale(x.peso),"
              "                 'parts', trim_scale(x.soma) || '/' || trim_scale(x.soma_peso))"
              "  from (" +
                  partSums(s) +
                  ") x"
                  " where (x.quantidade, x.peso) is distinct from (x.soma, x.soma_peso)"
                  " order by x.sequencial_produto",
              {day})
        .column0();
}

// Writes the sums into a day's product rows as the superuser, so that each write path is
// judged from a day in step whatever the paths before it left.
void alignTotals(const PgConnection& admin, const Split& s, const std::string& day) {
    // Only rows out of step are written; rows already at their sums stay untouched.
    admin.exec("update vorta_ven.disponibilidade_produto dp set quantidade = x.soma, peso = x.soma_peso"
               "  from (" +
                   partSums(s) +
                   ") x"
                   " where dp.id_disponibilidade_produto = x.id_disponibilidade_produto"
                   "   and (x.quantidade, x.peso) is distinct from (x.soma, x.soma_peso)",
               {day});
}

// Another user's save over the day as its screens read it: each product's quota shown as the
// sum of its parts, and the first part of each product raised by one in the breakdown grid
// (a post each), then the products saved in one pass with the new sums, each write naming the
// value read. Returns the conflicts the save was told of.
Rows saveAsRead(const PgConnection& session, const Split& s, const Day& d) {
    // The posts and the product save run in one transaction, committed before the conflicts are
    // read.
    session.exec("begin");
    // One row per product of the day: the left join keeps products without parts, giving 0 both
    // for the sum and for the first part's quota, and null quotas count as 0.
    const auto read = session.exec("select trim_scale(dp.sequencial_produto),"
                                   "       trim_scale(coalesce(sum(coalesce(pa.quantidade_inicial, 0)), 0)),"
                                   "       trim_scale(coalesce(max(pa.quantidade_inicial) filter (where pa." +
                                       s.key +
                                       " = $2), 0))"
                                       "  from vorta_ven.disponibilidade_produto dp"
                                       "  left join " +
                                       s.table() +
                                       " pa on pa.id_disponibilidade_produto = dp.id_disponibilidade_produto"
                                       " where dp.id_disponibilidade_venda = $1"
                                       " group by dp.sequencial_produto order by 1",
                                   {d.day, d.parts.front()});
    std::vector<std::string> products, shownSums, newSums;
    for (int row = 0; row < read.rows(); ++row) {
        const std::string product = read.text(row, 0);
        const std::string shown = read.text(row, 1);
        const std::string part = read.text(row, 2);
        // The addition runs in SQL, so the result keeps the numeric text form the library is
        // given.
        const std::string newPart = session.scalar("select $1::numeric + 1", {part});
        // Each post writes the raised first part and names the quota read in the last slot. For
        // parts of 3 and 4 with 3 first, the post writes 4 naming 3, and the product save below
        // writes 8 naming 7.
        session.exec(kAtualizaPartes, {s.code, d.day, d.company, d.date, list({product}),
                                       list({d.parts.front()}), list({newPart}), list({part})});
        products.push_back(product);
        shownSums.push_back(shown);
        // The new sum is the shown sum plus one, the single unit added to the first part.
        newSums.push_back(session.scalar("select $1::numeric + 1", {shown}));
    }
    // The new sums fill both value lists and the shown sums are given as the values read.
    session.exec(kAtualizaProdutos,
                 {d.day, d.company, d.date, list(products), list(newSums), list(newSums), list(shownSums)});
    session.exec("commit");
    return session.exec(kConflitos).column0();
}

// Built per step call; its references point at the loop's session, split and day, which outlive
// the call.
struct StepContext {
    const PgConnection& session;
    const Split& split;
    const Day& day;
};

struct Step {
    const char* what;
    const char* login;
    // A captureless lambda converts to this function pointer, which is how each kWritePaths entry
    // supplies its body.
    void (*run)(const StepContext&);
};

// The product rows of the day that have parts and no sold units, by product.
std::vector<std::string> unsoldWithParts(const StepContext& c) {
    // coalesce counts a null sold quantity as none; exists requires at least one part row of the
    // current split.
    return c.session
        .exec("select sequencial_produto from vorta_ven.disponibilidade_produto dp"
              " where id_disponibilidade_venda = $1 and coalesce(quantidade_venda, 0) = 0"
              "   and exists (select 1 from " +
                  c.split.table() +
                  " pa where pa.id_disponibilidade_produto = dp.id_disponibilidade_produto)"
                  " order by 1",
              {c.day.day})
        .column0();
}

// The steps run in this order on one day, each seeing what earlier ones left: step 7 deletes
// product rows and step 8 inserts them again. alignTotals before each step only restores the
// totals, not the rows.
const Step kWritePaths[] = {
    {"a post of the breakdown grid", "demo_gerente",
     [](const StepContext& c) {
         // The first six products get the second part's quota set to 13 through 18, each post
         // naming the quota it read (0 where that part has no row); this needs at least six
         // products and two parts.
         for (std::size_t i = 0; i < 6; ++i) {
             const std::string& product = c.day.products[i];
             const std::string read = c.session.scalar(
                 "select coalesce(max(pa.quantidade_inicial), 0) from " + c.split.table() +
                     " pa join vorta_ven.disponibilidade_produto dp"
                     "   on dp.id_disponibilidade_produto = pa.id_disponibilidade_produto"
                     " where dp.id_disponibilidade_venda = $1 and dp.sequencial_produto = $2 and pa." +
                     c.split.key + " = $3",
                 {c.day.day, product, c.day.parts[1]});
             c.session.exec(kAtualizaPartes,
                            {c.split.code, c.day.day, c.day.company, c.day.date, list({product}),
                             list({c.day.parts[1]}), list({std::to_string(13 + i)}), list({read})});
         }
     }},
    {"a save of the product grid with other quotas typed", "demo_gerente",
     [](const StepContext& c) {
         c.session.exec("begin");
         const auto rows =
             c.session.exec("select sequencial_produto, coalesce(quantidade, 0)"
                            "  from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = $1",
                            {c.day.day});
         std::vector<std::string> products, typed, read;
         for (int row = 0; row < rows.rows(); ++row) {
             products.push_back(rows.text(row, 0));
             // Each quota, read as 0 when null, is typed back 5 higher, so a quota of 7 is saved
             // as 12 naming 7 as read.
             typed.push_back(c.session.scalar("select $1::numeric + 5", {rows.text(row, 1)}));
             read.push_back(rows.text(row, 1));
         }
         c.session.exec(kAtualizaProdutos, {c.day.day, c.day.company, c.day.date, list(products), list(typed),
                                            list(typed), list(read)});
         c.session.exec("commit");
     }},
    {"an import: the rebuild's clear-out, the workbook's cells in one set, the empty-quota fill",
     "demo_gerente",
     [](const StepContext& c) {
         c.session.exec("begin");
         // Key 10 is emptied and given products 0, 3, 6 and so on, the products the split's exclui
         // keeps besides sold ones before the cells are written.
         c.session.exec("call vorta.limpa_clausula_in(10)");
         std::vector<std::string> listed;
         for (std::size_t i = 0; i < c.day.products.size(); i += 3)
             listed.push_back(c.day.products[i]);
         for (const std::string& product : listed)
             c.session.exec("insert into vorta.clausula_in (chave, numero) values (10, $1)", {product});
         c.session.exec(c.split.exclui(), {c.day.day});
         std::vector<std::string> products, parts, quantities;
         for (std::size_t i = 0; i < listed.size(); ++i)
             for (std::size_t j = 0; j < c.day.parts.size(); ++j) {
                 products.push_back(listed[i]);
                 parts.push_back(c.day.parts[j]);
                 // Quantities cycle through 0 to 40 by tens: listed product i = 1 with part j = 3
                 // gets (1 + 3) % 5 × 10 = 40, and i = 2 with j = 3 gets 0.
                 quantities.push_back(std::to_string((i + j) % 5 * 10));
             }
         c.session.exec(kAtualizaPartes, {c.split.code, c.day.day, c.day.company, c.day.date, list(products),
                                          list(parts), list(quantities), std::nullopt});
         // The empty-quota fill runs for the same day within the same transaction, after the
         // cells.
         c.session.exec(kAtualizaCotaVaziaPartes, {c.split.code, c.day.company, c.day.date, c.day.day});
         c.session.exec("commit");
     }},
    {"a plain update of parts", "demo_vendedor",
     [](const StepContext& c) {
         // As demo_vendedor, every part of an even-numbered product gains 4 units, a null quota
         // counting as 0.
         c.session.exec("update " + c.split.table() +
                            " pa set quantidade_inicial = coalesce(pa.quantidade_inicial, 0) + 4"
                            "  from vorta_ven.disponibilidade_produto dp"
                            " where dp.id_disponibilidade_produto = pa.id_disponibilidade_produto"
                            "   and dp.id_disponibilidade_venda = $1 and dp.sequencial_produto % 2 = 0",
                        {c.day.day});
     }},
    {"a part moved to another product row", "demo_gerente",
     [](const StepContext& c) {
         const std::vector<std::string> products = unsoldWithParts(c);
         // Subquery prefix that each statement completes with a parameter and a closing
         // parenthesis, giving the product row id of that product on the day.
         const std::string rows = "(select id_disponibilidade_produto from vorta_ven.disponibilidade_produto"
                                  "  where id_disponibilidade_venda = $1 and sequencial_produto = ";
         c.session.exec("begin");
         // The last product's front part is deleted first; otherwise the move below would give
         // that product row two parts with the same id, which the per-product, per-part unique
         // constraint refuses.
         c.session.exec("delete from " + c.split.table() + " where id_disponibilidade_produto = " + rows +
                            "$2) and " + c.split.key + " = $3",
                        {c.day.day, products.back(), c.day.parts.front()});
         // Moves the first product's front part onto the last product's row, so one statement
         // changes the totals of both rows.
         c.session.exec("update " + c.split.table() + " set id_disponibilidade_produto = " + rows +
                            "$3) where id_disponibilidade_produto = " + rows + "$2) and " + c.split.key +
                            " = $4",
                        {c.day.day, products.front(), products.back(), c.day.parts.front()});
         c.session.exec("commit");
     }},
    {"a plain delete of parts", "demo_vendedor",
     [](const StepContext& c) {
         // Deletes the last part of every product not numbered a multiple of 3.
         c.session.exec("delete from " + c.split.table() +
                            " pa using vorta_ven.disponibilidade_produto dp"
                            " where dp.id_disponibilidade_produto = pa.id_disponibilidade_produto"
                            "   and dp.id_disponibilidade_venda = $1 and dp.sequencial_produto % 3 <> 0"
                            "   and pa." +
                            c.split.key + " = $2",
                        {c.day.day, c.day.parts.back()});
     }},
    {"a plain delete of product rows, their parts with them", "demo_gerente",
     [](const StepContext& c) {
         // Products numbered one above a multiple of 4 lose their rows, parts included.
         c.session.exec("delete from vorta_ven.disponibilidade_produto"
                        " where id_disponibilidade_venda = $1 and sequencial_produto % 4 = 1",
                        {c.day.day});
     }},
    {"plain writes of product quotas", "demo_vendedor",
     [](const StepContext& c) {
         // Quotas of products numbered two above a multiple of 4 are written directly, 11 higher
         // with weight 1; the check after the step still expects them equal to their part sums.
         c.session.exec("update vorta_ven.disponibilidade_produto set quantidade = coalesce(quantidade, 0) + "
                        "11, peso = 1"
                        " where id_disponibilidade_venda = $1 and sequencial_produto % 4 = 2",
                        {c.day.day});
         // The rows deleted by the step before come back with 30/30 and no parts; the check after
         // the step expects 0/0 for them.
         c.session.exec(
             "insert into vorta_ven.disponibilidade_produto"
             " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
             " select nextval('vorta_ven.sq_disponibilidade_produto'), $1, p.p, 30, 30"
             "   from unnest($2::numeric[]) p(p)"
             "  where not exists (select 1 from vorta_ven.disponibilidade_produto dp"
             "                     where dp.id_disponibilidade_venda = $1 and dp.sequencial_produto = p.p)",
             {c.day.day, list(c.day.products)});
     }},
    {"products emptied in the save", "demo_gerente",
     [](const StepContext& c) {
         const std::vector<std::string> products = unsoldWithParts(c);
         std::vector<std::string> emptied, read;
         // At most the first three unsold products with parts are emptied, each naming its quota
         // read, null as 0.
         for (std::size_t i = 0; i < products.size() && i < 3; ++i) {
             emptied.push_back(products[i]);
             read.push_back(
                 c.session.scalar("select coalesce(quantidade, 0) from vorta_ven.disponibilidade_produto"
                                  " where id_disponibilidade_venda = $1 and sequencial_produto = $2",
                                  {c.day.day, products[i]}));
         }
         c.session.exec(kZeraProdutos, {c.day.day, list(emptied), list(read)});
     }},
};

TEST(PartTotals, EveryWriterLeavesEachProductTheSumOfItsPartsAndSavesOverThemMeetNoConflict) {
    // A fresh database per split, so the region and sector runs share nothing.
    for (const Split& split : kSplits) {
        SCOPED_TRACE("mode " + split.code);
        TestDatabase db;
        const PgConnection admin = db.connect();
        const Day day = generatedDay(admin, split.code);
        // bool_or over the day: some product has a quota, some has none, and some weight is
        // positive, so both kinds of row are exercised.
        EXPECT_EQ(
            admin.scalar("select bool_or(quantidade > 0) and bool_or(quantidade = 0) and bool_or(peso > 0)"
                         "  from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = $1",
                         {day.day}),
            "t")
            << "a day of quotas and of products without";
        // The part inserts of generatedDay, made after the quotas were zeroed, must already have
        // brought every total to its sums.
        EXPECT_EQ(outOfStep(admin, split, day.day), Rows{}) << "parts inserted";

        for (const Step& step : kWritePaths) {
            SCOPED_TRACE(step.what);
            alignTotals(admin, split, day.day);
            {
                // The session is destroyed at the end of this block, before the other login saves.
                const PgConnection session = sqltest::librarySession(db, step.login);
                step.run({session, split, day});
                EXPECT_EQ(outOfStep(admin, split, day.day), Rows{});
            }
            // The save comes from the login the step did not use: demo_gerente after
            // demo_vendedor's steps, and the reverse.
            const std::string other =
                std::string(step.login) == "demo_gerente" ? "demo_vendedor" : "demo_gerente";
            const PgConnection otherSession = sqltest::librarySession(db, other);
            // saveAsRead commits, so the totals are checked again after it.
            EXPECT_EQ(saveAsRead(otherSession, split, day), Rows{}) << other << " saving what it read";
            EXPECT_EQ(outOfStep(admin, split, day.day), Rows{}) << "after " << other << "'s save";
        }
    }
}

// The product total's change is history like any other, logged as the login that wrote the
// part.
TEST(PartTotals, TheProductTotalsChangeIsLoggedAsTheLoginThatWroteThePart) {
    TestDatabase db;
    const PgConnection admin = db.connect();
    // Mode R, so region rows are the parts.
    const Day day = generatedDay(admin, "R");
    // A product with a net weight and a quota in the first region.
    const std::string row =
        admin.scalar("select min(dp.id_disponibilidade_produto)"
                     "  from vorta_ven.disponibilidade_produto dp"
                     "  join vorta_ven.produto pr on pr.sequencial_produto = dp.sequencial_produto"
                     "  join vorta_ven.disponibilidade_regiao dr"
                     "    on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto"
                     " where dp.id_disponibilidade_venda = $1 and pr.peso_liquido > 0"
                     "   and dr.sequencial_regiao_venda = $2",
                     {day.day, day.parts[0]});
    // Quota and weight joined by '|' with trailing zeros trimmed, so before and after compare as
    // text.
    const char* const totals =
        "select trim_scale(quantidade) || '|' || trim_scale(peso)"
        "  from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = $1";
    const std::string before = admin.scalar(totals, {row});

    // Only the region quota is written, not the product row, so any change to the product totals
    // follows from the part write.
    sqltest::librarySession(db, "demo_vendedor")
        .exec("update vorta_ven.disponibilidade_regiao set quantidade_inicial = coalesce(quantidade_inicial, "
              "0) + 4"
              " where id_disponibilidade_produto = $1 and sequencial_regiao_venda = $2",
              {row, day.parts[0]});
    const std::string after = admin.scalar(totals, {row});
    // A positive net weight moves both figures: 4 more units at a net weight of 2.5 would take
    // quota 5 to 9 and weight 12.5 to 22.5.
    ASSERT_NE(before, after);
    // Each string is cut at its '|' into quota and weight.
    const std::string q0 = before.substr(0, before.find('|')), p0 = before.substr(before.find('|') + 1);
    const std::string q1 = after.substr(0, after.find('|')), p1 = after.substr(after.find('|') + 1);
    const Rows expected = {"QUANTIDADE|" + q0 + "|" + q1 + "|demo_vendedor",
                           "PESO|" + p0 + "|" + p1 + "|demo_vendedor"};
    // Two parametro_log rows, QUANTIDADE then PESO by log id, each with old and new value and
    // demo_vendedor as user.
    EXPECT_EQ(admin
                  .exec("select nome_campo || '|' || valor_anterior || '|' || valor_atual || '|' || usuario"
                        "  from vorta.parametro_log"
                        " where nome_tabela = 'VORTA_VEN.DISPONIBILIDADE_PRODUTO' and chave_tabela = $1"
                        "   and usuario = 'demo_vendedor' order by id_parametro_log",
                        {row})
                  .column0(),
              expected);
    // The newest audit row of the product row is an 'A' entry under demo_vendedor.
    EXPECT_EQ(admin.scalar(
                  "select operacao || '|' || usuario from quorvel$aud.log_auditoria"
                  " where tabela = 'DISPONIBILIDADE_PRODUTO' and chave = $1 order by id_log_auditoria desc "
                  "limit 1",
                  {row}),
              "A|demo_vendedor");
}

// A day out of step (written with the triggers off, as a bulk load or an older database left
// it): its sold units are recounted on a locked day without touching its quotas, which the
// rights would refuse there, and the repair, run as the superuser, brings every product row
// of every split day to the sum of its parts, once.
TEST(PartTotals, ADayOutOfStepIsRecountedWithoutItsQuotasAndRepairedOnce) {
    for (const Split& split : kSplits) {
        SCOPED_TRACE("mode " + split.code);
        TestDatabase db;
        const PgConnection admin = db.connect();
        const Day day = generatedDay(admin, split.code);
        // Yesterday's day, locked, with today's rows and parts.
        const std::string locked = admin.scalar(
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (nextval('vorta_ven.sq_disponibilidade_venda'), $1, current_date - 1)"
            " returning id_disponibilidade_venda",
            {day.company});
        // Today's product rows are copied at 0/0 onto yesterday's day, then today's parts with
        // their quotas; the assertion after expects yesterday's totals already equal to those
        // parts.
        admin.exec(
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
            " select nextval('vorta_ven.sq_disponibilidade_produto'), $2, sequencial_produto, 0, 0"
            "   from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = $1",
            {day.day, locked});
        admin.exec("insert into " + split.table() + " (id_disponibilidade_" + split.name +
                       ", id_disponibilidade_produto, " + split.key +
                       ", quantidade_inicial, quantidade_realocada, vendido)"
                       " select nextval('vorta_ven.sq_disponibilidade_" +
                       split.name + "'), novo.id_disponibilidade_produto, pa." + split.key +
                       ", pa.quantidade_inicial, 0, 0"
                       "   from " +
                       split.table() +
                       " pa"
                       "   join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_produto = "
                       "pa.id_disponibilidade_produto"
                       "   join vorta_ven.disponibilidade_produto novo on novo.sequencial_produto = "
                       "dp.sequencial_produto and novo.id_disponibilidade_venda = $2"
                       "  where dp.id_disponibilidade_venda = $1",
                   {day.day, locked});
        ASSERT_EQ(outOfStep(admin, split, locked), Rows{});

        // With session_replication_role at replica, PostgreSQL fires no ordinary triggers. The
        // updates below therefore leave totals out of step: even-numbered products gain 100 with
        // weight 0 on both days, and every part of yesterday shows 3 sold.
        admin.exec("set session_replication_role = replica");
        admin.exec("update vorta_ven.disponibilidade_produto set quantidade = coalesce(quantidade, 0) + 100, "
                   "peso = 0"
                   " where id_disponibilidade_venda in ($1, $2) and sequencial_produto % 2 = 0",
                   {day.day, locked});
        admin.exec("update " + split.table() +
                       " pa set vendido = 3 from vorta_ven.disponibilidade_produto dp"
                       " where dp.id_disponibilidade_produto = pa.id_disponibilidade_produto"
                       "   and dp.id_disponibilidade_venda = $1",
                   {locked});
        // Reset before any library call, so later writes run with triggers firing.
        admin.exec("reset session_replication_role");
        ASSERT_NE(outOfStep(admin, split, day.day), Rows{});
        ASSERT_NE(outOfStep(admin, split, locked), Rows{});

        // Snapshot of yesterday's product rows, which the recount must leave as they are.
        const Rows lockedProducts = sqltest::productRows(admin, locked);
        // Arguments: company, yesterday's date and the day id.
        sqltest::librarySession(db, "demo_gerente")
            .exec("call pkg_disponibilidade_produto.set_vendido_pedidos_carteira($1, current_date - 1, $2)",
                  {day.company, locked});
        // string_agg over distinct values yields a single "0" only when every part of yesterday
        // reads 0 sold.
        EXPECT_EQ(admin.scalar("select string_agg(distinct trim_scale(pa.vendido)::text, ',')"
                               "  from " +
                                   split.table() +
                                   " pa join vorta_ven.disponibilidade_produto dp"
                                   "    on dp.id_disponibilidade_produto = pa.id_disponibilidade_produto"
                                   " where dp.id_disponibilidade_venda = $1",
                               {locked}),
                  "0")
            << "recounted: no orders were delivered yesterday";
        EXPECT_EQ(sqltest::productRows(admin, locked), lockedProducts)
            << "the locked day's quotas as they were";

        // Run as the superuser; afterwards both days must be in step.
        admin.exec("call vorta.repara_totais_partes()");
        EXPECT_EQ(outOfStep(admin, split, day.day), Rows{});
        EXPECT_EQ(outOfStep(admin, split, locked), Rows{});
        // Highest log id after the first repair; a second repair over days in step must add no
        // parametro_log row.
        const std::string logged = admin.scalar("select max(id_parametro_log) from vorta.parametro_log");
        admin.exec("call vorta.repara_totais_partes()");
        EXPECT_EQ(admin.scalar("select max(id_parametro_log) from vorta.parametro_log"), logged)
            << "a day in step is not written again";
    }
}

// Days whose quotas are not split keep the totals their writers store, parts or not.
struct UnsplitDay {
    const char* what;
    // Mode written for the company: 'P' for quotas per product, 'R' for the campaign case.
    const char* split;
    const char* setup; // $1 the company, $2 the day
};

// One database for all cases; each runs between begin and rollback, so its catalogue and day
// vanish before the next case.
TEST(PartTotals, DaysNotSplitKeepTheTotalsTheirWritersStore) {
    const UnsplitDay cases[] = {
        {"a company of quotas per product", "P", ""},
        {"a company without parameters", "P",
         "delete from vorta_ven.parametros p using vorta_ven.disponibilidade_venda dv"
         " where p.codigo_empresa = $1 and dv.codigo_empresa = p.codigo_empresa and "
         "dv.id_disponibilidade_venda = $2"},
        {"a campaign day of a company split over regions", "R",
         "with campanha as ("
         "    insert into vorta_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao,"
         "                                         data_vigencia_inicial, data_vigencia_final)"
         "    values (nextval('vorta_ven.sq_campanha_fifo'), $1, 'Campanha', current_date, current_date + 5)"
         "    returning id_campanha_fifo)"
         " update vorta_ven.disponibilidade_venda set id_campanha_fifo = (select id_campanha_fifo from "
         "campanha)"
         "  where id_disponibilidade_venda = $2"},
    };
    TestDatabase db;
    const PgConnection admin = db.connect();
    for (const UnsplitDay& c : cases) {
        SCOPED_TRACE(c.what);
        admin.exec("begin");
        // The generated day's own quotas, with no parts yet, stand for what its writers stored.
        const std::string company = admin.scalar("select demo.gera_catalogo(12)");
        const std::string day = admin.scalar(
            "select id_disponibilidade_venda from vorta_ven.disponibilidade_venda where codigo_empresa = $1",
            {company});
        // The setup runs before the mode is written; in the no-parameters case the delete leaves
        // the update below no row to change.
        if (*c.setup)
            admin.exec(c.setup, {company, day});
        admin.exec("update vorta_ven.parametros set cota_estoque_segmentar = $2 where codigo_empresa = $1",
                   {company, c.split});
        // Snapshot every statement below is compared with.
        const Rows stored = sqltest::productRows(admin, day);
        // Region parts of 7 and sector parts of 9 are inserted, region parts set to 3, sector
        // parts of even products deleted, then the repair runs; after each, the product rows must
        // match the snapshot.
        for (const char* statement : {
                 "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
                 "id_disponibilidade_produto,"
                 " sequencial_regiao_venda, quantidade_inicial)"
                 " select nextval('vorta_ven.sq_disponibilidade_regiao'), dp.id_disponibilidade_produto,"
                 "        rv.sequencial_regiao_venda, 7"
                 "   from vorta_ven.disponibilidade_produto dp, vorta_fin.regiao_venda rv"
                 "  where dp.id_disponibilidade_venda = $1 and rv.codigo_empresa = $2",
                 "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, "
                 "id_disponibilidade_produto,"
                 " sequencial_setor_venda, quantidade_inicial)"
                 " select nextval('vorta_ven.sq_disponibilidade_setor'), dp.id_disponibilidade_produto,"
                 "        s.sequencial_setor_venda, 9"
                 "   from vorta_ven.disponibilidade_produto dp,"
                 "        (select distinct sequencial_setor_venda from vorta_fin.regiao_venda where "
                 "codigo_empresa = $2) s"
                 "  where dp.id_disponibilidade_venda = $1",
                 "update vorta_ven.disponibilidade_regiao pa set quantidade_inicial = 3"
                 "  from vorta_ven.disponibilidade_produto dp"
                 " where dp.id_disponibilidade_produto = pa.id_disponibilidade_produto"
                 "   and dp.id_disponibilidade_venda = $1"
                 "   and pa.sequencial_regiao_venda in (select sequencial_regiao_venda from "
                 "vorta_fin.regiao_venda"
                 "                                       where codigo_empresa = $2)",
                 "delete from vorta_ven.disponibilidade_setor pa using vorta_ven.disponibilidade_produto dp"
                 " where dp.id_disponibilidade_produto = pa.id_disponibilidade_produto"
                 "   and dp.id_disponibilidade_venda = $1 and dp.sequencial_produto % 2 = 0"
                 "   and pa.sequencial_setor_venda in (select sequencial_setor_venda from "
                 "vorta_fin.regiao_venda"
                 "                                      where codigo_empresa = $2)",
                 "call vorta.repara_totais_partes()",
             }) {
            SCOPED_TRACE(statement);
            // Only the repair call takes no parameters; the other statements bind day as $1 and
            // company as $2.
            if (std::string(statement).starts_with("call"))
                admin.exec(statement);
            else
                admin.exec(statement, {day, company});
            EXPECT_EQ(sqltest::productRows(admin, day), stored);
        }
        // A direct write of 77 to every product row must stay even though parts exist.
        admin.exec("update vorta_ven.disponibilidade_produto set quantidade = 77"
                   " where id_disponibilidade_venda = $1",
                   {day});
        EXPECT_EQ(admin.scalar("select string_agg(distinct trim_scale(quantidade)::text, ',')"
                               "  from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = $1",
                               {day}),
                  "77")
            << "a product quota written stays";
        admin.exec("rollback");
    }
}

// The program's clock: the server's time in the server's zone (vorta.fuso_servidor, here set to
// one with a known offset), whatever the session's, cut to the second, never rounded up into the
// next second or day; callable by the library's role.
TEST(ServerClock, DataServidorCutsToTheSecondInTheServersZone) {
    TestDatabase db;
    // Written through a separate admin connection before the library session opens.
    db.connect().exec("update vorta.fuso_servidor set fuso = 'America/Sao_Paulo'");
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // The session gets a zone other than the server's, so the results show which zone the function
    // uses.
    session.exec("set timezone = '<+167>-167'");
    // Instants at -03 read as their wall time cut to the second, so 23:59:59.999999 stays on the
    // 15th rather than rolling over. The last case expects 02:59:59.7 at +00 to read as 23:59:59
    // on the 15th, three hours back.
    const struct {
        const char* instant;
        const char* read;
    } cases[] = {
        {"2030-01-15 23:59:59.7-03", "2030-01-15 23:59:59"},
        {"2030-01-15 23:59:59.999999-03", "2030-01-15 23:59:59"},
        {"2030-01-15 12:00:00.5-03", "2030-01-15 12:00:00"},
        {"2030-01-16 00:00:00.2-03", "2030-01-16 00:00:00"},
        {"2030-01-16 02:59:59.7+00", "2030-01-15 23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(session.scalar("select vorta.data_servidor($1::timestamptz)", {c.instant}), c.read)
            << c.instant;
    // With no argument the result must equal statement_timestamp() in the server zone cut to the
    // second; statement_timestamp() stays the same within one statement, so the comparison is
    // exact.
    EXPECT_EQ(session.scalar("select vorta.data_servidor() = date_trunc('second', statement_timestamp()"
                             " at time zone 'America/Sao_Paulo')"),
              "t")
        << "the statement's time by default";
}

} // namespace
