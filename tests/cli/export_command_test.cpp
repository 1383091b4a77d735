// cota-quota exportar: the written workbooks read back by an independent reader.
#include "cota_quota_run.h"
#include "read_back.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace testsupport;

// One layout under test: the name used in test names, the company whose day is exported, the file
// name, and the reader used to check the file.
struct ExportCase {
    const char* name;
    int company;
    const char* file;
    IndependentReader reader;
    // The second sheet, of the region or sector rows; none for the product layout.
    const char* breakdownSheet;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const ExportCase& tested, std::ostream* out) {
    *out << tested.name;
}

std::string caseName(const testing::TestParamInfo<ExportCase>& tested) {
    // Used as the suffix of each instantiated test's name.
    return tested.param.name;
}

class Export : public testing::TestWithParam<ExportCase> {
protected:
    TestDatabase database;
    PgConnection admin = database.connect();
    QTemporaryDir folder;
};

// The numbers of one column from the third row on (below the bands and the captions).
std::multiset<std::string> columnFrom3(const std::map<std::string, std::string>& cells, char column) {
    // Cutting the cell at its second tab keeps "number\t40.0" and drops the format. The row number
    // is parsed after the first character, so only single-letter columns are read. A multiset
    // keeps repeated values.
    std::multiset<std::string> values;
    for (const auto& [address, cell] : cells)
        if (address[0] == column && std::stoi(address.substr(1)) >= 3)
            values.insert(cell.substr(0, cell.find('\t', cell.find('\t') + 1)));
    return values;
}

std::multiset<std::string> numbers(const std::vector<std::string>& values) {
    std::multiset<std::string> cells;
    // Turns "12" into "number\t12.0", the form columnFrom3 yields for a whole number.
    for (const std::string& value : values)
        cells.insert("number\t" + value + ".0");
    return cells;
}

TEST_P(Export, WritesEveryProductOfTheDayAsTheScreenShowsIt) {
    const ExportCase& tested = GetParam();
    const QString file = folder.filePath(QString::fromLatin1(tested.file));
    const QuotaRun run =
        runCotaQuota(QStringList{QStringLiteral("exportar")} + connectionOf(database, "demo_gerente") +
                     QStringList{QStringLiteral("--empresa"), QString::number(tested.company),
                                 QStringLiteral("--data"), QDate::currentDate().toString(Qt::ISODate), file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");

    // One file, whose first sheet is the one it opens on.
    const std::string sheets =
        "Produtos\tselected\n" + (tested.breakdownSheet ? std::string(tested.breakdownSheet) + "\n" : "");
    // The reader lists one sheet per line, and the first sheet is marked as selected.
    EXPECT_EQ(sheetNames(tested.reader, file.toStdString()), sheets);
    // The folder holds only the exported file: no temporary or extra file is left beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(tested.file)});

    const auto cells = cellsOf(readBack(tested.reader, file.toStdString()));
    EXPECT_EQ(cells.at("A2"), "text\tProduto");
    EXPECT_EQ(cells.at("B2"), "text\tDescrição");
    EXPECT_EQ(cells.at("C1"), "text\tCota Estoque");
    EXPECT_EQ(cells.at("E1"), "text\tCampanha");
    EXPECT_EQ(cells.at("G1"), "text\tVendido");
    // The grid lists every active finished product, with a quota row on the day or not.
    const std::string day = todayOf(admin, tested.company);
    // The codes are compared as multisets, so the grid's row order does not matter. situacao 'D'
    // with tipo_material 'P' selects the products the grid lists.
    EXPECT_EQ(columnFrom3(cells, 'A'),
              numbers(admin
                          .exec("select p.codigo_produto from vorta_ven.produto p join vorta_mat.material m"
                                " using (codigo_material) where m.situacao = 'D' and m.tipo_material = 'P'")
                          .column0()));
    // Quantities under "Cota Estoque", as stored (regions and sectors summed up).
    const std::string quotas =
        tested.company == 1
            ? "select coalesce(dp.quantidade, 0) from vorta_ven.produto p join vorta_mat.material m"
              " using (codigo_material) left join vorta_ven.disponibilidade_produto dp"
              " on dp.sequencial_produto = p.sequencial_produto and dp.id_disponibilidade_venda = $1"
              " where m.situacao = 'D' and m.tipo_material = 'P'"
            : "select coalesce(sum(b.quantidade_inicial), 0) from vorta_ven.produto p join "
              "vorta_mat.material m"
              " using (codigo_material) left join vorta_ven.disponibilidade_produto dp"
              " on dp.sequencial_produto = p.sequencial_produto and dp.id_disponibilidade_venda = $1"
              " left join vorta_ven." +
                  std::string(tested.company == 2 ? "disponibilidade_regiao" : "disponibilidade_setor") +
                  " b using (id_disponibilidade_produto)"
                  " where m.situacao = 'D' and m.tipo_material = 'P' group by p.sequencial_produto";
    // Company 1 keeps its quantity on the product row. Companies 2 and 3 sum the initial
    // quantities of regions or of sectors per product. The left joins with coalesce count a
    // product without a quota row as 0.
    std::multiset<std::string> quantities;
    for (const std::string& cell : columnFrom3(cells, 'C'))
        quantities.insert(cell);
    // trim_scale turns, say, 40.000 into "40", which numbers maps to "number\t40.0", as the reader
    // reports a whole number.
    EXPECT_EQ(quantities,
              numbers(admin.exec("select trim_scale(q)::text from (" + quotas + ") t(q)", {day}).column0()));
    // The "Disponível" band shows in the product layout only.
    EXPECT_EQ(cells.count("I1"), tested.company == 1 ? 1u : 0u);

    // The product layout has no second sheet, so its checks end here.
    if (!tested.breakdownSheet)
        return;
    const bool regions = tested.company == 2;
    // Index 1 is the second sheet, the region or sector rows.
    const auto breakdown = cellsOf(readBackSheet(tested.reader, file.toStdString(), 1));
    EXPECT_EQ(breakdown.at("C2"), regions ? "text\tRegião" : "text\tSetor");
    EXPECT_EQ(breakdown.at("E1"), "text\tCota Estoque");
    // Every region or sector row of the day, each under its product.
    const std::string rows = "select format('%s/%s/%s', p.codigo_produto, b." +
                             std::string(regions ? "sequencial_regiao_venda" : "sequencial_setor_venda") +
                             ", trim_scale(b.quantidade_inicial)) from vorta_ven.disponibilidade_produto dp"
                             " join vorta_ven.produto p using (sequencial_produto) join vorta_ven." +
                             std::string(regions ? "disponibilidade_regiao" : "disponibilidade_setor") +
                             " b using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = $1";
    std::multiset<std::string> expected, written;
    for (const std::string& row : admin.exec(rows, {day}).column0())
        expected.insert(row);
    // Rows are read from the third row until column A is empty. Product code, region or sector,
    // and quota (columns A, C and E) are joined like the query's format('%s/%s/%s'), so each
    // written row matches one stored row.
    for (int row = 3; breakdown.count("A" + std::to_string(row)); ++row) {
        const auto whole = [&](char column) {
            // "number\t12.0\t#,##0" -> "12"
            const std::string cell = breakdown.at(column + std::to_string(row));
            const std::size_t start = cell.find('\t') + 1;
            const std::string value = cell.substr(start, cell.find('\t', start) - start);
            return value.ends_with(".0") ? value.substr(0, value.size() - 2) : value;
        };
        written.insert(whole('A') + "/" + whole('C') + "/" + whole('E'));
    }
    EXPECT_EQ(written, expected);
}

// Both file formats are tested for the product layout, regions as .xlsx and sectors as .xls.
// "Cota.XLS" must still be written as .xls, so the extension is accepted in upper case.
INSTANTIATE_TEST_SUITE_P(
    EveryLayout, Export,
    testing::Values(ExportCase{"ProductsXlsx", 1, "cota.xlsx", IndependentReader::Openpyxl, nullptr},
                    ExportCase{"ProductsXls", 1, "cota.xls", IndependentReader::Xlrd, nullptr},
                    ExportCase{"RegionsXlsx", 2, "cota.xlsx", IndependentReader::Openpyxl, "Regiões"},
                    ExportCase{"SectorsXls", 3, "Cota.XLS", IndependentReader::Xlrd, "Setores"}),
    caseName);

TEST(ExportHelp, TellsOfTheSecondSheet) {
    const QuotaRun run = runCotaQuota(QStringList{QStringLiteral("--help")});
    EXPECT_EQ(run.status, 0);
    for (const char* part :
         {"\"Produtos\"", "segunda planilha do mesmo arquivo", "\"Regiões\" ou \"Setores\""})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    // The text "-regioes" must not appear anywhere in the help.
    EXPECT_EQ(run.out.find("-regioes"), std::string::npos);
}

// A file that cannot be written: status 2 with the file named on standard error, and no file.
TEST(ExportFailure, AFileItCannotWriteExitsWithTwo) {
    TestDatabase database;
    QTemporaryDir folder;
    // The folder "sem-pasta" does not exist inside the temporary directory, so the file cannot be
    // created.
    const QString file = folder.filePath(QStringLiteral("sem-pasta/cota.xlsx"));
    const QuotaRun run =
        runCotaQuota(QStringList{QStringLiteral("exportar")} + connectionOf(database, "demo_gerente") +
                     QStringList{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--data"),
                                 QDate::currentDate().toString(Qt::ISODate), file});
    EXPECT_EQ(run.status, 2);
    // One line of the program's own, naming the file once: libxlsxwriter's own lines are kept off.
    EXPECT_TRUE(run.err.starts_with("cota-quota: " + file.toStdString() + ": ")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // A second search, starting one character past the first match, must find nothing, so the file
    // is named only once.
    EXPECT_EQ(run.err.find(file.toStdString(), run.err.find(file.toStdString()) + 1), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    // A failed export leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists(file.toStdString()));
}

// Another session holding the quota tables does not make an export wait without end: the
// wait is bounded, and what the user reads is the plain message, with nothing written.
TEST(ExportFailure, ALockHeldByAnotherSessionEndsTheWaitWithAPlainMessage) {
    TestDatabase database;
    PgConnection admin = database.connect();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cota.xlsx"));
    // The open transaction keeps the access exclusive lock until rollback, which blocks even reads
    // of the table from the program's session.
    admin.exec("begin");
    admin.exec("lock table vorta_ven.disponibilidade_produto in access exclusive mode");
    const auto started = std::chrono::steady_clock::now();
    const QuotaRun run =
        runCotaQuota(QStringList{QStringLiteral("exportar")} + connectionOf(database, "demo_gerente") +
                     QStringList{QStringLiteral("--empresa"), QStringLiteral("1"), QStringLiteral("--data"),
                                 QDate::currentDate().toString(Qt::ISODate), file});
    const auto waited = std::chrono::steady_clock::now() - started;
    // The rollback comes only after the run, so the lock was held throughout. Status 4 and a wait
    // under 60 seconds show that the program gave up on its own.
    admin.exec("rollback");
    EXPECT_EQ(run.status, 4) << run.err;
    EXPECT_NE(run.err.find("Outro usuário está gravando estes dados"), std::string::npos) << run.err;
    EXPECT_LT(waited, std::chrono::seconds(60));
    EXPECT_FALSE(std::filesystem::exists(file.toStdString()));
}

} // namespace
