// The detail screen's export of its product grid.
#include "quota_day_session.h"
#include "read_back.h"

#include <QTemporaryDir>
#include <map>
#include <sstream>

namespace {

using Detail = TF_CotaEstoqueComercialDetalhe;

class DetailExport : public testsupport::QuotaDaySession {};

const std::string kOpenDay = "data = current_date and id_campanha_fifo is null";

TEST_F(DetailExport, NoProductRowsAsksForNoFile) {
    {
        TF_CotaEstoqueComercial calendar(connection);
        Detail detail(calendar);
        detail.btnExportar->click(); // the product rows are not open yet
    }
    database.connect().exec("update vorta_mat.material set situacao = 'I'");
    inspect(1, kOpenDay, [&](Detail& detail) {
        ASSERT_TRUE(detail.day().Q_Produto.isActive());
        detail.btnExportar->click();
    });
    EXPECT_TRUE(prompts.fileRequests.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Cells as the independent reader lists them: "C3" -> "number\t40.0\t#,##0".
std::map<std::string, std::string> cellsOf(const std::string& readBack) {
    std::map<std::string, std::string> cells;
    std::istringstream lines(readBack);
    for (std::string line; std::getline(lines, line);)
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            cells[line.substr(0, tab)] = line.substr(tab + 1);
    return cells;
}

TEST_F(DetailExport, TheProductGridGoesToAWorkbookAsShown) {
    const QTemporaryDir folder;
    const QString file = folder.filePath("cota.xlsx");
    std::string code, description, quantity;
    inspect(1, kOpenDay, [&](Detail& detail) {
        db::Query& products = detail.day().Q_Produto;
        ASSERT_TRUE(products.locate("SEQUENCIAL_PRODUTO", {1.0}));
        code = std::to_string(products.fieldByName("CODIGO_PRODUTO").asInteger());
        description = products.fieldByName("DESCRICAO").asString().toStdString();
        quantity = std::to_string(products.fieldByName("QUANTIDADE").asInteger());
        prompts.files = {file};
        detail.btnExportar->click();
    });
    EXPECT_EQ(prompts.messages, QStringList{"Exportação do grid concluída."});
    const auto cells =
        cellsOf(testsupport::readBack(testsupport::IndependentReader::Openpyxl, file.toStdString()));
    // The bands above the captions, then the rows.
    EXPECT_EQ(cells.at("C1"), "text\tCota Estoque");
    EXPECT_EQ(cells.at("G1"), "text\tVendido");
    EXPECT_EQ(cells.at("A2"), "text\tProduto");
    EXPECT_EQ(cells.at("C2"), "text\tQuantidade");
    const auto row = std::ranges::find_if(cells, [&](const auto& entry) {
        return entry.first.starts_with('B') && entry.second == "text\t" + description;
    });
    ASSERT_NE(row, cells.end()) << description;
    const std::string number = row->first.substr(1);
    EXPECT_EQ(cells.at("A" + number), "number\t" + code + ".0\tGeneral");
    EXPECT_EQ(cells.at("C" + number), "number\t" + quantity + ".0\t#,##0");
    EXPECT_TRUE(cells.at("D" + number).ends_with("\t#,##0.000"));
}

} // namespace
