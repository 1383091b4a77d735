/*
 * Checks the two logs written when quota rows change: vorta.parametro_log, one row per changed
 * quota column, and quorvel$aud.log_auditoria, one row per insert, update or delete of a product
 * row. It also checks the history screen's SQL that cuts old and new quantity out of an audit
 * row's valores1. The fixture builds the world, seeds day 99001 and gives demo_vendedor three
 * regions. Sessions then write quota rows with plain statements, while admin makes the writes
 * reserved to the server. The helpers read the logs back as admin and flatten each row into a
 * pipe-joined string, so each test compares whole ordered vectors.
 */
#include "quota_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;
using Values = std::vector<std::string>;

// The history screen's cut of the old and new quantity out of valores1 ("anterior|atual"),
// by position: p is just past "quantidade: "; the old value ends before the first '»' in
// the ten characters from p; the new value starts after the first '»' of the 100
// characters from p and ends before the first '#' in the 20 characters after it, or, when
// those 100 characters hold no '#', runs from the first '»' of the whole text.
const char* const kCutQuantities = R"sql(
    with v as (select valores1, strpos(valores1, 'quantidade:') + 12 p
                 from quorvel$aud.log_auditoria where id_log_auditoria = $1),
         t as (select valores1, p, substr(valores1, p, 100) t from v)
    select trim(substr(valores1, p, strpos(substr(valores1, p, 10), '»') - 1)) || '|' ||
           case when strpos(t, '#') > 0
                then trim(substr(t, strpos(t, '»') + 1, strpos(substr(t, strpos(t, '»') + 1, 20), '#') - 1))
                else trim(substr(valores1, strpos(valores1, '»') + 1, 100))
           end
      from t)sql";

// Log-reading helpers restricted to rows written in the last minute, so that they see only what
// the running test wrote.
class History : public ::testing::Test {
protected:
    // Order matters: the world must exist before plain quota writes are allowed and before the day
    // and region rows go in.
    void SetUp() override {
        sqltest::buildQuotaWorld(admin);
        // Called before any session writes quota tables directly, as every test here does with
        // plain insert and update statements that the Grants tests show refused to the library
        // role.
        sqltest::allowPlainQuotaWrites(admin);
        admin.exec(
            "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
            " values (99001, 901, '2030-01-15')");
        // demo_vendedor writes the regions and sectors of company 901.
        admin.exec("insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda)"
                   " values ('demo_vendedor', 90001), ('demo_vendedor', 90002), ('demo_vendedor', 90003)");
    }

    // Inserts one product row of day 99001 for product 90001 and returns its new id as text
    // through returning. quantidade and peso go in as bound text parameters, and each call draws a
    // fresh id from the sequence.
    std::string insertProductRow(const PgConnection& session, const char* quantidade,
                                 const char* peso) const {
        return session.scalar(
            "insert into vorta_ven.disponibilidade_produto"
            " (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
            " values (nextval('vorta_ven.sq_disponibilidade_produto'), 99001, 90001, $1, $2)"
            " returning id_disponibilidade_produto",
            {quantidade, peso});
    }

    // "CAMPO|anterior|atual|usuario" per parameter log row of a table's row, in order.
    Values parameterLog(const std::string& table, const std::string& key) const {
        // chave_tabela is compared as numeric, so the key string "42" matches however the table
        // key is stored. coalesce turns a null old or new value into '-', so
        // "QUANTIDADE|-|10|demo_gerente" reads as no previous value. The window runs from one
        // minute back to one second ahead, and ordering by id keeps the rows in write order.
        return admin
            .exec("select nome_campo || '|' || coalesce(valor_anterior, '-') || '|' || coalesce(valor_atual, "
                  "'-')"
                  "       || '|' || usuario"
                  "  from vorta.parametro_log where nome_tabela = $1 and chave_tabela::numeric = $2"
                  "   and data_alteracao between localtimestamp - interval '1 minute' and localtimestamp + "
                  "interval '1 second'"
                  " order by id_parametro_log",
                  {table, key})
            .column0();
    }

    // "operacao|valores1|usuario" per audit row of a product row, in order.
    Values audit(const std::string& key) const {
        // Filters on dono and tabela so that only product-row audits appear. A changed column
        // shows as "#campo: old » new", with the old value empty on insert.
        return admin
            .exec("select operacao || '|' || valores1 || '|' || usuario from quorvel$aud.log_auditoria"
                  " where dono = 'VORTA_VEN' and tabela = 'DISPONIBILIDADE_PRODUTO' and chave = $1"
                  "   and data between localtimestamp - interval '1 minute' and localtimestamp + interval '1 "
                  "second'"
                  " order by id_log_auditoria",
                  {key})
            .column0();
    }

    // Newest audit id for the key, which is the row kCutQuantities is run on after each change.
    std::string lastAuditId(const std::string& key) const {
        return admin.scalar("select max(id_log_auditoria) from quorvel$aud.log_auditoria where chave = $1",
                            {key});
    }

    // Declared before admin so the database exists when admin connects.
    TestDatabase db;
    PgConnection admin = db.connect();
};

// peso given as "25.000" is logged as 25, and 50 is logged as 50. The insert writes one parameter
// row per given quota column with '-' as its old value, plus one audit 'I' row listing every
// column. The update writes one parameter row per changed column and an 'A' row holding only the
// changed columns.
TEST_F(History, AProductQuantityChangeWritesBothLogsInTheStatedForm) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const std::string id = insertProductRow(session, "10", "25.000");
    session.exec("update vorta_ven.disponibilidade_produto set quantidade = 20, peso = 50 where "
                 "id_disponibilidade_produto = $1",
                 {id});

    EXPECT_EQ(parameterLog("VORTA_VEN.DISPONIBILIDADE_PRODUTO", id),
              (Values{"QUANTIDADE|-|10|demo_gerente", "PESO|-|25|demo_gerente",
                      "QUANTIDADE|10|20|demo_gerente", "PESO|25|50|demo_gerente"}));
    EXPECT_EQ(audit(id),
              (Values{"I|#quantidade:  » 10 #peso:  » 25 #quantidade_venda:  » 0 #peso_venda:  » 0"
                      " #quantidade_campanha:  » 0 #peso_campanha:  » 0"
                      " #id_disponibilidade_venda:  » 99001 #sequencial_produto:  » 90001|demo_gerente",
                      "A|#quantidade: 10 » 20 #peso: 25 » 50|demo_gerente"}));
    // Trace on "#quantidade: 10 » 20 #peso: 25 » 50": quantidade: starts at 2, so p is 14. The
    // first ten characters from p, "10 » 20 #p", have '»' at 4, giving old "10". t has a '#', and
    // after its first '»' at 4 the next '#' lies at offset 5, giving " 20 ", trimmed to "20".
    EXPECT_EQ(admin.scalar(kCutQuantities, {lastAuditId(id)}), "10|20");
}

// The cases run in order on one row, so each cut's old value is the previous case's new one: 10,
// 20, 1500, 12345678, 0. They cover a quantity followed by other changed columns, an eight-digit
// value, and a change to zero together with a fractional peso.
TEST_F(History, TheHistoryCutFindsTheQuantitiesWhateverElseChanged) {
    const struct {
        const char* assignments;
        const char* cut;
    } cases[] = {
        {"quantidade = 20, peso = 50", "10|20"},
        {"quantidade = 1500, quantidade_venda = 7, peso_venda = 17.5", "20|1500"},
        {"quantidade = 12345678", "1500|12345678"},
        {"quantidade = 0, peso = 0.125", "12345678|0"},
    };
    const PgConnection session = sqltest::librarySession(db, "demo_vendedor");
    // peso is given as "25", unlike the first test's "25.000".
    const std::string id = insertProductRow(session, "10", "25");
    // The sold figures are the server's to write: the changes are made as the superuser.
    for (const auto& c : cases) {
        // Assignments are spliced into the SQL text and only the id is bound.
        admin.exec(std::string("update vorta_ven.disponibilidade_produto set ") + c.assignments +
                       " where id_disponibilidade_produto = $1",
                   {id});
        // In the third case quantity is the only segment, so t holds no '#' and the else branch
        // reads everything after the text's first '»'. "#quantidade: 1500 » 12345678" gives old
        // "1500" and new "12345678".
        EXPECT_EQ(admin.scalar(kCutQuantities, {lastAuditId(id)}), c.cut) << c.assignments;
    }
    // Written by demo_vendedor, so only this last audit row carries that login. The earlier rows
    // carry admin's user.
    session.exec(
        "update vorta_ven.disponibilidade_produto set peso = 1 where id_disponibilidade_produto = $1", {id});
    EXPECT_EQ(audit(id).back(), "A|#peso: 0.125 » 1|demo_vendedor")
        << "no quantity segment: the history skips it";
}

// Both writes share one transaction, and the test expects each log time to be later than the one
// before.
TEST_F(History, EachChangeCarriesTheTimeItWasMadeNotTheTransactionsStart) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // The explicit begin keeps the insert and the update in one transaction, so the transaction
    // start time is the same for both.
    session.exec("begin");
    const std::string id = insertProductRow(session, "10", "25.000");
    // The sleep of more than a second makes the two times differ even at whole-second precision.
    session.exec("select pg_sleep(1.1)");
    session.exec(
        "update vorta_ven.disponibilidade_produto set quantidade = 20 where id_disponibilidade_produto = $1",
        {id});
    session.exec("commit");
    for (const char* log : {"select data_alteracao from vorta.parametro_log where nome_campo = 'QUANTIDADE'"
                            "   and chave_tabela = $1 order by id_parametro_log",
                            "select data from quorvel$aud.log_auditoria where chave = $1::numeric"
                            " order by id_log_auditoria"}) {
        // Times are compared as text, which orders correctly because both values come out in the
        // same format.
        const Values times = admin.exec(log, {id}).column0();
        // ASSERT stops the loop iteration before times[1] is read if fewer than two rows came
        // back.
        ASSERT_EQ(times.size(), 2u) << log;
        EXPECT_LT(times[0], times[1]) << log;
    }
}

// Zero quotas on insert count as not given, and an update to the same value counts as no change.
// The audit still gets its 'I' row but no 'A' row.
TEST_F(History, InsertsLogOnlyGivenValuesAndUnchangedRowsNothing) {
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const std::string id = insertProductRow(session, "0", "0");
    session.exec(
        "update vorta_ven.disponibilidade_produto set quantidade = 0 where id_disponibilidade_produto = $1",
        {id});
    EXPECT_EQ(parameterLog("VORTA_VEN.DISPONIBILIDADE_PRODUTO", id), Values{});
    EXPECT_EQ(audit(id),
              (Values{"I|#quantidade:  » 0 #peso:  » 0 #quantidade_venda:  » 0 #peso_venda:  » 0"
                      " #quantidade_campanha:  » 0 #peso_campanha:  » 0"
                      " #id_disponibilidade_venda:  » 99001 #sequencial_produto:  » 90001|demo_gerente"}));
}

// For each of the region table and the sector table: inserting 30 logs QUANTIDADE_INICIAL only,
// because realocada and vendido are 0. Raising it to 45 logs 30→45. admin's write of vendido logs
// nothing. realocada going 0→3 is logged. All logged rows carry demo_vendedor.
TEST_F(History, RegionAndSectorRowsLogTheirQuotaColumnsOnly) {
    const struct {
        const char* table;
        const char* key;
        const char* part;
        const char* partValue;
        const char* sequence;
        const char* logName;
    } cases[] = {
        {"disponibilidade_regiao", "id_disponibilidade_regiao", "sequencial_regiao_venda", "90001",
         "sq_disponibilidade_regiao", "VORTA_VEN.DISPONIBILIDADE_REGIAO"},
        {"disponibilidade_setor", "id_disponibilidade_setor", "sequencial_setor_venda", "9001",
         "sq_disponibilidade_setor", "VORTA_VEN.DISPONIBILIDADE_SETOR"},
    };
    // demo_vendedor may write region 90001 through SetUp's regiao_usuario rows; sector 9001 is
    // used as it stands.
    const PgConnection session = sqltest::librarySession(db, "demo_vendedor");
    // The parent product row starts at zero quotas, so it adds no parameter log rows of its own.
    const std::string product = insertProductRow(session, "0", "0");
    for (const auto& c : cases) {
        const std::string table = std::string("vorta_ven.") + c.table;
        // Table, key column, part column and sequence are spliced into the SQL text; the product
        // id and the part value are bound.
        const std::string id = session.scalar(
            "insert into " + table + " (" + c.key + ", id_disponibilidade_produto, " + c.part +
                ", quantidade_inicial, quantidade_realocada, vendido) values (nextval('vorta_ven." +
                c.sequence + "'), $1, $2, 30, 0, 0) returning " + c.key,
            {product, c.partValue});
        session.exec("update " + table + " set quantidade_inicial = 45 where " + c.key + " = $1", {id});
        // The recount's write of the sold units, which the server makes as the tables' owner.
        admin.exec("update " + table + " set vendido = 5 where " + c.key + " = $1", {id});
        session.exec("update " + table + " set quantidade_realocada = 3 where " + c.key + " = $1", {id});
        EXPECT_EQ(parameterLog(c.logName, id),
                  (Values{"QUANTIDADE_INICIAL|-|30|demo_vendedor", "QUANTIDADE_INICIAL|30|45|demo_vendedor",
                          "QUANTIDADE_REALOCADA|0|3|demo_vendedor"}))
            << c.table;
    }
}

// What region and sector rows leave out: an insert whose quotas are 0 or null (the empty-quota
// fill writes thousands), updates of the sold units alone, and updates leaving the quotas as
// they were. A quota going to or from null is a change.
TEST_F(History, RegionAndSectorRowsLogNothingForQuotasOfZeroOrUnchanged) {
    // Same two tables as the previous test, each exercised in one pass of the loop below.
    const struct {
        const char* table;
        const char* key;
        const char* part;
        const char* partValue;
        const char* sequence;
        const char* logName;
    } cases[] = {
        {"disponibilidade_regiao", "id_disponibilidade_regiao", "sequencial_regiao_venda", "90001",
         "sq_disponibilidade_regiao", "VORTA_VEN.DISPONIBILIDADE_REGIAO"},
        {"disponibilidade_setor", "id_disponibilidade_setor", "sequencial_setor_venda", "9001",
         "sq_disponibilidade_setor", "VORTA_VEN.DISPONIBILIDADE_SETOR"},
    };
    // One zero-quota product row is the parent of every region and sector row inserted below.
    const PgConnection session = sqltest::librarySession(db, "demo_vendedor");
    const std::string product = insertProductRow(session, "0", "0");
    for (const auto& c : cases) {
        const std::string table = std::string("vorta_ven.") + c.table;
        // Shared suffix, so each statement below targets the row just inserted through the bound
        // $1.
        const std::string where = " where " + std::string(c.key) + " = $1";
        const std::string id = session.scalar(
            "insert into " + table + " (" + c.key + ", id_disponibilidade_produto, " + c.part +
                ", quantidade_inicial, quantidade_realocada, vendido) values (nextval('vorta_ven." +
                c.sequence + "'), $1, $2, 0, null, 0) returning " + c.key,
            {product, c.partValue});
        // The sold units are the recount's, written as the tables' owner.
        admin.exec("update " + table + " set vendido = 9" + where, {id});
        // Same values as the row already holds, 0 and null, so nothing is logged.
        session.exec("update " + table + " set quantidade_inicial = 0, quantidade_realocada = null" + where,
                     {id});
        EXPECT_EQ(parameterLog(c.logName, id), Values{}) << c.table;

        // 0→null and null→4 are both changes, giving the rows "0|-" and "-|4".
        session.exec("update " + table + " set quantidade_inicial = null, quantidade_realocada = 4" + where,
                     {id});
        // Only quantidade_inicial changes here, so this adds one row from null to 12.
        session.exec("update " + table + " set quantidade_inicial = 12" + where, {id});
        // A sold-units write alone, which adds no row to the expected list below.
        admin.exec("update " + table + " set vendido = 0" + where, {id});
        EXPECT_EQ(parameterLog(c.logName, id),
                  (Values{"QUANTIDADE_INICIAL|0|-|demo_vendedor", "QUANTIDADE_REALOCADA|-|4|demo_vendedor",
                          "QUANTIDADE_INICIAL|-|12|demo_vendedor"}))
            << c.table;

        // A second row under a different region or sector from the first. null is not logged and 2
        // is, so the log gets a single row.
        const std::string inserted = session.scalar(
            "insert into " + table + " (" + c.key + ", id_disponibilidade_produto, " + c.part +
                ", quantidade_inicial, quantidade_realocada, vendido) values (nextval('vorta_ven." +
                c.sequence + "'), $1, $2, null, 2, 0) returning " + c.key,
            {product, c.table == std::string("disponibilidade_regiao") ? "90002" : "9002"});
        EXPECT_EQ(parameterLog(c.logName, inserted), Values{"QUANTIDADE_REALOCADA|-|2|demo_vendedor"})
            << c.table << ": one quota given on insert is logged";
    }
}

// The logs are read by company: every row names the company of its quota day, also the rows
// of a product row deleted with its day, when the day is gone already.
TEST_F(History, EveryLogRowNamesTheCompanyOfItsDay) {
    // Writes product, region and sector rows, then deletes their day and checks the company
    // recorded on every log row.
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    const std::string product = insertProductRow(session, "10", "25");
    session.exec(
        "update vorta_ven.disponibilidade_produto set quantidade = 20 where id_disponibilidade_produto = $1",
        {product});
    const std::string region = session.scalar(
        "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto,"
        " sequencial_regiao_venda, quantidade_inicial)"
        " values (nextval('vorta_ven.sq_disponibilidade_regiao'), $1, 90001, 5) returning "
        "id_disponibilidade_regiao",
        {product});
    const std::string sector = session.scalar(
        "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, id_disponibilidade_produto,"
        " sequencial_setor_venda, quantidade_inicial)"
        " values (nextval('vorta_ven.sq_disponibilidade_setor'), $1, 9001, 5) returning "
        "id_disponibilidade_setor",
        {product});
    // Deleting the day also removes its product row, as the 'E' audit row expected below shows.
    session.exec("delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99001");

    // Grouping by table and company collapses each table's rows. A row with a null company would
    // show as an extra "… -" entry and break the match.
    EXPECT_EQ(admin
                  .exec("select nome_tabela || ' ' || coalesce(codigo_empresa::text, '-')"
                        "  from vorta.parametro_log"
                        " where (nome_tabela, chave_tabela) in (('VORTA_VEN.DISPONIBILIDADE_PRODUTO', $1),"
                        "                                       ('VORTA_VEN.DISPONIBILIDADE_REGIAO', $2),"
                        "                                       ('VORTA_VEN.DISPONIBILIDADE_SETOR', $3))"
                        " group by nome_tabela, codigo_empresa order by 1",
                        {product, region, sector})
                  .column0(),
              (Values{"VORTA_VEN.DISPONIBILIDADE_PRODUTO 901", "VORTA_VEN.DISPONIBILIDADE_REGIAO 901",
                      "VORTA_VEN.DISPONIBILIDADE_SETOR 901"}));
    // Insert, update and delete of the product row, all stamped 901, the last one after its day
    // row was deleted.
    EXPECT_EQ(admin
                  .exec("select operacao || ' ' || coalesce(codigo_empresa::text, '-')"
                        "  from quorvel$aud.log_auditoria where chave = $1 order by id_log_auditoria",
                        {product})
                  .column0(),
              (Values{"I 901", "A 901", "E 901"}));
}

} // namespace
