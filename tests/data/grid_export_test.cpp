/*
 * Tests the export of a ui::DataGrid to .xlsx and .xls files, reading each result back with an
 * independent reader into one line per cell (address, type, value, format). The fixture fills a
 * db::Dataset through add(), binds the grid with bind(), and scripts the save dialog,
 * confirmations and messages through prompts. The expected text shows that only visible columns
 * are written, in display order, under a band row and a caption row, and that empty values leave
 * no cell at all. The tests also cover extension handling, replacing an existing file, cancelling,
 * and the row limit of the binary format.
 */
#include "data/grid_export.h"
#include "gui_support.h"
#include "read_back.h"
#include "ui/data_grid.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::IndependentReader;

struct Product {
    double code;
    const char* description;
    // An empty quantity leaves the field null, and the cell is then absent from the export.
    std::optional<double> quantity;
    double weight;
    // An invalid date leaves ALTERACAO null.
    QDateTime changed;
};

// A grid of products under two bands, with a hidden column, shown by quantity, largest first.
class GridExport : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        table.setFieldDefs({{"CODIGO", db::FieldKind::Number},
                            {"DESCRICAO", db::FieldKind::String},
                            {"QUANTIDADE", db::FieldKind::Number},
                            {"PESO", db::FieldKind::Number},
                            {"ALTERACAO", db::FieldKind::DateTime},
                            {"INTERNO", db::FieldKind::String}});
        table.open();
    }

    void add(const Product& product) {
        table.append();
        table.fieldByName("CODIGO").setFloat(product.code);
        table.fieldByName("DESCRICAO").setValue(QString::fromUtf8(product.description));
        if (product.quantity)
            table.fieldByName("QUANTIDADE").setFloat(*product.quantity);
        table.fieldByName("PESO").setFloat(product.weight);
        if (product.changed.isValid())
            table.fieldByName("ALTERACAO").setValue(product.changed);
        // Every row carries this text in the hidden column, so it appearing in a file would show a
        // hidden column leaking.
        table.fieldByName("INTERNO").setValue(QStringLiteral("não exportar"));
        table.post();
    }

    void bind() {
        // Commits the appended rows before the grid binds to the table.
        table.commitUpdates();
        grid.setBands({"Produto", "Saldo"});
        // Bands 0 and 1 head columns A and B and columns C and D respectively. ALTERACAO's band of
        // -1 gets no band header, and the invisible INTERNO takes no column, which leaves five
        // columns in all.
        grid.bind(table,
                  {column("CODIGO", "Código", 0, ""), column("DESCRICAO", "Descrição", 0, ""),
                   column("INTERNO", "Interno", 0, "", false),
                   column("QUANTIDADE", "Quantidade", 1, "###,###,##0"),
                   column("PESO", "Peso", 1, "###,###,##0.000"), column("ALTERACAO", "Alteração", -1, "")});
    }

    static ui::GridColumn column(const QString& field, const QString& caption, int band,
                                 const QString& format, bool visible = true) {
        ui::GridColumn column;
        column.fieldName = field;
        column.caption = caption;
        column.band = band;
        column.displayFormat = format;
        column.visible = visible;
        return column;
    }

    QString path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    db::Dataset table;
    ui::DataGrid grid;
    testsupport::ScriptedPrompts prompts;
};

TEST_F(GridExport, EveryRowGoesInDisplayOrderUnderTheBandsAndCaptions) {
    add({1, "Açúcar cristal", 10, 1.5, QDateTime(QDate(2026, 2, 1), QTime(0, 0))});
    add({2, "Café 500g", 1234567, 0.25, QDateTime(QDate(2026, 2, 3), QTime(10, 20, 30))});
    add({3, "Sal", std::nullopt, 2, {}});
    bind();
    // Index 3 is QUANTIDADE in bind's column list, which counts the hidden column. Descending
    // gives 1234567, then 10, then the null row last.
    grid.sortBy(3, ui::SortOrder::Descending);

    struct Case {
        const char* file;
        IndependentReader reader;
    };
    for (const Case& each :
         {Case{"grid.xlsx", IndependentReader::Openpyxl}, Case{"grid.XLS", IndependentReader::Xlrd}}) {
        prompts.files = {path(each.file)};
        ExportaGrid(grid);
        EXPECT_EQ(prompts.messages.takeLast(), "Exportação do grid concluída.");
        EXPECT_EQ(prompts.kinds.takeLast(), ui::MessageKind::Information);
        // Five rows are the band row, the caption row and three products. "###,###,##0" is written
        // as "#,##0". A midnight time gets "dd/mm/yyyy" and any other time gets "dd/mm/yyyy
        // hh:mm:ss". The null quantity (C5) and the null date (E5) leave no cell.
        const std::string expected =
            std::string("sheet Planilha1 5x5\n") + "A1\ttext\tProduto\n" + "C1\ttext\tSaldo\n" +
            "A2\ttext\tCódigo\n" + "B2\ttext\tDescrição\n" + "C2\ttext\tQuantidade\n" + "D2\ttext\tPeso\n" +
            "E2\ttext\tAlteração\n" + "A3\tnumber\t2.0\tGeneral\n" + "B3\ttext\tCafé 500g\n" +
            "C3\tnumber\t1234567.0\t#,##0\n" + "D3\tnumber\t0.25\t#,##0.000\n" +
            "E3\tdate\t2026-02-03T10:20:30\tdd/mm/yyyy hh:mm:ss\n" + "A4\tnumber\t1.0\tGeneral\n" +
            "B4\ttext\tAçúcar cristal\n" + "C4\tnumber\t10.0\t#,##0\n" + "D4\tnumber\t1.5\t#,##0.000\n" +
            "E4\tdate\t2026-02-01T00:00:00\tdd/mm/yyyy\n" + "A5\tnumber\t3.0\tGeneral\n" + "B5\ttext\tSal\n" +
            "D5\tnumber\t2.0\t#,##0.000\n";
        EXPECT_EQ(testsupport::readBack(each.reader, path(each.file).toStdString()), expected) << each.file;
    }
}

TEST_F(GridExport, TwentyThousandRowsReadBackInBothFormats) {
    for (int code = 1; code <= 20000; ++code)
        add({static_cast<double>(code), "Produto", code * 3.0, code / 4.0, {}});
    bind();
    for (const auto& [file, reader] : {std::pair{"big.xlsx", IndependentReader::Openpyxl},
                                       std::pair{"big.xls", IndependentReader::Xlrd}}) {
        prompts.files = {path(file)};
        ExportaGrid(grid);
        const std::string output = testsupport::readBack(reader, path(file).toStdString(), true);
        // 20002 rows are the two header rows plus 20000 products, kept in insertion order because
        // nothing is sorted.
        EXPECT_TRUE(output.starts_with("sheet Planilha1 20002x5\nA1\ttext\tProduto\nC1\ttext\tSaldo\n"))
            << file;
        EXPECT_NE(output.find("A3\tnumber\t1.0\tGeneral\nB3\ttext\tProduto\nC3\tnumber\t3.0\t#,##0\n"
                              "D3\tnumber\t0.25\t#,##0.000\n"),
                  std::string::npos)
            << file;
        // Code 20000 has quantity 20000×3 = 60000 and weight 20000/4 = 5000. Column E is absent
        // because no date was set.
        EXPECT_TRUE(output.ends_with("A20002\tnumber\t20000.0\tGeneral\nB20002\ttext\tProduto\n"
                                     "C20002\tnumber\t60000.0\t#,##0\nD20002\tnumber\t5000.0\t#,##0.000\n"))
            << file;
    }
}

TEST_F(GridExport, TheExtensionDecidesInAnyLetterCaseAndAnyOtherWritesNothing) {
    add({1, "Sal", 1, 1, {}});
    bind();
    struct Case {
        const char* file;
        bool written;
    };
    // Only the final suffix counts, in any letter case, so "e.xlsx.txt" is refused. A refusal
    // throws, creates no file and shows no message.
    for (const Case& each : {Case{"a.XlSx", true}, Case{"b.xLs", true}, Case{"c.csv", false},
                             Case{"d.Null", false}, Case{"e.xlsx.txt", false}}) {
        prompts.messages.clear();
        prompts.files = {path(each.file)};
        std::string failure;
        try {
            ExportaGrid(grid);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, each.written ? "" : "Extensão de arquivo não suportada!") << each.file;
        EXPECT_EQ(QFile::exists(path(each.file)), each.written) << each.file;
        EXPECT_EQ(prompts.messages,
                  each.written ? QStringList{"Exportação do grid concluída."} : QStringList{})
            << each.file;
    }
    // The first dialog request stands for all of them, since every iteration uses the same dialog.
    const ui::FileDialogRequest& request = prompts.fileRequests.first();
    EXPECT_EQ(request.title, "Exportar dados do grid");
    EXPECT_EQ(request.filters, (QStringList{"Excel XLSX (*.xlsx)", "Excel XLS (*.xls)"}));
    EXPECT_EQ(request.defaultSuffix, "Null");
}

TEST_F(GridExport, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    add({1, "Sal", 1, 1, {}});
    bind();
    const QString file = path("existe.xlsx");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("antigo");
    old.close();

    prompts.files = {file};
    // The scripted No keeps the old bytes untouched and shows no completion message.
    prompts.answers = {ui::Answer::No};
    ExportaGrid(grid);
    EXPECT_EQ(prompts.messages, QStringList{"Arquivo já existe. Deseja substituí-lo?"});
    EXPECT_EQ(prompts.kinds.first(), ui::MessageKind::Confirmation);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "antigo");
    old.close();

    prompts.messages.clear();
    prompts.files = {file};
    prompts.answers = {ui::Answer::Yes};
    ExportaGrid(grid);
    EXPECT_EQ(prompts.messages,
              (QStringList{"Arquivo já existe. Deseja substituí-lo?", "Exportação do grid concluída."}));
    EXPECT_TRUE(testsupport::readBack(IndependentReader::Openpyxl, file.toStdString())
                    .ends_with("B3\ttext\tSal\nC3\tnumber\t1.0\t#,##0\nD3\tnumber\t1.0\t#,##0.000\n"));

    prompts.messages.clear();
    // An empty file list makes the dialog return nothing, and the export stops without any
    // message.
    prompts.files = {}; // the dialog cancelled
    ExportaGrid(grid);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(GridExport, MoreRowsThanABinarySheetHoldsAreRefusedBeforeWriting) {
    // 65535 products plus the two header rows make 65537 rows, one more than the limit named in
    // the message.
    for (int code = 1; code <= 65535; ++code)
        add({static_cast<double>(code), "P", 1, 1, {}});
    bind();
    // The limit is written with the workstation's separators.
    const QLocale workstation;
    // The pt-BR default locale makes the separator '.', giving "65.536". The workstation locale is
    // restored before any expectation runs.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    prompts.files = {path("grande.xls")};
    std::string failure;
    try {
        ExportaGrid(grid);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    QLocale::setDefault(workstation);
    EXPECT_EQ(failure, "O formato escolhido comporta no máximo 65.536 linhas por planilha.");
    // The check happens before writing, so no partial file is left.
    EXPECT_FALSE(QFile::exists(path("grande.xls")));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

} // namespace
