/*
 * Tests the accounting inconsistency printout in two ways. The first test checks how paginate
 * splits a list of line heights into pages, with no database. The second registers 61
 * inconsistencies in a test database, opens the window over them and reads the written PDF back
 * with pdftotext. The fixture's SetUp writes the rows through `host` and then gives that
 * connection to the data module, so the window reads what SetUp stored.
 */
#include "accounting/inconsistency_report.h"
#include "accounting/tf_processar_contabilizacao_inconsistencia.h"
#include "data/data_module_library.h"
#include "test_database.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The cases show paginate returning the index of the first line of each page, and an empty list
// still gives one page at 0. With {40, 40, 40} and 100, two lines make 80 and a third would make
// 120, so the second page starts at index 2. With {10, 250, 10}, the 250 line alone exceeds the
// page, so it starts page 1 and the following line starts page 2.
TEST(Paginate, LinesFillPagesAndAnOversizedLineGetsAPageOfItsOwn) {
    EXPECT_EQ(accounting::paginate({}, 100), QList<int>{0});
    EXPECT_EQ(accounting::paginate({40, 40, 40}, 100), (QList<int>{0, 2}));
    EXPECT_EQ(accounting::paginate({50, 50, 50, 50}, 100), (QList<int>{0, 2}));
    EXPECT_EQ(accounting::paginate({10, 250, 10}, 100), (QList<int>{0, 1, 2}));
}

// The text of a PDF as an independent reader (poppler's pdftotext) sees it, ligatures
// ("ﬁ") spelled out, and when squeezed without blanks, so that line wrapping does not matter.
QString pdfText(const QString& file, bool squeezed) {
    QProcess reader;
    // With "-" as the output, pdftotext writes the text to standard output, and -layout keeps the
    // page's columns side by side.
    reader.start("pdftotext", {"-layout", file, "-"});
    reader.waitForFinished(30000);
    // NFKC normalization turns compatibility characters such as ligatures into plain letters, so
    // the text can be compared with ordinary strings.
    QString text =
        QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // Removing every whitespace character lets a description wrapped over several lines match its
    // source text after that text is stripped the same way.
    if (squeezed)
        text.remove(QRegularExpression("\\s"));
    return text;
}

class AccountingPrintout : public testing::Test {
protected:
    void SetUp() override {
        // The company is set first, then one NF row with key 4711 and document "NF 123" is
        // registered, then 60 CTE rows, and grava_inconsistencia stores them all: 61 rows in
        // total.
        host.exec("call pkg_vorta.set_empresa(1)");
        host.exec("call pkg_inconsistencia_contabil.registra_inconsistencia(1, 'NF', $1, 4711, 'NF 123')",
                  {longDescription.toStdString()});
        // Row numbers are padded to three digits ("Lançamento 007"), so no text is found inside
        // another; unpadded, "Lançamento 1" would match inside "Lançamento 10".
        for (int row = 0; row < 60; ++row)
            host.exec(
                "call pkg_inconsistencia_contabil.registra_inconsistencia(1, 'CTE', $1)",
                {QString("Lançamento %1 sem centro de custo").arg(row, 3, 10, QChar('0')).toStdString()});
        host.exec("call pkg_inconsistencia_contabil.grava_inconsistencia()");
        dataModule.Database1.adopt(host.handle());
    }

    // The text is over 250 characters, which the test asserts, so the report has to wrap it across
    // lines.
    const QString longDescription =
        "Início " + QString("histórico contábil detalhado ").repeated(15) + "fim.";
    testsupport::TestDatabase database;
    // Members are initialised in declaration order, so the database exists before `host` connects
    // to it as demo_gerente.
    testsupport::PgConnection host = database.connect("demo_gerente");
    TDataModule_Library dataModule;
    QTemporaryDir folder;
};

TEST_F(AccountingPrintout, ThePdfHoldsTheHeaderEveryRowAndTheWholeDescription) {
    ASSERT_GT(longDescription.size(), 250);
    TF_ProcessarContabilizacaoInconsistencia window(dataModule);
    EXPECT_EQ(window.sEmpresaContabil, "VORTA ALIMENTOS S.A.");
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(window.sPeriodoContabil, today + " a " + today);
    EXPECT_EQ(window.Q_Inconsistencia.recordCount(), 61);
    EXPECT_EQ(window.cxGrid1->footerText(), "Total:61");

    const QString file = folder.filePath("inconsistencias.pdf");
    window.Relatorio().writePdf(file);
    const QString text = pdfText(file, false);
    const QString squeezed = pdfText(file, true);
    EXPECT_TRUE(text.contains("Relação Inconsistências Contabilização"));
    EXPECT_TRUE(text.contains("Empresa: VORTA ALIMENTOS S.A."));
    EXPECT_TRUE(text.contains("Período: " + today + " a " + today));
    for (const char* title : {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"})
        EXPECT_TRUE(text.contains(title)) << title;
    EXPECT_TRUE(squeezed.contains(QString(longDescription).remove(QRegularExpression("\\s"))));
    EXPECT_TRUE(text.contains("NF 123"));
    EXPECT_TRUE(text.contains("4711"));
    for (int row = 0; row < 60; ++row)
        EXPECT_TRUE(text.contains(QString("Lançamento %1 sem centro de custo").arg(row, 3, 10, QChar('0'))))
            << row;
    EXPECT_TRUE(text.contains("Vorta - Sistemas Corporativos - RB"));
    EXPECT_TRUE(text.contains("Emissão: " + today));
    // "Pag.: 2" appears only if the report runs past its first page.
    EXPECT_TRUE(text.contains("Pag.: 2")); // 61 lines take more than one page
}

} // namespace
