/*
 * Tests the quota save routines of pkg_cota_estoque_comercial on a fresh database per test. The
 * fixture builds the shared quota world, then adds a second line, product 90004, two quota days
 * and one region row and one sector row per product row. Each test calls the routines through a
 * library session under a given login. It checks whole days through productRows and breakdownRows,
 * the conflict list in vorta.conflito_cota, and the two history tables. The concurrency tests pair
 * two sessions and use Pending to send one statement without blocking the test thread, so the
 * order of commits decides which session waits.
 */
#include "quota_rows.h"
#include "quota_world.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using sqltest::kAtualizaPartes;
using sqltest::kAtualizaProdutos;
using sqltest::kZeraProdutos;
using sqltest::list;
using sqltest::Rows;
using testsupport::PgConnection;
using testsupport::TestDatabase;
using Products = std::set<std::string>;

// Gives one line per conflict, sorted as text: product, part ("-" for a product-level conflict),
// quantity read '>' quantity stored, who stored it, and the quantity typed. An example is "90004 -
// 35>40 by postgres typed 0".
const char* const kConflitos =
    "select sequencial_produto || ' ' || coalesce(sequencial_parte::text, '-') || ' ' ||"
    "       quantidade_lida || '>' || quantidade_gravada || ' by ' || coalesce(usuario_gravacao, '') ||"
    "       ' typed ' || quantidade_digitada"
    "  from vorta.conflito_cota order by 1";

// Day 99001 (company 901, the orders' date): 90001 unsold, 90002 sold, 90003 unsold with a
// null sold quantity, 90004 unsold in another line; day 99002 (the next date): 90001 and
// 90003 unsold. Every product row has a region row and a sector row.
const Rows kDay99001 = {"90001 30/75 sold 0/0", "90002 20/0 sold 4/0", "90003 10/10 sold -/-",
                        "90004 40/40 sold 0/0"};
// Compared after writes to day 99001, to show that another day of the same company stays as
// seeded.
const Rows kDay99002 = {"90001 30/75 sold 0/0", "90003 10/10 sold 0/0"};

// Every test gets its own TestDatabase. admin is initialised from db, so db must stay declared
// before admin.
class SaveQuotas : public ::testing::Test {
protected:
    // Region and sector row ids are the product row id plus 100 and plus 200. Product row 99101
    // therefore owns region row 99201 and sector row 99301, and tests below refer to ids such as
    // 99203 and 99303 by these offsets.
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        const char* const statements[] = {
            "insert into vorta_ven.linha (sequencial_linha, descricao) values (9002, 'Outra Linha')",
            "insert into vorta_mat.material (codigo_material, descricao, situacao, tipo_material)"
            " values (90004, 'Material 4', 'D', 'P')",
            "insert into vorta_ven.produto"
            " (sequencial_produto, codigo_produto, descricao, sequencial_linha, codigo_material, "
            "peso_liquido)"
            " values (90004, '990004', 'Produto 4', 9002, 90004, 1)",
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15'), (99002, 901, '2030-01-16')",
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso,"
            "  quantidade_venda, peso_venda)"
            " values (99101, 99001, 90001, 30, 75, 0, 0), (99102, 99001, 90002, 20, 0, 4, 0),"
            "        (99103, 99001, 90003, 10, 10, null, null), (99104, 99001, 90004, 40, 40, 0, 0),"
            "        (99105, 99002, 90001, 30, 75, 0, 0), (99106, 99002, 90003, 10, 10, 0, 0)",
            "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
            "id_disponibilidade_produto,"
            " sequencial_regiao_venda, quantidade_inicial, quantidade_realocada, vendido)"
            " select id_disponibilidade_produto + 100, id_disponibilidade_produto, 90001, 5, 1, 2"
            "   from vorta_ven.disponibilidade_produto where id_disponibilidade_venda in (99001, 99002)",
            "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, "
            "id_disponibilidade_produto,"
            " sequencial_setor_venda, quantidade_inicial, quantidade_realocada, vendido)"
            " select id_disponibilidade_produto + 200, id_disponibilidade_produto, 9001, 5, 1, 2"
            "   from vorta_ven.disponibilidade_produto where id_disponibilidade_venda in (99001, 99002)",
            // demo_vendedor writes regions 90001 and 90002 (sector 9001).
            "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda)"
            " values ('demo_vendedor', 90001), ('demo_vendedor', 90002)",
        };
        // The statements run in array order. The region and sector inserts select from the product
        // rows, so they must come after them.
        for (const char* statement : statements)
            admin.exec(statement);
    }

    // A day as it must be once the given products were cleared: quota, weight and their
    // breakdown rows at 0, everything else as it was.
    static Rows clearedProducts(const Rows& day, const Products& cleared) {
        // Each row keeps its product id and everything from " sold" on; only the quota and weight
        // become 0/0.
        Rows rows;
        for (const std::string& row : day) {
            // The product id is the text before the first space, as productRows puts it first.
            const std::string product = row.substr(0, row.find(' '));
            // As an example, "90001 30/75 sold 0/0" with 90001 cleared gives "90001 0/0 sold 0/0".
            // A product not in cleared keeps its row unchanged.
            rows.push_back(cleared.count(product) ? product + " 0/0" + row.substr(row.find(" sold")) : row);
        }
        return rows;
    }

    // Ignores each row's content except its product id and assumes the breakdown SetUp seeds: one
    // R 90001 row and one S 9001 row at 5/1/2, or 0/0/0 when cleared. It lists R before S,
    // matching breakdownRows.
    static Rows clearedBreakdown(const Rows& day, const Products& cleared) {
        Rows rows;
        for (const std::string& row : day) {
            const std::string product = row.substr(0, row.find(' '));
            const std::string quantities = cleared.count(product) ? "0/0/0" : "5/1/2";
            rows.push_back(product + " R 90001 " + quantities);
            rows.push_back(product + " S 9001 " + quantities);
        }
        return rows;
    }

    // Declared before admin because admin's initialiser connects through it.
    TestDatabase db;
    PgConnection admin = db.connect();
};

// loaded is the quantity the caller claims to have read; cleared names the products expected at 0
// afterwards.
struct ClearCase {
    const char* product;
    const char* loaded;
    Products cleared;
    const char* conflict; // what the conflict list holds afterwards, null for nothing
    const char* what;
};

TEST_F(SaveQuotas, ZeraProdutosClearsAnUnsoldQuotaOnlyWhileItIsAsRead) {
    const ClearCase cases[] = {
        {"90001", "30", {"90001"}, nullptr, "an unsold quota as read is cleared with its breakdown"},
        {"90003", "10", {"90003"}, nullptr, "a null sold quantity counts as unsold"},
        {"90002", "20", {}, nullptr, "a sold product keeps everything"},
        {"90004",
         "35",
         {},
         "90004 - 35>40 by postgres typed 0",
         "a quota stored since it was read is listed"},
        {"90009", "5", {}, nullptr, "a product without a row on the day"},
    };
    // Logs in as demo_gerente, so the conflict list shows who stored the competing value, not the
    // saving login.
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const ClearCase& c : cases) {
        // Each case in a transaction of its own, read by the same session and rolled back.
        session.exec("begin");
        // Product and quantity read go in as one-element array literals, such as "{90001}" and
        // "{30}". For 90004 the read is 35 against a stored 40, so nothing is cleared and the
        // conflict shows typed 0. For 90009, which has no row on the day, nothing changes and no
        // error is expected.
        session.exec(kZeraProdutos, {"99001", list({c.product}), list({c.loaded})});
        EXPECT_EQ(sqltest::productRows(session, "99001"), clearedProducts(kDay99001, c.cleared)) << c.what;
        EXPECT_EQ(sqltest::breakdownRows(session, "99001"), clearedBreakdown(kDay99001, c.cleared)) << c.what;
        // Product 90001 also has a row on day 99002, which must not be touched by a clear aimed at
        // day 99001.
        EXPECT_EQ(sqltest::productRows(session, "99002"), kDay99002) << c.what << ": another day";
        EXPECT_EQ(session.exec(kConflitos).column0(),
                  c.conflict ? std::vector<std::string>{c.conflict} : std::vector<std::string>{})
            << c.what;
        // Later cases expect an empty conflict list, so rows added by one case must vanish with
        // this rollback.
        session.exec("rollback");
    }
}

TEST_F(SaveQuotas, AWriteOverAQuotaStoredSinceItWasReadIsListedNotWritten) {
    // Records that demo_vendedor moved row 99101's quantity from 12 to 30. The conflict below
    // therefore names demo_vendedor as the one who stored the value.
    admin.exec(
        "insert into vorta.parametro_log (nome_tabela, chave_tabela, data_alteracao, nome_campo, usuario,"
        " valor_anterior, valor_atual, codigo_empresa) values ('VORTA_VEN.DISPONIBILIDADE_PRODUTO', '99101',"
        " localtimestamp, 'QUANTIDADE', 'demo_vendedor', '12', '30', 901)");
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const auto quota = [&] {
        return admin.scalar(
            "select trim_scale(quantidade) || '/' || trim_scale(peso)"
            "  from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99101");
    };
    const std::string date = "2030-01-15 00:00:00";

    // Typed 50 with a read of 12, while 30 is stored. The read no longer matches, so nothing is
    // written and the conflict "12>30 … typed 50" is listed.
    session.exec(kAtualizaProdutos, {"99001", "901", date, "{90001}", "{50}", "{125}", "{12}"});
    EXPECT_EQ(quota(), "30/75") << "the quota read was 12, another login stored 30 since";
    EXPECT_EQ(session.exec(kConflitos).column0(),
              (std::vector<std::string>{"90001 - 12>30 by demo_vendedor typed 50"}));
    // Empties the conflict list, so the next step can expect it to be empty.
    session.exec("select * from vorta.retira_conflitos_cota()");

    // Typed 12 equals the 12 read, so the product counts as unchanged. Nothing is written and no
    // conflict is listed, although the stored value differs.
    session.exec(kAtualizaProdutos, {"99001", "901", date, "{90001}", "{12}", "{30}", "{12}"});
    EXPECT_EQ(quota(), "30/75") << "a quota left as read is not written over another's";
    EXPECT_TRUE(session.exec(kConflitos).column0().empty()) << "and is no conflict";

    // Read 30 matches the stored 30, so 50/125 is written.
    session.exec(kAtualizaProdutos, {"99001", "901", date, "{90001}", "{50}", "{125}", "{30}"});
    EXPECT_EQ(quota(), "50/125") << "written over the value read";

    // Region 90001 of product 90001 was read as 4 but is stored as 5, so it is listed with its
    // part and not written. Row 99201, which is 99101 plus 100, keeps 5.
    session.exec(kAtualizaPartes, {"R", "99001", "901", date, "{90001}", "{90001}", "{9}", "{4}"});
    EXPECT_EQ(session.exec(kConflitos).column0(),
              (std::vector<std::string>{"90001 90001 4>5 by postgres typed 9"}))
        << "a region row stored since it was read";
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade_inicial) from vorta_ven.disponibilidade_regiao"
                           " where id_disponibilidade_regiao = 99201"),
              "5");
}

TEST_F(SaveQuotas, AtualizaProdutosWritesTheQuotaAndTheSoldQuantitiesFromTheOrders) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");

    // A null quantities-read array means the quota is written without the read check. The sold
    // figures are then recounted from the orders, which gives 22/55 for the product, 10 for its
    // region and 15 for its sector. The other products keep their seeded values.
    session.exec(kAtualizaProdutos,
                 {"99001", "901", "2030-01-15 00:00:00", "{90001}", "{50}", "{125}", std::nullopt});
    EXPECT_EQ(sqltest::productRows(admin, "99001"), (Rows{"90001 50/125 sold 22/55", "90002 20/0 sold 4/0",
                                                          "90003 10/10 sold -/-", "90004 40/40 sold 0/0"}));
    EXPECT_EQ(
        sqltest::breakdownRows(admin, "99001"),
        (Rows{"90001 R 90001 5/1/10", "90001 S 9001 5/1/15", "90002 R 90001 5/1/2", "90002 S 9001 5/1/2",
              "90003 R 90001 5/1/2", "90003 S 9001 5/1/2", "90004 R 90001 5/1/2", "90004 S 9001 5/1/2"}))
        << "the product's region and sector rows take their sold quantities too";

    // Removes 90002's product row, so the next write must create it.
    admin.exec("delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99102");
    session.exec(kAtualizaProdutos,
                 {"99001", "901", "2030-01-15 00:00:00", "{90002}", "{8}", "{0}", std::nullopt});
    EXPECT_EQ(sqltest::productRows(admin, "99001"), (Rows{"90001 50/125 sold 22/55", "90002 8/0 sold 4/0",
                                                          "90003 10/10 sold -/-", "90004 40/40 sold 0/0"}))
        << "a product without a row gets one";
    // The new row's campaign columns come out as 0, not null.
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade_campanha) || '/' || trim_scale(peso_campanha)"
                           "  from vorta_ven.disponibilidade_produto"
                           " where id_disponibilidade_venda = 99001 and sequencial_produto = 90002"),
              "0/0")
        << "a new row holds no campaign units";

    // On day 99002 a time of 14:30 still counts the orders of that date: sold becomes 1000/2500.
    session.exec(kAtualizaProdutos,
                 {"99002", "901", "2030-01-16 14:30:00", "{90001}", "{30}", "{75}", std::nullopt});
    EXPECT_EQ(sqltest::productRows(admin, "99002"),
              (Rows{"90001 30/75 sold 1000/2500", "90003 10/10 sold 0/0"}))
        << "the quota date's time of day does not matter";
    // Joins every update entry of row 99105. Only the sold change appears, because writing 30/75
    // over 30/75 leaves the quota itself unlogged.
    EXPECT_EQ(admin.scalar("select string_agg(valores1, ' | ') from quorvel$aud.log_auditoria"
                           " where tabela = 'DISPONIBILIDADE_PRODUTO' and chave = 99105 and operacao = 'A'"),
              "#quantidade_venda: 0 » 1000 #peso_venda: 0 » 2500")
        << "the quota the row already had is not written again";

    // failure returns the server's message for a statement that fails. Day 99002 belongs to
    // company 901, so company 902 is refused. The next check shows that 90004 got no row on that
    // day.
    EXPECT_EQ(session.failure(kAtualizaProdutos,
                              {"99002", "902", "2030-01-16 00:00:00", "{90004}", "{8}", "{8}", std::nullopt}),
              "VORTA-20001: A cota 99002 não existe para a empresa 902.");
    EXPECT_EQ(sqltest::productRows(admin, "99002"),
              (Rows{"90001 30/75 sold 1000/2500", "90003 10/10 sold 0/0"}))
        << "a refused write leaves no row behind";
}

// A statement sent without waiting for it, for a second session that must wait on the first.
class Pending {
public:
    // Turns each absent Param into a null pointer, which libpq sends as SQL NULL. Parameter types
    // and formats are left null, so all values go as text with text results. The test only checks
    // that the statement was dispatched; the server may still block it. session_ is a reference,
    // so the connection must outlive this object.
    Pending(const PgConnection& session, const std::string& sql,
            const std::vector<testsupport::Param>& params)
        : session_(session) {
        std::vector<const char*> values;
        for (const testsupport::Param& value : params)
            values.push_back(value ? value->c_str() : nullptr);
        EXPECT_EQ(PQsendQueryParams(session.handle(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0),
                  1);
    }
    // Waits for the statement: empty when it succeeded, else the server's message.
    std::string outcome() {
        std::string failure;
        // PQgetResult blocks until the next result and returns null after the last one. Draining
        // every result leaves the connection ready for its next statement.
        while (PGresult* result = PQgetResult(session_.handle())) {
            // Keeps the primary message of the last fatal error; outcome returns an empty string
            // if there was none.
            if (PQresultStatus(result) == PGRES_FATAL_ERROR)
                failure = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
            PQclear(result);
        }
        return failure;
    }

private:
    const PgConnection& session_;
};

TEST_F(SaveQuotas, TwoSavesOfOneDayTakeTurnsInsteadOfDeadlocking) {
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    const std::string date = "2030-01-15 00:00:00";
    // The wait is bounded; here it must outlast the first save on a busy machine.
    second.exec("set vorta.espera_gravacao = '120s'");
    first.exec("begin");
    second.exec("begin");
    // The two write the same two products in opposite orders.
    first.exec(kAtualizaProdutos, {"99001", "901", date, "{90001}", "{31}", "{77}", std::nullopt});
    // second aims at 90004. If it locked that row before waiting, first's write of 90004 at the
    // next step would block this single-threaded test. The test only gets past that write if
    // second waits on the whole day.
    Pending secondWrite(second, kAtualizaProdutos,
                        {"99001", "901", date, "{90004}", "{41}", "{41}", std::nullopt});
    // first writes 42 over 90004; second later overwrites it with 41.
    first.exec(kAtualizaProdutos, {"99001", "901", date, "{90004}", "{42}", "{42}", std::nullopt});
    first.exec("commit");
    EXPECT_EQ(secondWrite.outcome(), "") << "the second save waited for the first";
    // second then writes 90001 after first's 31. This gives the expected end state "90001=32
    // 90004=41".
    second.exec(kAtualizaProdutos, {"99001", "901", date, "{90001}", "{32}", "{80}", std::nullopt});
    second.exec("commit");
    EXPECT_EQ(
        admin.scalar("select string_agg(sequencial_produto || '=' || trim_scale(quantidade), ' '"
                     " order by sequencial_produto) from vorta_ven.disponibilidade_produto"
                     " where id_disponibilidade_venda = 99001 and sequencial_produto in (90001, 90004)"),
        "90001=32 90004=41");
}

TEST_F(SaveQuotas, AWaitForADayBeingSavedEndsWithAPlainMessageAndNothingWritten) {
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    const std::string date = "2030-01-15 00:00:00";
    first.exec("begin");
    first.exec(kAtualizaProdutos, {"99001", "901", date, "{90001}", "{31}", "{77}", std::nullopt});
    second.exec("begin");
    // second sets no wait, so its wait ends at the default bound and returns this message instead
    // of a lock error.
    EXPECT_EQ(
        second.failure(kAtualizaProdutos, {"99001", "901", date, "{90004}", "{41}", "{41}", std::nullopt}),
        "Outro usuário está gravando as cotas desta data; tente novamente em instantes.");
    // The failed statement leaves the transaction aborted, so it must be rolled back before the
    // session can continue.
    second.exec("rollback");
    // Day 99002 of the same company is written at once, with no explicit transaction, while first
    // still holds day 99001.
    second.exec(kAtualizaProdutos,
                {"99002", "901", "2030-01-16 00:00:00", "{90001}", "{33}", "{82}", std::nullopt});
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade) from vorta_ven.disponibilidade_produto"
                           " where id_disponibilidade_produto = 99105"),
              "33")
        << "another day of the company is not held up";
    first.exec("commit");
    // Row 99104 is product 90004 of day 99001. It keeps its seeded 40, so second's refused 41 left
    // nothing.
    EXPECT_EQ(admin.scalar("select trim_scale(quantidade) from vorta_ven.disponibilidade_produto"
                           " where id_disponibilidade_produto = 99104"),
              "40");
}

TEST_F(SaveQuotas, TheFirstPostsOfAProductByTwoUsersAtOnceGiveOneRow) {
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    const std::string date = "2030-01-16 00:00:00";
    first.exec("begin");
    // Day 99002 has no row for 90004, so each post has to create the product row and its region
    // row.
    first.exec(kAtualizaPartes, {"R", "99002", "901", date, "{90004}", "{90001}", "{5}", "{0}"});
    // The read is null here, so second's post overrides first's 5 without a conflict once first
    // commits.
    Pending secondPost(second, kAtualizaPartes,
                       {"R", "99002", "901", date, "{90004}", "{90001}", "{7}", std::nullopt});
    first.exec("commit");
    EXPECT_EQ(secondPost.outcome(), "");
    // "1 7" means exactly one region row under one product row, holding second's value.
    EXPECT_EQ(
        admin.scalar("select count(*) || ' ' || string_agg(trim_scale(dr.quantidade_inicial)::text, ' ')"
                     "  from vorta_ven.disponibilidade_produto dp"
                     "  join vorta_ven.disponibilidade_regiao dr"
                     "    on dr.id_disponibilidade_produto = dp.id_disponibilidade_produto"
                     " where dp.id_disponibilidade_venda = 99002 and dp.sequencial_produto = 90004"),
        "1 7");
}

// The quota changes the history holds for the rows of a day, as "key old>new" per product row,
// so a test sees which rows a pass wrote.
Rows quotaChanges(const PgConnection& admin, const std::string& day) {
    // Takes from each update entry the text after "#quantidade: " up to the next '#', keeping the
    // audit's own separator and trailing space, as in "99101 30 » 50 ". The like filter leaves out
    // entries that start with other columns, such as the sold recounts.
    return admin
        .exec("select trim_scale(la.chave) || ' ' || substring(la.valores1 from '#quantidade: ([^#]*)')"
              "  from quorvel$aud.log_auditoria la"
              "  join vorta_ven.disponibilidade_produto dp on dp.id_disponibilidade_produto = la.chave"
              " where la.tabela = 'DISPONIBILIDADE_PRODUTO' and la.operacao = 'A'"
              "   and la.valores1 like '#quantidade: %' and dp.id_disponibilidade_venda = $1"
              " order by la.id_log_auditoria",
              {day})
        .column0();
}

TEST_F(SaveQuotas, AProductPassDecidesEveryRowOfItsSetInOneCall) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // 90001 changed over the quota read: written, sold recounted. 90002 left as read: skipped,
    // its new weight too. 90003 read as 9 but stored as 10 since: listed, not written. 90004
    // read as 35, stored since as 40, the value typed: written as it is, no conflict.
    session.exec(kAtualizaProdutos, {"99001", "901", "2030-01-15 00:00:00", "{90003,90001,90004,90002}",
                                     "{12,50,40,20}", "{12,125,40,7}", "{9,30,35,20}"});
    // 90003 was -/- before and is 0/0 now: it was recounted although its quota is in conflict.
    // 90002's weight stays 0 because the product counts as unchanged.
    EXPECT_EQ(sqltest::productRows(admin, "99001"), (Rows{"90001 50/125 sold 22/55", "90002 20/0 sold 4/0",
                                                          "90003 10/10 sold 0/0", "90004 40/40 sold 0/0"}))
        << "every product of the set has its sold units recounted, the one in conflict too";
    // 90004 typed 40 over a stored 40 leaves no history entry, and neither does 90002, which was
    // left as read.
    EXPECT_EQ(quotaChanges(admin, "99001"), Rows{"99101 30 » 50 "}) << "only the written quota is history";
    EXPECT_EQ(session.exec(kConflitos).column0(), Rows{"90003 - 9>10 by postgres typed 12"});
}

TEST_F(SaveQuotas, APartPassWithARefusedRowWritesNothingAndWithoutItEveryOtherRow) {
    const PgConnection session = sqltest::librarySession(db, "demo_vendedor");
    // The parameter log row count, compared before and after the refused pass.
    const auto logRows = [&] { return admin.scalar("select count(*) from vorta.parametro_log"); };
    const std::string logged = logRows();
    const auto pass = [](const char* products, const char* regions, const char* typed, const char* read) {
        return std::vector<testsupport::Param>{"R",      "99001", "901", "2030-01-15 00:00:00",
                                               products, regions, typed, read};
    };
    // Product/region typed (read): 90001/90001 8 (5), 90002/90001 5 (5), 90003/90001 6 (3, stored
    // as 5 since), 90004/90002 7 (0, no row yet); and 90001/90003 9 (0), a region demo_vendedor
    // does not write (it writes 90001 and 90002).
    EXPECT_EQ(session.failure(kAtualizaPartes,
                              pass("{90001,90002,90003,90004,90001}", "{90001,90001,90001,90002,90003}",
                                   "{8,5,6,7,9}", "{5,5,3,0,0}")),
              "VORTA-20014: Sem permissão para alterar as cotas da região de venda 90003 na empresa 901.");
    EXPECT_EQ(sqltest::productRows(admin, "99001"), kDay99001) << "all or nothing";
    EXPECT_EQ(sqltest::breakdownRows(admin, "99001"), clearedBreakdown(kDay99001, {})) << "all or nothing";
    EXPECT_EQ(session.exec(kConflitos).column0(), Rows{}) << "all or nothing";
    EXPECT_EQ(logRows(), logged) << "all or nothing";

    // The same pass without the forbidden region 90003. 90001's region is written as 8, with sold
    // recounted to 10. 90002's region keeps 5 but has sold recounted to 4. 90003's region stays in
    // conflict. 90004 gets a new R 90002 row at 7/0/0.
    session.exec(kAtualizaPartes,
                 pass("{90001,90002,90003,90004}", "{90001,90001,90001,90002}", "{8,5,6,7}", "{5,5,3,0}"));
    EXPECT_EQ(sqltest::breakdownRows(admin, "99001"),
              (Rows{"90001 R 90001 8/1/10", "90001 S 9001 5/1/2", "90002 R 90001 5/1/4", "90002 S 9001 5/1/2",
                    "90003 R 90001 5/1/2", "90003 S 9001 5/1/2", "90004 R 90001 5/1/2", "90004 R 90002 7/0/0",
                    "90004 S 9001 5/1/2"}))
        << "written with its sold units (unchanged or not), in conflict, created";
    // Only the row stored as 5 and read as 3 is listed, with typed 6.
    EXPECT_EQ(session.exec(kConflitos).column0(), Rows{"90003 90001 3>5 by postgres typed 6"});
}

TEST_F(SaveQuotas, AnEmptySetWritesNothingAndHoldsNoDay) {
    const std::string date = "2030-01-15 00:00:00";
    const struct {
        const char* call;
        std::vector<testsupport::Param> params;
    } calls[] = {
        {kZeraProdutos, {"99001", "{}", "{}"}},
        {kAtualizaProdutos, {"99001", "901", date, "{}", "{}", "{}", std::nullopt}},
        {kAtualizaPartes, {"S", "99001", "901", date, "{}", "{}", "{}", "{}"}},
        // Nothing to write, so nothing to check either.
        {kAtualizaProdutos, {"99001", "902", date, "{}", "{}", "{}", std::nullopt}},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const PgConnection other = sqltest::librarySession(db, "demo_gerente");
    // Limits other's wait to one second. A routine that held day 99001 after an empty call would
    // then hold up other's clear below.
    other.exec("set vorta.espera_gravacao = '1s'");
    for (const auto& c : calls) {
        session.exec("begin");
        session.exec(c.call, c.params);
        EXPECT_EQ(sqltest::productRows(session, "99001"), kDay99001) << c.call;
        other.exec("begin");
        // Clears 90001 on the same day while session's transaction is still open after an empty
        // call.
        other.exec(kZeraProdutos, {"99001", "{90001}", "{30}"});
        // Rolled back so that every case starts from the seeded day.
        other.exec("rollback");
        session.exec("rollback");
    }
}

struct RepeatCase {
    const char* what;
    const char* call;
    std::vector<testsupport::Param> params;
    Rows products;
    Rows breakdown90001; // the breakdown rows of 90001
};

// In the second case the first entry's read of 12 would conflict, but the last entry's read of 30
// matches. The product is written as 60/150 and no conflict is listed. In the region case the read
// is null, so 7 and then 9 leave 9.
TEST_F(SaveQuotas, ARowNamedTwiceInASetCountsAsItsLastEntry) {
    const std::string date = "2030-01-15 00:00:00";
    const RepeatCase cases[] = {
        {"a product written twice",
         kAtualizaProdutos,
         {"99001", "901", date, "{90001,90004,90001}", "{50,41,60}", "{125,41,150}", "{30,40,30}"},
         {"90001 60/150 sold 22/55", "90002 20/0 sold 4/0", "90003 10/10 sold -/-", "90004 41/41 sold 0/0"},
         {"90001 R 90001 5/1/10", "90001 S 9001 5/1/15"}},
        {"a product read wrong, then right",
         kAtualizaProdutos,
         {"99001", "901", date, "{90001,90001}", "{50,60}", "{125,150}", "{12,30}"},
         {"90001 60/150 sold 22/55", "90002 20/0 sold 4/0", "90003 10/10 sold -/-", "90004 40/40 sold 0/0"},
         {"90001 R 90001 5/1/10", "90001 S 9001 5/1/15"}},
        {"a product cleared after a wrong read",
         kZeraProdutos,
         {"99001", "{90001,90001}", "{12,30}"},
         {"90001 0/0 sold 0/0", "90002 20/0 sold 4/0", "90003 10/10 sold -/-", "90004 40/40 sold 0/0"},
         {"90001 R 90001 0/0/0", "90001 S 9001 0/0/0"}},
        {"a region written twice",
         kAtualizaPartes,
         {"R", "99001", "901", date, "{90001,90001}", "{90001,90001}", "{7,9}", std::nullopt},
         kDay99001,
         {"90001 R 90001 9/1/10", "90001 S 9001 5/1/2"}},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    for (const RepeatCase& c : cases) {
        session.exec("begin");
        session.exec(c.call, c.params);
        EXPECT_EQ(sqltest::productRows(session, "99001"), c.products) << c.what;
        Rows breakdown = sqltest::breakdownRows(session, "99001");
        // Keeps only 90001's breakdown, since the cases only differ there.
        std::erase_if(breakdown, [](const std::string& row) { return !row.starts_with("90001 "); });
        EXPECT_EQ(breakdown, c.breakdown90001) << c.what;
        EXPECT_EQ(session.exec(kConflitos).column0(), Rows{}) << c.what << ": the last entry decides";
        session.exec("rollback");
    }
}

TEST_F(SaveQuotas, APassOverARowAnotherSessionIsWritingWaitsThenListsTheOtherValue) {
    const PgConnection writer = sqltest::librarySession(db, "demo_vendedor");
    const PgConnection saver = sqltest::librarySession(db, "demo_gerente");
    const std::string date = "2030-01-15 00:00:00";
    // The pass must wait for writer's commit, so its bound is set well above that.
    saver.exec("set vorta.espera_gravacao = '120s'");
    writer.exec("begin");
    // writer holds product 90004 of day 99001 until it commits, after moving its quota from 40 to
    // 45.
    writer.exec(kAtualizaProdutos, {"99001", "901", date, "{90004}", "{45}", "{45}", "{40}"});
    saver.exec("begin");
    // The pass read 40 for 90004. Once writer commits 45, that read no longer matches, so 90004 is
    // listed and keeps 45, while 90001 is written as 50/125.
    Pending pass(saver, kAtualizaProdutos,
                 {"99001", "901", date, "{90001,90004}", "{50,41}", "{125,41}", "{30,40}"});
    writer.exec("commit");
    EXPECT_EQ(pass.outcome(), "") << "the pass waited for the other session's";
    EXPECT_EQ(saver.exec(kConflitos).column0(), Rows{"90004 - 40>45 by demo_vendedor typed 41"});
    saver.exec("commit");
    EXPECT_EQ(sqltest::productRows(admin, "99001"), (Rows{"90001 50/125 sold 22/55", "90002 20/0 sold 4/0",
                                                          "90003 10/10 sold -/-", "90004 45/45 sold 0/0"}));
}

struct ParameterLogEntry {
    const char* table;
    const char* key; // null: a row created by the routines, whatever its key
    const char* column;
    const char* before;
    const char* after;
};

struct AuditEntry {
    const char* key;
    const char* operation;
    const char* valuesPattern;
};

TEST_F(SaveQuotas, TheHistoryRecordsEveryWriteUnderTheLogin) {
    // Every write runs as demo_vendedor, and each expected entry below is checked against that
    // login.
    const PgConnection session = sqltest::librarySession(db, "demo_vendedor");
    const std::string date = "2030-01-15 00:00:00";
    // Product 90001 from 30/75 to 50/125, followed by the sold recount of 22/55.
    session.exec(kAtualizaProdutos, {"99001", "901", date, "{90001}", "{50}", "{125}", std::nullopt});
    // Creates region 90002 under product row 99103 at 50; the log records it with a null
    // before-value and no fixed key.
    session.exec(kAtualizaPartes, {"R", "99001", "901", date, "{90003}", "{90002}", "{50}", std::nullopt});
    // Clearing 90003, read as 10, zeroes its quota. It also zeroes the region row just created,
    // seeded region row 99203 and the realocada column of sector row 99303.
    session.exec(kZeraProdutos, {"99001", "{90003}", "{10}"});
    session.exec("call vorta.limpa_clausula_in(10)");
    // The two 'E' audit entries expected below, for rows 99103 and 99104, fix only their old
    // quantity by pattern.
    session.exec("call pkg_cota_estoque_comercial.exclui_regiao($1::numeric)", {"99001"});

    const ParameterLogEntry parameterLog[] = {
        {"VORTA_VEN.DISPONIBILIDADE_PRODUTO", "99101", "QUANTIDADE", "30", "50"},
        {"VORTA_VEN.DISPONIBILIDADE_PRODUTO", "99101", "PESO", "75", "125"},
        {"VORTA_VEN.DISPONIBILIDADE_REGIAO", nullptr, "QUANTIDADE_INICIAL", nullptr, "50"},
        {"VORTA_VEN.DISPONIBILIDADE_REGIAO", nullptr, "QUANTIDADE_INICIAL", "50", "0"},
        {"VORTA_VEN.DISPONIBILIDADE_PRODUTO", "99103", "QUANTIDADE", "10", "0"},
        {"VORTA_VEN.DISPONIBILIDADE_REGIAO", "99203", "QUANTIDADE_INICIAL", "5", "0"},
        {"VORTA_VEN.DISPONIBILIDADE_SETOR", "99303", "QUANTIDADE_REALOCADA", "1", "0"},
    };
    for (const ParameterLogEntry& e : parameterLog) {
        // A null key matches any key through the "$2::text is null" branch. "is not distinct from"
        // makes a null before-value match only a null.
        EXPECT_EQ(admin.scalar("select exists (select 1 from vorta.parametro_log"
                               " where nome_tabela = $1 and ($2::text is null or chave_tabela = $2)"
                               "   and nome_campo = $3 and valor_anterior is not distinct from $4"
                               "   and valor_atual = $5 and usuario = 'demo_vendedor')",
                               {e.table, e.key ? testsupport::Param(e.key) : std::nullopt, e.column,
                                e.before ? testsupport::Param(e.before) : std::nullopt, e.after}),
                  "t")
            << e.table << " " << (e.key ? e.key : "new row") << " " << e.column;
    }

    const AuditEntry audit[] = {
        {"99101", "A", "#quantidade: 30 » 50 #peso: 75 » 125"},
        {"99101", "A", "#quantidade_venda: 0 » 22 #peso_venda: 0 » 55"},
        {"99103", "A", "#quantidade: 10 » 0 #peso: 10 » 0"},
        {"99103", "E", "#quantidade: 0 » %"},
        {"99104", "E", "#quantidade: 40 » %"},
    };
    for (const AuditEntry& e : audit) {
        // valuesPattern is a like pattern, so the trailing "%" accepts any new value.
        EXPECT_EQ(admin.scalar("select exists (select 1 from quorvel$aud.log_auditoria"
                               " where dono = 'VORTA_VEN' and tabela = 'DISPONIBILIDADE_PRODUTO'"
                               "   and chave = $1 and operacao = $2 and valores1 like $3"
                               "   and usuario = 'demo_vendedor')",
                               {e.key, e.operation, e.valuesPattern}),
                  "t")
            << e.key << " " << e.operation << " " << e.valuesPattern;
    }
}

} // namespace
