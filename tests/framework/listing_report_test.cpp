/*
 * Prints listings of a 70-row in-memory table through TF_Listagem5 and checks its logo, its
 * preview and the PDF files it writes, read with the poppler command-line readers. SetUp puts the
 * host session on company 2, hands the host connection to the data module the report reads and
 * fills the table. Each test binds a DataGrid to the table with bindGrid, builds the report from
 * it with CriaRelatorio and then writes or previews it. The description column's width decides
 * whether the columns fit on a portrait page.
 */
#include "data/data_module_library.h"
#include "db/dataset.h"
#include "framework/tf_listagem5.h"
#include "gui_support.h"
#include "test_database.h"
#include "ui/data_grid.h"

#include <QBuffer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using framework::ReportGridKind;

// What an independent reader (poppler) makes of a PDF: its text with ligatures spelled
// out, or its page facts.
QString popplerOutput(const QString& program, const QString& file) {
    // pdftotext gets -layout and "-", so the text keeps its columns and goes to standard output;
    // pdfinfo only takes the file. The wait is capped at 30 seconds, and NFKC normalisation turns
    // ligature glyphs back into separate letters so plain strings match. A reader that fails to
    // start gives empty text, and the checks fail.
    QProcess reader;
    reader.start(program, program == "pdftotext" ? QStringList{"-layout", file, "-"} : QStringList{file});
    reader.waitForFinished(30000);
    return QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// Only field, caption and width are set; the rest keep their defaults.
ui::GridColumn gridColumn(const char* field, const char* caption, int width) {
    ui::GridColumn column;
    column.fieldName = field;
    column.caption = caption;
    column.width = width;
    return column;
}

// Encodes in memory so the picture can be stored in the database as hex.
QByteArray png(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A listing of an in-memory table, printed on the session of a demo login.
class ListingReport : public testing::Test {
protected:
    void SetUp() override {
        // Done before the report reads the company logo; setLogo changes the row of company 2.
        host.exec("call pkg_vorta.set_empresa(2)");
        dataModule.Database1.adopt(host.handle());
        table.setFieldDefs({{"CODIGO", db::FieldKind::Number},
                            {"DESCRICAO", db::FieldKind::String},
                            {"DATA", db::FieldKind::DateTime}});
        table.open();
        // Rows 1 to 70 get codes 1001 to 1070, accented descriptions and a date that advances one
        // day per row.
        for (int row = 1; row <= 70; ++row) {
            table.append();
            table.fieldByName("CODIGO").setFloat(1000 + row);
            table.fieldByName("DESCRICAO").setString(QString("Cota número %1 de ração").arg(row));
            table.fieldByName("DATA").setDateTime(QDateTime(QDate(2026, 1, 1).addDays(row), QTime()));
            table.post();
        }
    }

    // With 300 the three columns fit a portrait page; with 700 they do not, which turns the page.
    void bindGrid(int descriptionWidth) {
        grid.bind(table,
                  {gridColumn("CODIGO", "Código", 60), gridColumn("DESCRICAO", "Descrição", descriptionWidth),
                   gridColumn("DATA", "Data", 90)});
    }

    // The value is spliced into the SQL as written, with params bound to its placeholders, on a
    // connection of its own from database.connect().
    void setLogo(const char* value, const std::vector<testsupport::Param>& params = {}) {
        database.connect().exec(std::string("update vorta_fis.empresa set logotipo = ") + value +
                                    " where codigo_empresa = 2",
                                params);
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    TDataModule_Library dataModule;
    db::Dataset table;
    ui::DataGrid grid;
    QTemporaryDir folder;
};

TEST_F(ListingReport, ThePdfHoldsTheTitleTheColumnTitlesAndEveryRow) {
    bindGrid(300);
    TF_Listagem5 report(dataModule.Database1);
    report.CriaRelatorio(grid, ReportGridKind::TableView);
    report.QRLabel1.caption = "Listagem Cota Estoque Comercial";
    const QString file = folder.filePath("listagem.pdf");
    report.writePdf(file);

    const QString text = popplerOutput("pdftotext", file);
    EXPECT_TRUE(text.contains("Listagem Cota Estoque Comercial"));
    for (const char* title :
         {"Código", "Descrição", "Data", "VORTA - Sistemas Corporativos", "Emissão:", "Página:"})
        EXPECT_TRUE(text.contains(title)) << title;
    // The issue date must be today's, in day/month/year form.
    EXPECT_TRUE(
        text.contains(QRegularExpression("Emissão:\\s*" + QDate::currentDate().toString("dd/MM/yyyy"))));
    for (int row = 1; row <= 70; ++row) {
        const QString date = QDate(2026, 1, 1).addDays(row).toString("dd/MM/yyyy");
        // A row's code, description and date must stand on one line in that order, separated only
        // by spaces.
        EXPECT_TRUE(text.contains(QRegularExpression(
            QString("%1\\s+Cota número %2 de ração\\s+%3").arg(1000 + row).arg(row).arg(date))))
            << row;
    }
    EXPECT_TRUE(popplerOutput("pdfinfo", file)
                    .contains(QRegularExpression("Page size:\\s+595 x 842 pts"))); // A4 standing
}

TEST_F(ListingReport, ColumnsTooWideForPortraitPrintOnLandscapePages) {
    bindGrid(700);
    TF_Listagem5 report(dataModule.Database1);
    report.CriaRelatorio(grid, ReportGridKind::DataGrid);
    const QString file = folder.filePath("deitada.pdf");
    report.writePdf(file);
    // Landscape A4 swaps the points to 842 by 595.
    EXPECT_TRUE(popplerOutput("pdfinfo", file).contains(QRegularExpression("Page size:\\s+842 x 595 pts")));
    const QString text = popplerOutput("pdftotext", file);
    // The last row still prints on the turned page.
    EXPECT_TRUE(text.contains(QRegularExpression("1070\\s+Cota número 70 de ração\\s+12/03/2026")));
}

// The company logo replaces the design-time picture when it can be read, once per report;
// a logo that cannot be read or a lookup that fails leaves the picture and prints anyway.
TEST_F(ListingReport, TheLogoIsLoadedOnceAndAFailingLookupKeepsTheDesignTimePicture) {
    QImage logo(30, 10, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool companyLogo;
    };
    // Each case sets the company logo before a new report is built: a PNG, no value, bytes that
    // are no picture, and a column rename that makes the lookup fail.
    const Case cases[] = {
        {"readable logo", [&] { setLogo("decode($1, 'hex')", {png(logo).toHex().toStdString()}); }, true},
        {"no logo", [&] { setLogo("null"); }, false},
        {"not a picture", [&] { setLogo("'não é imagem'"); }, false},
        {"lookup fails",
         [&] {
             // Kept last, since it changes the schema for any later case and setLogo would then
             // fail.
             database.connect().exec("alter table vorta_fis.empresa rename column logotipo to logo_antigo");
         },
         false},
    };
    // A new report per case, so each one looks the logo up again.
    for (const Case& given : cases) {
        given.prepare();
        bindGrid(200);
        TF_Listagem5 report(dataModule.Database1);
        report.CriaRelatorio(grid, ReportGridKind::TableView);
        const QString file = folder.filePath(QString(given.name) + ".pdf");
        ASSERT_NO_THROW(report.writePdf(file)) << given.name;
        // The test expects tag 1 after every print, whether or not a logo was read.
        EXPECT_EQ(report.QRImage1.tag, 1) << given.name;
        const QImage expected = given.companyLogo ? logo : TF_Relatorio_Default5::designTimeLogo();
        // Converted to RGB32 because the loaded picture may come back in another format.
        EXPECT_EQ(report.QRImage1.picture.convertToFormat(QImage::Format_RGB32), expected) << given.name;
        EXPECT_TRUE(popplerOutput("pdftotext", file).contains("Cota número 70 de ração")) << given.name;
        if (given.companyLogo) {
            // Clearing the stored logo and printing again must still show the logo the report
            // loaded first.
            setLogo("null"); // read once: the report keeps what it loaded
            report.writePdf(folder.filePath("again.pdf"));
            EXPECT_EQ(report.QRImage1.picture.convertToFormat(QImage::Format_RGB32), logo);
        }
    }
}

TEST_F(ListingReport, ThePreviewOpensMaximisedUnderItsTitle) {
    bindGrid(200);
    TF_Listagem5 report(dataModule.Database1);
    report.CriaRelatorio(grid, ReportGridKind::TableView);
    QString title;
    bool maximised = false;
    // The lambda reads the preview window's title and state, then closes it so preview() returns.
    testsupport::whenModal([&](QWidget* preview) {
        title = preview->windowTitle();
        maximised = preview->isMaximized();
        preview->close();
    });
    report.preview();
    EXPECT_EQ(title, "Visualização");
    EXPECT_TRUE(maximised);
    EXPECT_EQ(report.QRImage1.tag, 1);
}

} // namespace
