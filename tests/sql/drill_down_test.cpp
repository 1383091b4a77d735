/*
 * Tests the drill-down functions that list the rows behind a stored figure: pedidos_carteira for
 * the order items behind a sold quantity, and campanhas_reserva for the campaign units behind a
 * campaign figure. SoldDrillDown and CampaignDrillDown give each test its own database and
 * superuser connection, build the shared quota world, then add their own rows. Case tables run in
 * a loop under SCOPED_TRACE, so a failure names its case. The generated-day test runs the save
 * pass on a large catalogue and compares every stored figure with the sum of its list.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// The order items behind a sold figure, as "order/units/weight/customer/region/sector" lines.
const char* const kOrderLines =
    "select coalesce(string_agg(concat_ws('/', trim_scale(numero_pedido), trim_scale(quantidade),"
    "                                     trim_scale(peso), coalesce(cliente, '-'), regiao, setor),"
    "                           ' ' order by numero_pedido, item), '')"
    "  from pkg_disponibilidade_produto.pedidos_carteira($1, $2, $3, $4, $5)";

class SoldDrillDown : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        // Customer 901 is attached to order 9900001 below, so that order's lines show "Mercado
        // Teste" while orders without a customer show "-".
        admin.exec("insert into vorta_ven.cliente (codigo_cliente, nome) values (901, 'Mercado Teste')");
        // The order date moves to 2030-01-12, apart from the delivery date, so the date check at
        // the end of the test can tell the two columns apart.
        admin.exec("update vorta_ven.pedido set codigo_cliente = 901, data_pedido = '2030-01-12'"
                   " where numero_pedido = 9900001");
    }

    TestDatabase db;
    // Declared after db because members are built in declaration order and this connection comes
    // from db.
    PgConnection admin = db.connect();
};

// One pedidos_carteira call. login picks the session, company through sector are the five
// arguments, lines is the expected space-separated list and what labels the case.
struct OrderCase {
    const char* login;
    const char* company;
    const char* product;
    const char* region;
    const char* sector;
    const char* lines;
    const char* what;
};

// Each list is made of the orders the sold count takes for the same arguments: the lists of
// the companies a login may work with add up to the count, the others are empty.
TEST_F(SoldDrillDown, ListsTheOpenOrderItemsTheSoldCountTakes) {
    // Region or sector 0 stands for all of them. The first case lists three orders whose units 10
    // + 5 + 7 give the sold count of 22 that the sum check below expects. Weights are units times
    // net weight, so 10 × 2.5 = 25.
    const OrderCase cases[] = {
        {"demo_gerente", "901", "90001", "0", "0",
         "9900001/10/25/Mercado Teste/Região 1/Setor A 9900002/5/12.5/-/Região 2/Setor A "
         "9900003/7/17.5/-/Região 3/Setor B",
         "every region; invoiced, cancelled and other days' orders left out"},
        {"demo_gerente", "901", "90001", "90002", "0", "9900002/5/12.5/-/Região 2/Setor A", "one region"},
        {"demo_gerente", "901", "90001", "0", "9002", "9900003/7/17.5/-/Região 3/Setor B", "one sector"},
        {"demo_gerente", "901", "90001", "90001", "9002", "", "a region outside the sector"},
        {"demo_gerente", "901", "90001", "90004", "0", "", "a region of another company"},
        {"demo_gerente", "901", "90002", "0", "0", "9900001/4/0/Mercado Teste/Região 1/Setor A",
         "a product without net weight"},
        {"demo_gerente", "901", "90003", "0", "0", "", "a product without orders"},
        {"demo_gerente", "902", "90001", "0", "0", "", "a company the login may not work with"},
        {"postgres", "902", "90001", "0", "0", "9900007/3000/7500/-/Região 4/Setor A",
         "the same company for the superuser"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool superuser = std::string(c.login) == "postgres";
        const PgConnection session = superuser ? db.connect() : sqltest::librarySession(db, c.login);
        const std::vector<testsupport::Param> arguments = {c.company, sqltest::kQuotaDate, c.product,
                                                           c.region, c.sector};
        EXPECT_EQ(session.scalar(kOrderLines, arguments), c.lines);
        // The list's total must equal estoque_disp_pedidos_carteira for the same five arguments,
        // and coalesce turns an empty list into 0 to match. For company 902 under demo_gerente
        // only the empty list is asserted.
        if (superuser || std::string(c.company) == "901") {
            EXPECT_EQ(
                session.scalar("select coalesce(sum(quantidade), 0)::text"
                               "  from pkg_disponibilidade_produto.pedidos_carteira($1, $2, $3, $4, $5)",
                               arguments),
                session.scalar("select pkg_disponibilidade_produto.estoque_disp_pedidos_carteira("
                               "$1, $2, $3, $4, $5)::text",
                               arguments));
        }
    }
    // Product 90002 has only order 9900001, so one row comes back with the order date set in SetUp
    // and its delivery date.
    EXPECT_EQ(
        sqltest::librarySession(db, "demo_gerente")
            .scalar("select to_char(data_pedido, 'DD/MM/YYYY') || ' ' || to_char(data_entrega, 'DD/MM/YYYY')"
                    "  from pkg_disponibilidade_produto.pedidos_carteira(901, '2030-01-15', 90002, 0, 0)"),
        "12/01/2030 15/01/2030");
}

// A generated day of 20,000 products, its orders joined by more open orders of the day (a
// product in several of them, in every region) and by invoiced, cancelled and next-day ones,
// split over regions and sectors: every product, region and sector row's sold figure, as the
// save pass stores it, is the sum of the list behind it.
TEST(SoldDrillDownOfAGeneratedDay, EveryStoredSoldFigureIsTheSumOfItsList) {
    TestDatabase db;
    const PgConnection admin = db.connect();
    // gera_catalogo returns the new company's code, which is used as $1 in every statement below.
    const std::string company = admin.scalar("select demo.gera_catalogo(20000)");
    // scalar keeps a single value, so this takes the company's one quota day.
    const std::string day =
        admin.scalar("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                     " where codigo_empresa = $1",
                     {company});
    // Adds 2,000 orders (o = 0..1999) dated two days back. Delivery is today, or the next day when
    // o % 7 = 6. Regions are taken in turn as r[1 + o % 4]. Situation is 'F' when o % 10 = 0, 'C'
    // when it is 1, else 'A'. Each order gets items k = 1..20 for product first + (order * 37 + k
    // * 101) % 20000 with 1 + k % 7 units, so item 3 has 4 units and a product can land in several
    // orders.
    admin.exec(R"sql(
        with regioes as (
            select array_agg(sequencial_regiao_venda order by sequencial_regiao_venda) r
              from vorta_fin.regiao_venda where codigo_empresa = $1),
        pedidos as (
            insert into vorta_ven.pedido (numero_pedido, codigo_empresa, data_entrega, sequencial_regiao_venda,
                                          situacao, data_pedido)
            select nextval('vorta_ven.sq_pedido'), $1, current_date + (o % 7 = 6)::integer, regioes.r[1 + o % 4],
                   case o % 10 when 0 then 'F' when 1 then 'C' else 'A' end, current_date - 2
              from generate_series(0, 1999) o, regioes
            returning numero_pedido),
        produtos as (
            select min(sequencial_produto) primeiro from vorta_ven.disponibilidade_produto
             where id_disponibilidade_venda = $2)
        insert into vorta_ven.pedido_item (numero_pedido, item, sequencial_produto, quantidade)
        select p.numero_pedido, k, produtos.primeiro + (p.numero_pedido * 37 + k * 101) % 20000, 1 + k % 7
          from pedidos p, produtos, generate_series(1, 20) k)sql",
               {company, day});
    admin.exec("update vorta_ven.parametros set cota_estoque_segmentar = 'R' where codigo_empresa = $1",
               {company});
    // One region row per product of the day and region of the company, with no quantities given,
    // so vendido is left for the save pass.
    admin.exec(R"sql(
        insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto,
                                                      sequencial_regiao_venda)
        select nextval('vorta_ven.sq_disponibilidade_regiao'), dp.id_disponibilidade_produto, rv.sequencial_regiao_venda
          from vorta_ven.disponibilidade_produto dp, vorta_fin.regiao_venda rv
         where dp.id_disponibilidade_venda = $2 and rv.codigo_empresa = $1)sql",
               {company, day});
    // One sector row per product and per distinct sector among the company's regions.
    admin.exec(R"sql(
        insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, id_disponibilidade_produto,
                                                     sequencial_setor_venda)
        select nextval('vorta_ven.sq_disponibilidade_setor'), dp.id_disponibilidade_produto, s.sequencial_setor_venda
          from vorta_ven.disponibilidade_produto dp,
               (select distinct sequencial_setor_venda from vorta_fin.regiao_venda where codigo_empresa = $1) s
         where dp.id_disponibilidade_venda = $2)sql",
               {company, day});
    // Refreshes planner statistics after the bulk inserts, so the save pass and the lateral calls
    // below are planned on real row counts.
    admin.exec("analyze vorta_ven.pedido, vorta_ven.pedido_item, vorta_ven.disponibilidade_regiao,"
               " vorta_ven.disponibilidade_setor");
    // Writes the figures the next query reads: quantidade_venda on product rows, and vendido on
    // region and sector rows.
    admin.exec("call pkg_disponibilidade_produto.set_vendido_pedidos_carteira($1, current_date, $2)",
               {company, day});

    // "figures compared|mismatches|figures above 0|largest list"
    const std::string outcome = admin.scalar(R"sql(
        select count(*) || '|' || count(*) filter (where lista.quantidade is distinct from figura.vendido)
               || '|' || count(*) filter (where figura.vendido > 0) || '|' || max(lista.itens)
          from (select dp.sequencial_produto, 0 regiao, 0 setor, dp.quantidade_venda vendido
                  from vorta_ven.disponibilidade_produto dp
                 where dp.id_disponibilidade_venda = $2
                union all
                select dp.sequencial_produto, dr.sequencial_regiao_venda, 0, dr.vendido
                  from vorta_ven.disponibilidade_produto dp
                  join vorta_ven.disponibilidade_regiao dr on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto
                 where dp.id_disponibilidade_venda = $2
                union all
                select dp.sequencial_produto, 0, ds.sequencial_setor_venda, ds.vendido
                  from vorta_ven.disponibilidade_produto dp
                  join vorta_ven.disponibilidade_setor ds on ds.id_disponibilidade_produto = dp.id_disponibilidade_produto
                 where dp.id_disponibilidade_venda = $2) figura
         cross join lateral (
               select coalesce(sum(l.quantidade), 0) quantidade, count(*) itens
                 from pkg_disponibilidade_produto.pedidos_carteira($1, current_date, figura.sequencial_produto,
                                                                   figura.regiao, figura.setor) l) lista)sql",
                                             {company, day});
    // Each product row has one product figure, plus one per region and one per distinct sector;
    // 120,000 over 20,000 products means six each.
    const std::string rows = admin.scalar(
        "select (select count(*) from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = $1)"
        " * (1 + (select count(*) from vorta_fin.regiao_venda where codigo_empresa = $2)"
        "      + (select count(distinct sequencial_setor_venda) from vorta_fin.regiao_venda where "
        "codigo_empresa = $2))",
        {day, company});
    EXPECT_EQ(rows, "120000");
    // ASSERT stops the test here if any figure went uncompared, before the remaining fields are
    // parsed.
    ASSERT_EQ(outcome.substr(0, outcome.find('|')), rows);
    const std::string rest = outcome.substr(outcome.find('|') + 1);
    // The second field counts mismatches. "is distinct from" counts a null figure against a list
    // sum of 0 as a mismatch.
    EXPECT_EQ(rest.substr(0, rest.find('|')), "0") << outcome;
    // rest holds "mismatches|above 0|largest". After its first '|', stoi reads digits up to the
    // next '|' and stops there, which yields the third field.
    EXPECT_GT(std::stoi(rest.substr(rest.find('|') + 1)), 20000) << "figures above 0, then the longest list";
    // The last field is the longest list's item count, and more than one means some figure sums
    // several order items.
    EXPECT_GT(std::stoi(outcome.substr(outcome.rfind('|') + 1)), 1) << "a product in several orders";
}

class CampaignDrillDown : public ::testing::Test {
protected:
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        // Campaigns of company 901 holding product 90001 (net weight 2.5): 30 units in one valid
        // on the quota date, 12 in another, 99 in one that starts the day after, and 500 in a
        // campaign of company 902. Day 99001 is the ordinary day of the date, day 99002 the
        // first campaign's day, whose row holds its 30 units (weight 75).
        const char* const statements[] = {
            "update vorta_ven.parametros set fifo_descontar_qtd_reservada = 1 where codigo_empresa = 901",
            "insert into vorta_ven.campanha_fifo"
            " (id_campanha_fifo, codigo_empresa, descricao, data_vigencia_inicial, data_vigencia_final) "
            "values"
            " (9901, 901, 'Verão', '2030-01-10', '2030-01-20'), (9902, 901, 'Relâmpago', '2030-01-15', "
            "'2030-01-15'),"
            " (9903, 901, 'Futura', '2030-01-16', '2030-01-31'), (9904, 902, 'Outra Empresa', '2030-01-01', "
            "'2030-01-31')",
            "insert into vorta_ven.campanha_fifo_item (id_campanha_fifo, sequencial_produto, "
            "quantidade_disponivel)"
            " values (9901, 90001, 30), (9902, 90001, 12), (9903, 90001, 99), (9904, 90001, 500),"
            " (9901, 90002, 8)",
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data, "
            "id_campanha_fifo)"
            " values (99001, 901, '2030-01-15', null), (99002, 901, '2030-01-15', 9901)",
            "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
            "id_disponibilidade_venda,"
            " sequencial_produto, quantidade_campanha, peso_campanha)"
            " values (99101, 99001, 90001, 0, 0), (99102, 99002, 90001, 30, 75)",
        };
        // Runs in the listed order, because campaign items name the campaigns, day 99002 names
        // campaign 9901 and product rows name both days.
        for (const char* statement : statements)
            admin.exec(statement);
    }

    TestDatabase db;
    PgConnection admin = db.connect();
};

// One campanhas_reserva call. setup is a statement run first (empty for none). Campaign 0 reads
// the ordinary day, any other value that campaign's day. lines is the expected list.
struct CampaignCase {
    const char* setup;
    const char* product;
    const char* campaign;
    const char* lines;
    const char* what;
};

TEST_F(CampaignDrillDown, ListsTheDayRowsUnitsAndTheReservationsTheCampaignFigureCounts) {
    // Weights are units times net weight 2.5, so 30 units weigh 75 and 12 weigh 30, while product
    // 90002 has no net weight and shows 0. Campaign 9903 starts the next day and 9904 belongs to
    // company 902, so neither appears in any list.
    const CampaignCase cases[] = {
        {"", "90001", "0", "9901/Verão/30/75 9902/Relâmpago/12/30",
         "ordinary day: every campaign valid that day"},
        {"", "90001", "9901", "9901/Verão/30/75 9902/Relâmpago/12/30",
         "campaign day: the day row's own units, then the other campaigns"},
        {"", "90002", "0", "9901/Verão/8/0", "a product without net weight"},
        {"", "90003", "0", "", "a product no campaign holds"},
        {"update vorta_ven.parametros set fifo_descontar_qtd_reservada = null where codigo_empresa = 901",
         "90001", "0", "", "a company that does not discount reservations"},
        {"update vorta_ven.parametros set fifo_descontar_qtd_reservada = 0 where codigo_empresa = 901",
         "90001", "9901", "9901/Verão/30/75", "the same on its campaign day"},
        {"update vorta_ven.disponibilidade_produto set quantidade_campanha = 5, peso_campanha = 12.5"
         " where id_disponibilidade_produto = 99101",
         "90001", "0", "-/-/5/12.5 9901/Verão/30/75 9902/Relâmpago/12/30",
         "campaign units of an ordinary day's row"},
        {"update vorta_ven.campanha_fifo_item set quantidade_disponivel = 0 where sequencial_produto = 90001",
         "90001", "0", "", "campaigns holding nothing"},
        {"update vorta_ven.parametros set cota_estoque_segmentar = 'R' where codigo_empresa = 901", "90001",
         "0", "", "a company that splits its quotas over regions"},
        {"delete from vorta.empresa_usuario where codigo_empresa = 901", "90001", "0", "",
         "a company the login may not work with"},
    };
    // A day row's own campaign units have no campaign id or description, so they show as "-" and
    // sort first with nulls first. trim_scale drops trailing zeros, so 12.50 reads 12.5. The
    // company is fixed at 901.
    const char* const lines =
        "select coalesce(string_agg(concat_ws('/', coalesce(trim_scale(id_campanha_fifo)::text, '-'),"
        "                                     coalesce(descricao, '-'), trim_scale(quantidade), "
        "trim_scale(peso)),"
        "                           ' ' order by id_campanha_fifo nulls first), '')"
        "  from pkg_disponibilidade_produto.campanhas_reserva(901, $1, $2, $3)";
    for (const CampaignCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's change and the login's reading in one transaction, undone after.
        admin.exec("begin");
        if (*c.setup)
            admin.exec(c.setup);
        // The setup ran as the superuser. From here until rollback the reading runs as
        // demo_gerente under role vorta_user, because set local ends with the transaction.
        admin.exec("set local session authorization demo_gerente");
        admin.exec("set local role vorta_user");
        EXPECT_EQ(admin.scalar(lines, {"2030-01-15", c.product, c.campaign}), c.lines);
        // Undoes the setup and the session switch, so each case starts from the fixture's rows.
        admin.exec("rollback");
    }
}

} // namespace
