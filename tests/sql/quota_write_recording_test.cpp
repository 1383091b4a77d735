/*
 * Records what plain writes to the quota tables do when each demo login makes them. SetUp builds
 * the quota world and adds the rows of kWorld. The test then runs every Write once per login
 * through outcome. outcome works on the fixture's single admin connection: it opens a transaction,
 * switches to the login, runs the statement, collects the result line and the new log rows as the
 * superuser, and rolls back, so each case starts from the same world. The collected cases are
 * either written to the recording file or compared, case by case, with the ones readRecording
 * parses from it.
 */
#include "quota_world.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// What plain writes of quota rows leave behind for each demo login: the history rows of both
// logs (every column but the generated ids, in the order of their ids, the stamp shown as
// "agora" when it is the statement's server time), the rows the statement reached, or the
// SQLSTATE and message that refused it. The outcome is compared with a recording
// (recordings/quota_writes.tsv), so that any rewrite of the triggers keeps what they write and
// how they refuse. COTA_RECORD_WRITES=1 writes the recording anew instead of comparing.
namespace {

using testsupport::PgConnection;
using testsupport::PgResult;
using testsupport::TestDatabase;
using Lines = std::vector<std::string>;

// Beside the quota world:
//   901 (judged by date, split by product): day 99001 open (2030-01-15) with product rows 99101
//   (90001: 10/25) and 99104 (90002: 4/0); under 99101 region rows 99201 (90001) and 99202
//   (90002), sector rows 99301 (9001) and 99302 (9002). Day 99002 locked (2020-01-15) with
//   product row 99102 and its region row 99203 (90001); day 99003 a campaign day, row 99103.
//   902 (judged by its latest day, split by region), for demo_gerente only: 99011 (2030-01-10)
//   locked by 99012 (2030-01-20), whose product row 99112 holds the sum of region row 99211
//   (90004: 5).
//   903 (judged by date, split by sector): regions 90005 (sector 9002) and 90006 (sector
//   9001); day 99021 (2030-01-15), product row 99121 holding the sum of sector rows 99321
//   (9001: 6) and 99322 (9002: 4).
//   demo_vendedor sees regions 90001 (sector 9001) and 90005 (sector 9002); demo_gerente sees
//   every region, demo_visitante none and may not change quotas.
const char* const kWorld[] = {
    "insert into vorta_fis.empresa (codigo_empresa, razao_social) values (903, 'Empresa de Teste 903')",
    "insert into vorta_ven.parametros (codigo_empresa, tipo_validacao_cota, cota_estoque_segmentar) values "
    "(902, 'U', 'R'), (903, 'D', 'S')",
    "insert into vorta_fin.regiao_venda (sequencial_regiao_venda, nome, codigo_empresa, "
    "sequencial_setor_venda) values (90005, 'Região 5', 903, 9002), (90006, 'Região 6', 903, 9001)",
    "insert into vorta.empresa_usuario (usuario, codigo_empresa) values ('demo_gerente', 902), "
    "('demo_gerente', 903), ('demo_vendedor', 903), ('demo_visitante', 903)",
    "insert into vorta_fin.regiao_usuario (usuario, sequencial_regiao_venda) values ('demo_vendedor', "
    "90001), ('demo_vendedor', 90005)",
    "insert into vorta_ven.campanha_fifo (id_campanha_fifo, codigo_empresa, descricao, "
    "data_vigencia_inicial, data_vigencia_final) values (9901, 901, 'Campanha 901', '2030-01-01', "
    "'2030-01-31')",
    "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data, "
    "id_campanha_fifo) values (99001, 901, '2030-01-15', null), (99002, 901, '2020-01-15', null), (99003, "
    "901, '2030-01-15', 9901),        (99011, 902, '2030-01-10', null), (99012, 902, '2030-01-20', null), "
    "(99021, 903, '2030-01-15', null)",
    "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
    "sequencial_produto, quantidade, peso) values (99101, 99001, 90001, 10, 25), (99104, 99001, 90002, 4, "
    "0), (99102, 99002, 90001, 10, 25),        (99103, 99003, 90001, 10, 25), (99111, 99011, 90001, 0, 0), "
    "(99112, 99012, 90001, 0, 0),        (99121, 99021, 90001, 0, 0)",
    "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, "
    "sequencial_regiao_venda, quantidade_inicial) values (99201, 99101, 90001, 5), (99202, 99101, 90002, 5), "
    "(99203, 99102, 90001, 5),        (99211, 99112, 90004, 5)",
    "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, id_disponibilidade_produto, "
    "sequencial_setor_venda, quantidade_inicial) values (99301, 99101, 9001, 5), (99302, 99101, 9002, 5), "
    "(99321, 99121, 9001, 6), (99322, 99121, 9002, 4)",
};

// One case. The recording header joins the login, what and statements, so editing either text
// turns the case into a new one and leaves the old header in the recording unmatched.
struct Write {
    const char* what;
    // Sent in a single PQexec call under the login's role; when a string holds several statements,
    // libpq returns only the last one's result.
    const char* statements;
    // A query run after the write (as the superuser), whose rows are recorded too.
    const char* check = nullptr;
};

// Every case starts from the world SetUp built, because outcome rolls everything back. New ids
// such as 99150, 99151, 99250 and 99350 can therefore be reused from case to case, and deleting
// row 99101 in one case leaves it in place for the next. Cases are run in this order for each
// login in turn, and that order is also the order of the written recording.
const Write kWrites[] = {
    // Product rows.
    {"product row on an open day",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99001, 90003, 7, 17.5, 0, 0, 0, 0)"},
    {"product row of quota 0",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99001, 90003, 0, 0, null, null, null, null)"},
    {"product rows on a day split by regions, put back to their sums",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99012, 90002, 5, 5, 0, 0, 0, 0), (99151, 99012, 90003, 0, 0, 0, 0, 0, "
     "0)"},
    {"product rows on a day split by sectors, put back to their sums",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99021, 90003, 3, 3, 0, 0, 0, 0), (99151, 99021, 90002, 2, null, 0, 0, 0, "
     "0)"},
    {"quantity",
     "update vorta_ven.disponibilidade_produto set quantidade = 12 where id_disponibilidade_produto = 99101"},
    {"weight",
     "update vorta_ven.disponibilidade_produto set peso = 30 where id_disponibilidade_produto = 99101"},
    {"quantity and weight", "update vorta_ven.disponibilidade_produto set quantidade = 12, peso = 30 where "
                            "id_disponibilidade_produto = 99101"},
    {"quantity to null", "update vorta_ven.disponibilidade_produto set quantidade = null where "
                         "id_disponibilidade_produto = 99104"},
    {"quantity as it was",
     "update vorta_ven.disponibilidade_produto set quantidade = 10 where id_disponibilidade_produto = 99101"},
    {"quantities and weights of a whole day",
     "update vorta_ven.disponibilidade_produto set quantidade = quantidade + 1, peso = peso * 2 where "
     "id_disponibilidade_venda = 99001"},
    {"quantities of a whole day, in the order of a join",
     "update vorta_ven.disponibilidade_produto dp set quantidade = v.quantidade from (values (99104, 8), "
     "(99101, 9)) v(id, quantidade) where dp.id_disponibilidade_produto = v.id"},
    // A statement refused for more than one reason gives the first row's, in the order of the write.
    {"quotas of a campaign and a locked day, the campaign day's first",
     "update vorta_ven.disponibilidade_produto dp set quantidade = 1 from (values (99103), (99102)) v(id)"
     " where dp.id_disponibilidade_produto = v.id"},
    {"sold units of an open day's row, then the quota of a locked day's row",
     "update vorta_ven.disponibilidade_produto dp set quantidade = v.quantidade, quantidade_venda = v.venda"
     " from (values (99101, 10, 5), (99102, 11, 0)) v(id, quantidade, venda) where "
     "dp.id_disponibilidade_produto = v.id"},
    {"product row without parts",
     "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99104"},
    {"product row with parts",
     "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99101"},
    {"product rows of a whole day",
     "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = 99001"},
    {"quota of a locked day",
     "update vorta_ven.disponibilidade_produto set quantidade = 11 where id_disponibilidade_produto = 99102"},
    {"product row on a locked day",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99002, 90003, 1, 1, 0, 0, 0, 0)"},
    {"product row of a locked day",
     "delete from vorta_ven.disponibilidade_produto where id_disponibilidade_produto = 99102"},
    {"open day's row moved to a locked day",
     "update vorta_ven.disponibilidade_produto set id_disponibilidade_venda = 99002 where "
     "id_disponibilidade_produto = 99104"},
    {"quota of a campaign day",
     "update vorta_ven.disponibilidade_produto set peso = 1 where id_disponibilidade_produto = 99103"},
    {"campaign units of a campaign day", "update vorta_ven.disponibilidade_produto set quantidade_campanha = "
                                         "1 where id_disponibilidade_produto = 99103"},
    {"sold units of an open day's row", "update vorta_ven.disponibilidade_produto set quantidade_venda = 3 "
                                        "where id_disponibilidade_produto = 99101"},
    {"sold units of a locked day's row",
     "update vorta_ven.disponibilidade_produto set peso_venda = 3 where id_disponibilidade_produto = 99102"},
    {"sold weight on a new row",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99001, 90003, 1, 1, 0, 2, 0, 0)"},
    {"quota and sold units of a locked day's row",
     "update vorta_ven.disponibilidade_produto set quantidade = 1, quantidade_venda = 1 where "
     "id_disponibilidade_produto = 99102"},
    {"quota of another company's day, put back to its sum",
     "update vorta_ven.disponibilidade_produto set quantidade = 50 where id_disponibilidade_produto = 99112"},
    {"product row on another company's day",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99012, 90002, 5, 5, 0, 0, 0, 0)"},
    {"product rows of two companies in one statement",
     "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, id_disponibilidade_venda, "
     "sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
     "peso_campanha) values (99150, 99001, 90003, 1, 1, 0, 0, 0, 0), (99151, 99012, 90002, 1, 1, 0, 0, 0, 0)",
     "select count(*) from vorta_ven.disponibilidade_produto where id_disponibilidade_produto in (99150, "
     "99151)"},
    {"product rows of two companies in one update",
     "update vorta_ven.disponibilidade_produto set quantidade = quantidade + 1 where "
     "id_disponibilidade_produto in (99101, 99112)"},
    {"open day's row moved to another company's day",
     "update vorta_ven.disponibilidade_produto set id_disponibilidade_venda = 99012 where "
     "id_disponibilidade_produto = 99104"},
    // Region rows.
    {"region row", "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
                   "id_disponibilidade_produto, sequencial_regiao_venda, quantidade_inicial, "
                   "quantidade_realocada, vendido) values (99250, 99104, 90001, 8, 2, 0)"},
    {"region row of quota 0", "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, "
                              "id_disponibilidade_produto, sequencial_regiao_venda, quantidade_inicial, "
                              "quantidade_realocada, vendido) values (99250, 99104, 90001, 0, null, 0)"},
    {"region row in a region only some see",
     "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, "
     "sequencial_regiao_venda, quantidade_inicial, quantidade_realocada, vendido) values (99250, 99104, "
     "90003, 8, 0, 0)"},
    {"region row in another company's region",
     "insert into vorta_ven.disponibilidade_regiao (id_disponibilidade_regiao, id_disponibilidade_produto, "
     "sequencial_regiao_venda, quantidade_inicial, quantidade_realocada, vendido) values (99250, 99104, "
     "90004, 8, 0, 0)"},
    {"initial region quota", "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 9 where "
                             "id_disponibilidade_regiao = 99201"},
    {"reallocated region quota", "update vorta_ven.disponibilidade_regiao set quantidade_realocada = 2 where "
                                 "id_disponibilidade_regiao = 99201"},
    {"both region quotas", "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 9, "
                           "quantidade_realocada = 2 where id_disponibilidade_regiao = 99201"},
    {"region quota in a region only some see",
     "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 9 where id_disponibilidade_regiao = "
     "99202"},
    {"region quotas of a product row", "update vorta_ven.disponibilidade_regiao set quantidade_inicial = "
                                       "quantidade_inicial + 1 where id_disponibilidade_produto = 99101"},
    {"region row moved to a region only some see",
     "update vorta_ven.disponibilidade_regiao set sequencial_regiao_venda = 90003 where "
     "id_disponibilidade_regiao = 99201"},
    {"region row", "delete from vorta_ven.disponibilidade_regiao where id_disponibilidade_regiao = 99201"},
    {"region quota of a locked day", "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 1 "
                                     "where id_disponibilidade_regiao = 99203"},
    {"sold units of a region row",
     "update vorta_ven.disponibilidade_regiao set vendido = 1 where id_disponibilidade_regiao = 99201"},
    {"region quota of a day split by regions, summed into its product row",
     "update vorta_ven.disponibilidade_regiao set quantidade_inicial = 8 where id_disponibilidade_regiao = "
     "99211"},
    {"region row of a day split by regions, its product row summed again",
     "delete from vorta_ven.disponibilidade_regiao where id_disponibilidade_regiao = 99211"},
    // Sector rows.
    {"sector row", "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, "
                   "id_disponibilidade_produto, sequencial_setor_venda, quantidade_inicial, "
                   "quantidade_realocada, vendido) values (99350, 99104, 9001, 6, 1, 0)"},
    {"sector row in a sector only some see",
     "insert into vorta_ven.disponibilidade_setor (id_disponibilidade_setor, id_disponibilidade_produto, "
     "sequencial_setor_venda, quantidade_inicial, quantidade_realocada, vendido) values (99350, 99104, 9002, "
     "6, 0, 0)"},
    {"initial sector quota", "update vorta_ven.disponibilidade_setor set quantidade_inicial = 7 where "
                             "id_disponibilidade_setor = 99301"},
    {"reallocated sector quota", "update vorta_ven.disponibilidade_setor set quantidade_realocada = 3 where "
                                 "id_disponibilidade_setor = 99301"},
    {"both sector quotas", "update vorta_ven.disponibilidade_setor set quantidade_inicial = 7, "
                           "quantidade_realocada = 3 where id_disponibilidade_setor = 99301"},
    {"sector quota in a sector only some see",
     "update vorta_ven.disponibilidade_setor set quantidade_inicial = 7 where id_disponibilidade_setor = "
     "99302"},
    {"sector row", "delete from vorta_ven.disponibilidade_setor where id_disponibilidade_setor = 99301"},
    {"sold units of a sector row",
     "update vorta_ven.disponibilidade_setor set vendido = 2 where id_disponibilidade_setor = 99301"},
    {"sector quotas of a day split by sectors, summed into its product row",
     "update vorta_ven.disponibilidade_setor set quantidade_inicial = quantidade_inicial * 2 where "
     "id_disponibilidade_produto = 99121"},
    {"sector quota of a day split by sectors in a sector only some see",
     "update vorta_ven.disponibilidade_setor set quantidade_inicial = 1 where id_disponibilidade_setor = "
     "99322"},
    {"sector row of a day split by sectors, its product row summed again",
     "delete from vorta_ven.disponibilidade_setor where id_disponibilidade_setor = 99322"},
    // Days.
    {"day", "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data) "
            "values (99030, 901, '2030-02-01')"},
    {"day of another company", "insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, "
                               "codigo_empresa, data) values (99030, 902, '2030-02-01')"},
    {"open day's date",
     "update vorta_ven.disponibilidade_venda set data = '2030-02-01' where id_disponibilidade_venda = 99001"},
    {"locked day's date",
     "update vorta_ven.disponibilidade_venda set data = '2031-01-15' where id_disponibilidade_venda = 99002"},
    {"day with its rows",
     "delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99001"},
    {"day split by sectors with its rows",
     "delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = 99021"},
};

// Each write runs once per login in this order, so the three cases of one write sit side by side
// in the recording.
const char* const kLogins[] = {"demo_gerente", "demo_vendedor", "demo_visitante"};

// The rows a case's writes added to both logs, in the order of their ids, one tab-separated
// line each; $1, $2 the last ids before, $3, $4 the server's time before and after.
const char* const kNewLogRows = R"sql(
    select concat_ws(E'\t', 'parametro_log', nome_tabela, chave_tabela, nome_campo, coalesce(valor_anterior, '-'),
                     coalesce(valor_atual, '-'), coalesce(codigo_empresa::text, '-'), usuario,
                     case when data_alteracao between $3::timestamp and $4::timestamp then 'agora'
                          else data_alteracao::text end)
      from (select * from vorta.parametro_log where id_parametro_log > $1::numeric order by id_parametro_log) p
    union all
    select * from (
    select concat_ws(E'\t', 'log_auditoria', dono, tabela, chave, operacao, valores1, coalesce(codigo_empresa::text, '-'),
                     usuario, case when data between $3::timestamp and $4::timestamp then 'agora' else data::text end)
      from quorvel$aud.log_auditoria where id_log_auditoria > $2::numeric order by id_log_auditoria) a)sql";

std::string recordingPath() {
    // Recording and comparing both use this one path: the COTA_SQL_RECORDINGS directory joined
    // with quota_writes.tsv.
    return std::string(COTA_SQL_RECORDINGS) + "/quota_writes.tsv";
}

// The recording's lines grouped by case, a case starting at its "caso" line.
std::map<std::string, Lines> readRecording() {
    // Keyed by the whole header line. Two identical headers would pour their lines into one entry,
    // which is why the header carries the statement: the two "region row" cases, for example,
    // differ only in it.
    std::map<std::string, Lines> cases;
    // If the file is missing, the stream fails, the loop reads nothing and the map comes back
    // empty, which the test reports as no recording.
    std::ifstream file(recordingPath());
    std::string line;
    // Lines before the first header have no case to join and are dropped, because current is still
    // null.
    Lines* current = nullptr;
    while (std::getline(file, line)) {
        // rfind from position 0 tests for the prefix only. Outcome lines begin with linhas, erro,
        // parametro_log, log_auditoria or depois, so none of them can be taken for a header.
        if (line.rfind("caso\t", 0) == 0)
            current = &cases[line];
        else if (current)
            current->push_back(line);
    }
    return cases;
}

// Google Test builds a new fixture for each test, and so a new db member.
class QuotaWriteRecording : public ::testing::Test {
protected:
    void SetUp() override {
        // kWorld runs after this because its values refer to rows made here, such as company 902,
        // sector 9001, product 90001 and region 90004.
        sqltest::buildQuotaWorld(admin);
        // Runs after the base world and before the rows of kWorld are added.
        testsupport::allowPlainQuotaWrites(admin);
        for (const char* statement : kWorld)
            admin.exec(statement);
    }

    // Runs a write as a login, as the library does (SET ROLE vorta_user), in a transaction
    // rolled back afterwards, and returns what it left.
    Lines outcome(const Write& write, const std::string& login) const {
        // Everything from here on, including the write, the log rows its triggers add and any
        // check, is undone by the rollback at the end, so no case sees another's effects.
        admin.exec("begin");
        // The log may be empty, so coalesce gives 0. These values become $1 and $2 and are
        // compared as numeric, so if the largest id is 41, only rows with id 42 or higher are
        // listed.
        const std::string lastParameter =
            admin.scalar("select coalesce(max(id_parametro_log), 0) from vorta.parametro_log");
        const std::string lastAudit =
            admin.scalar("select coalesce(max(id_log_auditoria), 0) from quorvel$aud.log_auditoria");
        // clock_timestamp moves during a transaction, unlike now(), which stays at the
        // transaction's start. This reading and the one after the write therefore bracket the
        // write, and stamps inside the bracket are shown as agora.
        const std::string before = admin.scalar("select vorta.data_servidor(clock_timestamp())");
        // Same identity as librarySession, but on the admin connection so the superuser can read
        // the logs afterwards. The savepoint is taken after the switch, so rolling back to it
        // keeps the login's identity in place. login is always one of kLogins.
        admin.exec("set session authorization " + login + "; set role vorta_user; savepoint escrita");

        Lines lines;
        const PgResult result(PQexec(admin.handle(), write.statements));
        // PGRES_COMMAND_OK covers insert, update and delete. PQcmdTuples gives the affected row
        // count as text, so an update that reaches both product rows of day 99001 (99101 and
        // 99104) gives "linhas\t2".
        if (PQresultStatus(result.raw()) == PGRES_COMMAND_OK) {
            lines.push_back(std::string("linhas\t") + PQcmdTuples(result.raw()));
        } else {
            // Only the SQLSTATE and the primary message are kept, so a change of detail or hint
            // text does not change the recording.
            lines.push_back(std::string("erro\t") + PQresultErrorField(result.raw(), PG_DIAG_SQLSTATE) +
                            '\t' + PQresultErrorField(result.raw(), PG_DIAG_MESSAGE_PRIMARY));
            // After an error the transaction is aborted and would refuse the log query. Rolling
            // back to the savepoint makes it usable again and also drops anything the failed
            // statement wrote, so a refusal records no log rows.
            admin.exec("rollback to savepoint escrita");
        }
        // Dropped before reading, so the log query and check run as the superuser, as Write::check
        // promises.
        admin.exec("reset role; reset session authorization");
        const std::string after = admin.scalar("select vorta.data_servidor(clock_timestamp())");
        // $1–$4 are bound to the two last ids and the two times. Within each log, rows come in id
        // order, with every null shown as "-" because concat_ws would otherwise skip it and shift
        // the columns.
        for (const std::string& row :
             admin.exec(kNewLogRows, {lastParameter, lastAudit, before, after}).column0())
            lines.push_back(row);
        // Adds one "depois" line per row of the check; for example, the count of rows 99150 and
        // 99151 after a two-company insert.
        if (write.check) {
            for (const std::string& row : admin.exec(write.check).column0())
                lines.push_back("depois\t" + row);
        }
        // Undoes the write, its log rows and anything the check saw, leaving SetUp's world for the
        // next case.
        admin.exec("rollback");
        return lines;
    }

    TestDatabase db;
    // Declared after db, so db is constructed first and can hand out this connection; the reverse
    // declaration order would call connect on an unbuilt database.
    PgConnection admin = db.connect();
};

TEST_F(QuotaWriteRecording, EveryWriteLeavesTheRecordedHistoryAndRefusals) {
    // A vector rather than a map keeps the order of writes and logins, which is the order the
    // recording file is written in.
    std::vector<std::pair<std::string, Lines>> cases;
    for (const Write& write : kWrites) {
        for (const char* login : kLogins)
            cases.emplace_back(std::string("caso\t") + login + '\t' + write.what + '\t' + write.statements,
                               outcome(write, login));
    }

    // Only presence is tested, so any value, even COTA_RECORD_WRITES=0, rewrites the recording.
    if (std::getenv("COTA_RECORD_WRITES")) {
        // Truncates the existing file; cases no longer written disappear from it.
        std::ofstream file(recordingPath());
        for (const auto& [header, lines] : cases) {
            file << header << '\n';
            for (const std::string& line : lines)
                file << line << '\n';
        }
        // A recording run ends here, so it neither passes nor fails on the comparison.
        GTEST_SKIP() << "recorded " << recordingPath();
    }

    const std::map<std::string, Lines> recorded = readRecording();
    // Stops before comparing when the file is absent or holds no header, since every case would
    // otherwise fail one by one.
    ASSERT_FALSE(recorded.empty()) << "no recording at " << recordingPath();
    for (const auto& [header, lines] : cases) {
        const auto found = recorded.find(header);
        if (found == recorded.end()) {
            // A new or renamed case fails on its own but does not stop the rest from being
            // compared.
            ADD_FAILURE() << "not in the recording: " << header;
            continue;
        }
        // Compared line by line, in order, so a log row that moves, appears or vanishes fails the
        // case.
        EXPECT_EQ(lines, found->second) << header;
    }
    // Together with every case being found, equal sizes mean the recording holds exactly these
    // headers and no stale ones.
    EXPECT_EQ(recorded.size(), cases.size()) << "the recording holds cases no longer written";
}

} // namespace
