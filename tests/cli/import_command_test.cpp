// cota-quota importar against the test run's server: what a workbook leaves in the database,
// and that every refusal leaves the day exactly as it was.
#include "cota_quota_run.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <tuple>
#include <vector>

namespace {

using namespace testsupport;

// A quota a workbook leaves: product key, region or sector key (0 for the product layout),
// quantity, and for the product layout the weight (-1 for none to check).
struct Quota {
    int product;
    int part;
    double quantity;
    double weight = -1;
};

// One layout of the import, on the demo company that uses it: a workbook with three or four
// good quantities and, when asked, one bad one with the report line it gives.
struct Layout {
    const char* name;
    int company;
    QJsonArray (*rows)(bool withFault);
    std::vector<Quota> quotas;
    const char* faultLine;
};

QJsonArray productRows(bool withFault) {
    QJsonArray rows = {QJsonArray{"Código", "Descrição", "Quantidade", "Peso"},
                       QJsonArray{1001, "Queijo Minas 200 g", 5001, 7},
                       QJsonArray{1002, "Queijo Minas 500 g", 5002, 0},
                       QJsonArray{1010, "Queijo Prato fardo", 5003, QJsonValue()}};
    if (withFault)
        rows.append(QJsonArray{9999, "desconhecido", 5, 0});
    return rows;
}

QJsonArray regionRows(bool withFault) {
    // Region keys over the region columns (7, 8, 9 are company 2's); the last column and the
    // last row are totals.
    QJsonArray rows = {QJsonArray{"Região", QJsonValue(), QJsonValue(), 7, 8, 9, "Total"},
                       QJsonArray{"Cota por região"}, QJsonArray{"Código", "Descrição", "Peso"},
                       QJsonArray{1003, "Produto 3", 0, 5001, 0, 5002, 10003},
                       QJsonArray{1006, "Produto 6", 0, 5003, 5004, QJsonValue(), 10007}};
    if (withFault)
        rows.append(QJsonArray{1009, "Produto 9", 0, "abc", QJsonValue(), QJsonValue(), 0});
    rows.append(QJsonArray{"Total", QJsonValue(), QJsonValue(), 10004, 5004, 5002, 20010});
    return rows;
}

QJsonArray sectorRows(bool withFault) {
    QJsonArray rows = {QJsonArray{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome Setor",
                                  "Região", "Nome Região"},
                       QJsonArray{1001, "Produto 1", 5001, 0, 3, "Setor Nordeste", 12, "Recife"},
                       QJsonArray{1005, "Produto 5", 5002, 0, 4, "Setor Centro-Oeste", 16, "Brasília"},
                       QJsonArray{1006, "Produto 6", 5003, 0, 2, "Setor Sudeste", 17, "Vitória"}};
    if (withFault)
        rows.append(QJsonArray{1007, "Produto 7", 5004, 0, 1, "Setor Sul", 1, "Porto Alegre"});
    return rows;
}

const Layout kLayouts[] = {
    // Weights: given (7), or the quantity times the net weight (0.5 and 6 kg).
    {"Products",
     1,
     productRows,
     {{1, 0, 5001, 7}, {2, 0, 5002, 2501}, {10, 0, 5003, 30018}},
     "5\tC5\trecusada: código de produto desconhecido\n"},
    {"Regions",
     2,
     regionRows,
     {{3, 7, 5001}, {3, 9, 5002}, {6, 7, 5003}, {6, 8, 5004}},
     "6\tD6\trecusada: não é um número\n"},
    {"Sectors",
     3,
     sectorRows,
     {{1, 3, 5001}, {5, 4, 5002}, {6, 2, 5003}},
     "5\tC5\trecusada: setor não visível para o usuário ou de outra empresa\n"},
};

void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

std::string layoutName(const testing::TestParamInfo<Layout>& tested) {
    return tested.param.name;
}

std::string today() {
    return QDate::currentDate().toString(Qt::ISODate).toStdString();
}

class Import : public testing::Test {
protected:
    QStringList importArguments(const std::string& login, int company, const QString& file,
                                const std::string& date = today()) {
        return QStringList{QStringLiteral("importar")} + connectionOf(database, login) +
               QStringList{QStringLiteral("--empresa"), QString::number(company), QStringLiteral("--data"),
                           QString::fromStdString(date), file};
    }

    QString workbook(const QJsonArray& rows, const QString& name = QStringLiteral("cotas.xlsx")) {
        const QString file = folder.filePath(name);
        writeWorkbook(file, rows);
        return file;
    }

    // The stored quota of a product (part 0) or of its region or sector; "none" without a row.
    std::string stored(const std::string& day, int company, const Quota& quota,
                       const char* column = "quantidade") {
        const std::string product = std::to_string(quota.product);
        if (quota.part == 0)
            return admin.scalar("select coalesce(max(" + std::string(column) +
                                    ")::text, 'none') from vorta_ven.disponibilidade_produto"
                                    " where id_disponibilidade_venda = $1 and sequencial_produto = $2",
                                {day, product});
        const std::string table = company == 2 ? "disponibilidade_regiao" : "disponibilidade_setor";
        const std::string key = company == 2 ? "sequencial_regiao_venda" : "sequencial_setor_venda";
        return admin.scalar(
            "select coalesce(max(b.quantidade_inicial)::text, 'none') from vorta_ven." + table +
                " b join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                " where dp.id_disponibilidade_venda = $1 and dp.sequencial_produto = $2"
                "   and b." +
                key + " = $3",
            {day, product, std::to_string(quota.part)});
    }

    TestDatabase database;
    PgConnection admin = database.connect();
    QTemporaryDir folder;
};

class ImportLayouts : public Import, public testing::WithParamInterface<Layout> {
protected:
    // The report without its line on the stored quotas the import clears, which the region and
    // sector layouts print (they rebuild the day around the workbook) and the product one does not.
    std::string withoutClearedLine(const std::string& out) {
        const std::string::size_type found = out.find("A importação apaga ");
        EXPECT_EQ(found != std::string::npos, GetParam().company != 1) << out;
        if (found == std::string::npos)
            return out;
        return out.substr(0, found) + out.substr(out.find('\n', found) + 1);
    }
};

TEST_P(ImportLayouts, AGoodWorkbookLeavesItsQuotas) {
    const Layout& layout = GetParam();
    const std::string day = todayOf(admin, layout.company);
    // What the product import does not touch: the products the workbook leaves out.
    const std::string untouched =
        "select string_agg(format('%s %s %s', sequencial_produto, quantidade, peso), ';' order by "
        "sequencial_produto) from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = $1"
        " and sequencial_produto not in (1, 2, 10)";
    const std::string othersBefore = admin.scalar(untouched, {day});

    const QuotaRun run =
        runCotaQuota(importArguments("demo_gerente", layout.company, workbook(layout.rows(false))));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(withoutClearedLine(run.out),
              "Importação gravada; aceitas: " + std::to_string(layout.quotas.size()) +
                  ", com aviso: 0, recusadas: 0.\n");
    EXPECT_EQ(run.err, "");
    for (const Quota& quota : layout.quotas) {
        EXPECT_EQ(std::stod(stored(day, layout.company, quota)), quota.quantity)
            << quota.product << "/" << quota.part;
        if (quota.weight >= 0) {
            EXPECT_EQ(std::stod(stored(day, layout.company, quota, "peso")), quota.weight) << quota.product;
        }
    }
    if (layout.company == 1) {
        EXPECT_EQ(admin.scalar(untouched, {day}), othersBefore);
    }
}

TEST_P(ImportLayouts, OneBadRowIsReportedAndNothingIsWritten) {
    const Layout& layout = GetParam();
    const std::string day = todayOf(admin, layout.company);
    const std::string before = rowsOf(admin, day);

    const QuotaRun run =
        runCotaQuota(importArguments("demo_gerente", layout.company, workbook(layout.rows(true))));
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(withoutClearedLine(run.out), std::string(layout.faultLine) + "Nada foi gravado; aceitas: " +
                                               std::to_string(layout.quotas.size()) +
                                               ", com aviso: 0, recusadas: 1.\n");
    EXPECT_EQ(rowsOf(admin, day), before);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, ImportLayouts, testing::ValuesIn(kLayouts), layoutName);

// --validar checks and reports as the import does, with the connection from the PG* variables
// (the standard libpq sources), and writes nothing whatever it finds.
TEST_F(Import, ValidationReportsAndWritesNothing) {
    const std::string day = todayOf(admin, 1);
    // Product 7 has sold 5: a quota of 3 is written with a warning.
    admin.exec("update vorta_ven.disponibilidade_produto set quantidade_venda = 5, peso_venda = 1"
               " where sequencial_produto = 7 and id_disponibilidade_venda = " +
               day);
    const std::string before = rowsOf(admin, day);
    const QStringList environment = {QString::fromStdString("PGHOST=" + clusterSetting("PGHOST")),
                                     QString::fromStdString("PGPORT=" + clusterSetting("PGPORT")),
                                     QString::fromStdString("PGDATABASE=" + database.name()),
                                     QStringLiteral("PGUSER=demo_gerente")};
    const std::tuple<bool, int, std::string> cases[] = {
        {false, 0,
         "5\tC5\taviso: quantidade menor que a vendida (5)\n"
         "Validação, nada foi gravado; aceitas: 4, com aviso: 1, recusadas: 0.\n"},
        {true, 3,
         "5\tC5\taviso: quantidade menor que a vendida (5)\n"
         "6\tC6\trecusada: quantidade negativa\n"
         "Validação, nada foi gravado; aceitas: 4, com aviso: 1, recusadas: 1.\n"},
    };
    for (const auto& [withFault, status, out] : cases) {
        QJsonArray rows = productRows(false);
        rows.append(QJsonArray{1007, "abaixo do vendido", 3, 0});
        if (withFault)
            rows.append(QJsonArray{1008, "negativa", -4, 0});
        const QuotaRun run = runCotaQuota(
            {QStringLiteral("importar"), QStringLiteral("--validar"), QStringLiteral("--empresa"),
             QStringLiteral("1"), QStringLiteral("--data"), QString::fromStdString(today()), workbook(rows)},
            environment);
        EXPECT_EQ(run.status, status) << run.err;
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(rowsOf(admin, day), before);
    }
}

// The screen's rules: no import without the update right, on a locked day, on a day that
// does not exist, or for a company the login may not work with.
TEST_F(Import, RefusalsOfRightsAndDayStateWriteNothing) {
    const std::string day = todayOf(admin, 1);
    const std::string yesterdayDay =
        admin.scalar("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                     " where codigo_empresa = 1 and data = current_date - 1 and id_campanha_fifo is null");
    const std::string before = rowsOf(admin, day) + "|" + rowsOf(admin, yesterdayDay);
    const QString file = workbook(productRows(false));
    const QDate now = QDate::currentDate();
    const std::tuple<std::string, QDate, std::string> cases[] = {
        {"demo_visitante", now, "o usuário demo_visitante não tem direito de alteração"},
        {"demo_gerente", now.addDays(-1), "está bloqueado"},
        {"demo_gerente", now.addDays(40),
         "não há dia de cota " + now.addDays(40).toString(Qt::ISODate).toStdString() + " da empresa 1"},
        {"demo_vendedor", now, "o usuário demo_vendedor não tem acesso à empresa 1"},
    };
    for (const auto& [login, date, message] : cases) {
        const QuotaRun run =
            runCotaQuota(importArguments(login, 1, file, date.toString(Qt::ISODate).toStdString()));
        EXPECT_EQ(run.status, 4) << login << " " << run.err;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(rowsOf(admin, day) + "|" + rowsOf(admin, yesterdayDay), before);
}

// A company without a parameters row has no segmentation mode: no layout is read as if it
// were the product one.
TEST_F(Import, ACompanyWithoutAKnownModeExitsWithFourAndWritesNothing) {
    const std::string day = todayOf(admin, 1);
    admin.exec("delete from vorta_ven.parametros where codigo_empresa = 1");
    const std::string before = rowsOf(admin, day);
    const QuotaRun run = runCotaQuota(importArguments("demo_gerente", 1, workbook(productRows(false))));
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("modo de segmentação"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(rowsOf(admin, day), before);
}

// The server's refusals are one line on standard error: a lock held by another session (its
// CONTEXT lines left out) and a server that is not there (libpq's second line left out).
TEST_F(Import, TheServersRefusalsAreOneLine) {
    const std::string day = todayOf(admin, 1);
    admin.exec("alter database " + database.name() + " set vorta.espera_gravacao = '200ms'");
    PgConnection holder = database.connect();
    holder.exec("begin");
    holder.exec("select 1 from vorta_ven.disponibilidade_venda where id_disponibilidade_venda = " + day +
                " for update");
    const QString file = workbook(productRows(false));
    const QuotaRun locked = runCotaQuota(importArguments("demo_gerente", 1, file));
    holder.exec("rollback");
    const QuotaRun noServer = runCotaQuota(
        {QStringLiteral("importar"), QStringLiteral("--conninfo"),
         QStringLiteral("host=") + folder.path() + QStringLiteral(" port=1"), QStringLiteral("--empresa"),
         QStringLiteral("1"), QStringLiteral("--data"), QString::fromStdString(today()), file});
    for (const QuotaRun& run : {locked, noServer}) {
        EXPECT_EQ(run.status, 4) << run.err;
        EXPECT_TRUE(run.err.starts_with("cota-quota: ")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_NE(locked.err.find("Outro usuário está gravando"), std::string::npos) << locked.err;
    EXPECT_NE(noServer.err.find("sem conexão com o banco de dados"), std::string::npos) << noServer.err;
}

TEST_F(Import, AServerErrorOnOneRowLeavesTheDayAsItWas) {
    const std::string day = todayOf(admin, 1);
    // The write of product 2 (the workbook's second row) is refused by the server.
    admin.exec("create function public.recusa_produto() returns trigger language plpgsql as $$"
               " begin raise exception 'Produto % recusado.', new.sequencial_produto; end $$;"
               "create trigger recusa_produto before insert or update on vorta_ven.disponibilidade_produto"
               " for each row when (new.sequencial_produto = 2) execute function public.recusa_produto()");
    const std::string before = rowsOf(admin, day);
    const QuotaRun run = runCotaQuota(importArguments("demo_gerente", 1, workbook(productRows(false))));
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("Produto 2 recusado."), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "Nada foi gravado, o banco de dados recusou a gravação; aceitas: 3, com aviso: 0, "
                       "recusadas: 0.\n");
    EXPECT_EQ(rowsOf(admin, day), before);
}

// Figures no quota holds are refused on their rows: beyond the quantity column's nine digits
// (a text "1e308" too), fractions (the product table keeps no unit that allows them), a
// weight beyond its column; and a product on 20,000 rows is told once, counted.
TEST_F(Import, FiguresNoQuotaHoldsAndRepeatedProductsAreRefusedOnTheirRows) {
    const std::string day = todayOf(admin, 1);
    const std::string before = rowsOf(admin, day);
    QJsonArray rows = {QJsonArray{"Código", "Descrição", "Quantidade", "Peso"},
                       QJsonArray{1001, "texto enorme", "1e308", 0},
                       QJsonArray{1002, "fração", 12.5, 0},
                       QJsonArray{1003, "fração pequena", 0.0001, 0},
                       QJsonArray{1004, "dez dígitos", 1000000000, 0},
                       QJsonArray{1005, "peso enorme", 10, 1e308},
                       QJsonArray{1006, "a maior cota", 999999999, 0}};
    constexpr int kRepeats = 20000;
    for (int repeat = 0; repeat < kRepeats; ++repeat)
        rows.append(QJsonArray{1007, "repetido", 1, 0});
    const QuotaRun run = runCotaQuota(importArguments("demo_gerente", 1, workbook(rows)));
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out, "2\tC2\trecusada: quantidade acima de 999.999.999, a maior cota\n"
                       "3\tC3\trecusada: quantidade fracionada: as cotas são em unidades inteiras\n"
                       "4\tC4\trecusada: quantidade fracionada: as cotas são em unidades inteiras\n"
                       "5\tC5\trecusada: quantidade acima de 999.999.999, a maior cota\n"
                       "6\tC6\trecusada: peso acima de 999.999.999,999, o maior peso de uma cota\n"
                       "8\tC8\trecusada: repetido na planilha (" +
                           std::to_string(kRepeats) +
                           " linhas: 8, 9, 10, ...)\n"
                           "Nada foi gravado; aceitas: 1, com aviso: 0, recusadas: " +
                           std::to_string(kRepeats + 5) + ".\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(rowsOf(admin, day), before);
}

// Running out of memory is the program's own failure, never told as the database's refusal.
TEST_F(Import, RunningOutOfMemoryIsNotADatabaseRefusal) {
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's allocator reserves its shadow memory up front and aborts when an
    // allocation fails instead of throwing: the plain build checks this.
    GTEST_SKIP() << "not under the address sanitizer";
#endif
    const std::string day = todayOf(admin, 1);
    const std::string before = rowsOf(admin, day);
    // Rows without a product code: all the memory goes to reading their long descriptions.
    QJsonArray rows = {QJsonArray{"Código", "Descrição", "Quantidade", "Peso"}};
    for (int row = 0; row < 100000; ++row)
        rows.append(QJsonArray{"x", QStringLiteral("%1 ").arg(row).repeated(40), 1, 0});
    const QuotaRun run =
        runCotaQuota(importArguments("demo_gerente", 1, workbook(rows)), {}, std::size_t{48} << 20);
    EXPECT_EQ(run.status, 5) << run.err;
    EXPECT_EQ(run.err, "cota-quota: sem memória para concluir o trabalho; nada foi gravado\n");
    EXPECT_EQ(rowsOf(admin, day), before);
}

TEST_F(Import, AWorkbookItCannotReadExitsWithTwo) {
    const std::string day = todayOf(admin, 1);
    const std::string before = rowsOf(admin, day);
    const QString text = folder.filePath(QStringLiteral("texto.xlsx"));
    {
        QFile out(text);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("Código;Quantidade\n1001;15\n");
    }
    const QString files[] = {text, folder.filePath(QStringLiteral("faltando.xls")),
                             // A workbook without a single quantity would only clear the day.
                             workbook(QJsonArray{QJsonArray{"Código", "Descrição", "Quantidade", "Peso"}},
                                      QStringLiteral("vazia.xls"))};
    for (const QString& file : files) {
        const QuotaRun run = runCotaQuota(importArguments("demo_gerente", 1, file));
        EXPECT_EQ(run.status, 2) << file.toStdString() << " " << run.err;
        // One line, naming the file once.
        EXPECT_TRUE(run.err.starts_with("cota-quota: ")) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        const std::string::size_type named = run.err.find(file.toStdString());
        EXPECT_NE(named, std::string::npos) << run.err;
        EXPECT_EQ(run.err.find(file.toStdString(), named + 1), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(rowsOf(admin, day), before);
}

} // namespace
