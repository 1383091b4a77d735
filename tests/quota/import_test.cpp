/*
 * Drives the detail window's workbook import end to end against the test database. Each test sets
 * sold figures through the superuser connection, then opens a day through ImportScreen. It scripts
 * the file dialog, answers and preview confirmations through prompts and clicks the import button.
 * Finally it checks what the server stored with SQL, and which messages, lists and widgets the
 * window shows. productQuota and partQuota read stored quotas back, and expectScreenUsable is the
 * shared closing check after a successful, refused or failed import.
 */
#include "db/connection.h"
#include "gui_support.h"
#include "import_workbooks.h"
#include "quota_day_session.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "screens/tf_cota_estoque_comercial_planilha_itens.h"
#include "screens/tf_cota_estoque_comercial_previa_importacao.h"
#include "test_database.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using Detail = TF_CotaEstoqueComercialDetalhe;
using ui::Answer;

// The question the import asks when the day already holds product quotas. Tests compare whole
// message lists with EXPECT_EQ, so the text and its lone \r separator must match character for
// character.
const QString kOverwriteQuestion = QStringLiteral(
    "Existem produtos com Cota de Estoque informada.\rDeseja sobrepor as quantidades da Cota de Estoque?");
// The notice shown after writing when workbook rows fall below the sold quantity. It uses \r\n
// where the question uses \r, and both are compared literally.
const QString kShortItems =
    QStringLiteral("Alguns itens da planilha possuem quantidade menor que a quantidade vendida.\r\nClique no "
                   "botão Visualizar para identificar os itens da planilha nesta situação.");

// Formats a key for SQL text as an integer literal; the cast drops any fraction, so 951.0 becomes
// "951". Keys are doubles here because number() returns doubles.
std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

// Opens a quota day of a demo company in the detail window, as the calendar does, and
// imports workbooks from it against the test run's server.
class ImportScreen : public testsupport::QuotaDaySession {
protected:
    // Every stored figure the tests read passes through here: a scalar query on host whose text
    // numberOf turns into a double.
    double number(const std::string& sql) { return testsupport::numberOf(host.scalar(sql)); }

    // Sold units are the server's recount: the fixtures set them as the superuser.
    testsupport::PgConnection admin = database.connect();

    // Runs action while the day is open in the detail window.
    void withDay(int company, double day, const std::function<void(Detail&)>& action) {
        // A thin forward to the base class's inspectDay, kept so the tests read as opening a day.
        inspectDay(company, day, action);
    }

    // Clicks the import button with the workbook chosen in the file dialog.
    void import(Detail& detail, const char* workbook, const QList<Answer>& answers) {
        // Only messages and kinds are reset per click, so each import's checks see just its own
        // prompts; captions and fileRequests keep growing, which is why later checks read their
        // last() entry.
        prompts.messages.clear();
        prompts.kinds.clear();
        // The file dialog will return exactly this one path, generated on first use by
        // importWorkbook.
        prompts.files = {testsupport::importWorkbook(workbook)};
        prompts.answers = answers;
        // The checks that follow read the database and prompts right after this click returns, so
        // they rely on the import having run to its end within the click.
        detail.btnImportar->click();
    }

    // Reads one column of the product's row for the day, max() over it and coalesced to 0, so a
    // missing row and a stored 0 read alike. The column name is spliced into the SQL as given, and
    // callers also pass "peso" and "quantidade_venda".
    double productQuota(double day, int product, const char* column = "quantidade") {
        return number(std::string("select coalesce(max(") + column +
                      "), 0) from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = " +
                      id(day) + " and sequencial_produto = " + std::to_string(product));
    }

    // The quota of a product in one region or sector (part "regiao" or "setor"); -1 without a row.
    double partQuota(const char* part, double day, int product, int key) {
        // The part name builds both the table disponibilidade_<part> and the key column
        // sequencial_<part>_venda. The -1 default lets the sector test tell an explicitly written
        // 0 from no row at all.
        return number(
            std::string("select coalesce(max(r.quantidade_inicial), -1) from vorta_ven.disponibilidade_") +
            part + " r join vorta_ven.disponibilidade_produto d using (id_disponibilidade_produto)" +
            " where d.id_disponibilidade_venda = " + id(day) + " and d.sequencial_produto = " +
            std::to_string(product) + " and r.sequencial_" + part + "_venda = " + std::to_string(key));
    }

    // The import ended: its progress panel and wait cursor are gone and it can run again.
    static void expectScreenUsable(Detail& detail) {
        // The wait panel, override cursor, enabled import button and the day's loading flag are
        // checked together, so an import that stops early on any path must restore all four.
        EXPECT_TRUE(detail.pnlAguarde->isHidden());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(detail.btnImportar->isEnabled());
        EXPECT_FALSE(detail.day().loading());
    }

    // Imports the product workbook over today's day of company 1.
    void importProducts(const char* workbook) {
        // The ordinary day of company 1 for the server's current date, the one without a FIFO
        // campaign.
        const double day = dayOf(1, "data = current_date and id_campanha_fifo is null");
        // Product 1 has sold 20; the other products imported have sold nothing.
        admin.exec("update vorta_ven.disponibilidade_produto"
                   " set quantidade_venda = case sequencial_produto when 1 then 20 when 6 then 30 else 0 end,"
                   "     peso_venda = case sequencial_produto when 1 then 4 else 0 end"
                   " where sequencial_produto in (1, 2, 3, 6, 37) and id_disponibilidade_venda = " +
                   id(day));
        // Read before the import: the workbook's row with a decimal code must leave product 5
        // exactly as it was.
        const double untouched = productQuota(day, 5);
        withDay(1, day, [&](Detail& detail) {
            // A quota typed below its sales on a product the workbook does not hold is saved
            // before the import, and stays listed among the short items.
            db::Query& products = detail.day().Q_Produto;
            // Product 6 gets quota 1 typed in the grid but not saved, below the 30 sold set just
            // above.
            ASSERT_TRUE(products.locate("SEQUENCIAL_PRODUTO", {6.0}));
            products.edit();
            products.fieldByName("QUANTIDADE").setFloat(1);
            products.post();
            import(detail, workbook, {Answer::Yes});
            // A stored 1 right after the import shows the pending edit was posted to the server as
            // part of the import.
            EXPECT_EQ(productQuota(day, 6), 1);
            EXPECT_EQ(prompts.messages.value(0), kOverwriteQuestion);
            // Weight given; 0 or empty: net weight (0.5, 1) times the quantity; no net weight: 0.
            const std::tuple<int, double, double> written[] = {
                {1, 15, 7}, {2, 40, 20}, {3, 1250, 1250}, {37, 10, 0}};
            for (const auto& [product, quantity, weight] : written) {
                EXPECT_EQ(productQuota(day, product), quantity) << workbook << " " << product;
                EXPECT_EQ(productQuota(day, product, "peso"), weight) << workbook << " " << product;
            }
            // The workbook row with an empty quantity leaves 0, which productQuota also returns
            // for a missing row.
            EXPECT_EQ(productQuota(day, 4), 0) << "empty quantity";
            EXPECT_EQ(productQuota(day, 5), untouched) << "decimal code";

            // The short quotas of the save run first stay listed (product 6 among them), each
            // product once, with the workbook's short rows.
            db::Dataset& shortItems = detail.day().cds_Inconsistencias;
            EXPECT_TRUE(shortItems.locate("CODIGO_PRODUTO", {1006.0}));
            QSet<double> listed;
            // Gathers the product codes of every listed item into a set; equal sizes below prove
            // that no product appears twice even though both the save and the import produce short
            // items.
            for (int position = 0; position < shortItems.recordCount(); ++position)
                listed.insert(shortItems.valueAt(position, shortItems.fieldByName("CODIGO_PRODUTO").index())
                                  .toDouble());
            EXPECT_EQ(listed.size(), shortItems.recordCount());
            // The row with code 1001 must carry the workbook's quota 15 and weight 7 next to the
            // sold 20 and sold weight 4 the admin update set for product 1.
            ASSERT_TRUE(shortItems.locate("CODIGO_PRODUTO", {1001.0}));
            for (const auto& [field, value] :
                 std::initializer_list<std::pair<const char*, double>>{{"CODIGO_PRODUTO", 1001},
                                                                       {"QUANTIDADE", 15},
                                                                       {"PESO", 7},
                                                                       {"QUANTIDADE_VENDA", 20},
                                                                       {"PESO_VENDA", 4}})
                EXPECT_EQ(detail.day().cds_Inconsistencias.fieldByName(QString::fromLatin1(field)).asFloat(),
                          value)
                    << field;
            EXPECT_FALSE(
                detail.day().cds_Inconsistencias.fieldByName("DESCRICAO_PRODUTO").asString().isEmpty());
            // The Visualizar button is shown only when there are short items to open.
            EXPECT_FALSE(detail.btnVisualizar->isHidden());
            // The items window shows every figure a short item can fall short of.
            const ui::DatasetModel& items = *detail.F_CotaEstoqueComercialPlanilhaItens->cxGrid1->model();
            for (const char* field :
                 {"DESCRICAO_PRODUTO", "QUANTIDADE_VENDA", "QUANTIDADE_CAMPANHA", "PESO_CAMPANHA"})
                EXPECT_TRUE(items.columnOfField(field) >= 0 &&
                            items.column(items.columnOfField(field)).visible)
                    << field;
            // Exactly two messages, in this order: the overwrite question, then the short-items
            // notice.
            EXPECT_EQ(prompts.messages, (QStringList{kOverwriteQuestion, kShortItems}))
                << prompts.messages.join(" | ").toStdString();
            // The screen was reloaded before the message.
            ASSERT_TRUE(detail.day().Q_Produto.locate("CODIGO_PRODUTO", {1002.0}));
            // The grid shows product 2's imported 40, so the product query was reloaded before the
            // notice appeared.
            EXPECT_EQ(detail.day().Q_Produto.fieldByName("QUANTIDADE").asFloat(), 40);
            expectScreenUsable(detail);
        });
    }
};

// The plain and titled layouts must give identical results through the shared importProducts
// checks.
TEST_F(ImportScreen, PlainProductWorkbookWritesItsRowsAndListsTheShortOnes) {
    importProducts("product_plain.xlsx");
}

TEST_F(ImportScreen, TitledProductWorkbookWritesItsRowsAndListsTheShortOnes) {
    importProducts("product_titled.xls");
}

// Answering No to the overwrite question must leave both the quotas and the sold figures as
// stored.
TEST_F(ImportScreen, AnsweringNoWritesNothing) {
    const double day = dayOf(1, "data = current_date and id_campanha_fifo is null");
    // Product 2's quota before the import, compared afterwards.
    const double before = productQuota(day, 2);
    // A sold figure no order gives: any recount from the orders would change it.
    admin.exec("update vorta_ven.disponibilidade_produto set quantidade_venda = 12345"
               " where sequencial_produto = 2 and id_disponibilidade_venda = " +
               id(day));
    withDay(1, day, [&](Detail& detail) {
        import(detail, "product_plain.xlsm", {Answer::No});
        // Only the question was shown: no completion or short-items message follows a No.
        EXPECT_EQ(prompts.messages, QStringList{kOverwriteQuestion})
            << prompts.messages.join(" | ").toStdString();
        EXPECT_EQ(productQuota(day, 2), before);
        // 12345 survives only if no sales recount ran after the answer.
        EXPECT_EQ(productQuota(day, 2, "quantidade_venda"), 12345);
        EXPECT_TRUE(detail.btnVisualizar->isHidden());
        expectScreenUsable(detail);
    });
}

TEST_F(ImportScreen, ADayWithoutProductRowsIsFilledWithoutTheQuestion) {
    // Creates a fresh day for company 1; the tests below use 951 as its key.
    host.exec("call pkg_cota_estoque_comercial.inclui_dia(951, current_date + 10, 1)");
    withDay(1, 951, [&](Detail& detail) {
        import(detail, "product_titled.xlsm", {});
        // The new day has no product rows, so the overwrite question must not be asked.
        EXPECT_FALSE(prompts.messages.contains(kOverwriteQuestion));
        EXPECT_FALSE(prompts.kinds.contains(ui::MessageKind::Error))
            << prompts.messages.join(" | ").toStdString();
        EXPECT_EQ(productQuota(951, 2), 40);
        // The dialog offers the mode's filter and the last workbook chosen.
        ASSERT_FALSE(prompts.fileRequests.isEmpty());
        // The dialog's filters are the two Excel formats of the product mode, in this order.
        EXPECT_EQ(prompts.fileRequests.last().filters,
                  (QStringList{"Arquivos do Excel 97-2003 (*.xls)", "Arquivos do Excel (*.xlsm)"}));
        import(detail, "product_titled.xlsm", {Answer::Yes});
        // The second import now meets stored rows and is answered Yes. The dialog is opened at the
        // path of the workbook chosen last.
        EXPECT_EQ(prompts.fileRequests.last().directory, testsupport::importWorkbook("product_titled.xlsm"));
    });
}

// Each malformed file must end in an error window that names it, write nothing and leave the
// window ready for another import.
TEST_F(ImportScreen, AFileThatIsNoReadableWorkbookIsReportedAndTheScreenStaysUsable) {
    // Each file and what the error window says is wrong with it, after the file's name.
    const std::pair<const char*, const char*> badFiles[] = {
        {"empty.xlsx", "não é uma planilha"},
        {"empty.xls", "não é uma planilha"},
        {"text.xlsx", "não é uma planilha"},
        {"truncated.xls", "corrompido ou incompleto"},
        {"no_sheet_content_types.xlsx", "não é uma planilha"},
        {"no_sheet_dangling.xlsx", "nenhuma folha de dados"},
        {"huge_shared_strings.xlsx", "texto compartilhado inexistente"},
    };
    const double day = dayOf(1, "data = current_date and id_campanha_fifo is null");
    const double before = productQuota(day, 2);
    withDay(1, day, [&](Detail& detail) {
        for (const auto& [file, fault] : badFiles) {
            // Labels every failure inside the loop with the file being tried.
            SCOPED_TRACE(file);
            import(detail, file, {Answer::Yes});
            // Asserted first so that the last() calls below never run on an empty list.
            ASSERT_FALSE(prompts.kinds.isEmpty());
            EXPECT_EQ(prompts.kinds.last(), ui::MessageKind::Error);
            const QString shown = prompts.messages.last();
            EXPECT_TRUE(shown.contains(testsupport::importWorkbook(file))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QString::fromUtf8(fault))) << shown.toStdString();
            // Product 2's stored quota stays unchanged for every bad file.
            EXPECT_EQ(productQuota(day, 2), before);
            expectScreenUsable(detail);
        }
        import(detail, "product_plain.xlsx", {Answer::Yes});
        EXPECT_FALSE(prompts.kinds.contains(ui::MessageKind::Error))
            << prompts.messages.join(" | ").toStdString();
        EXPECT_EQ(productQuota(day, 2), 40);
    });
}

// Company 2's region matrix: only recognised product rows and region columns are written. The
// preview must state what the rebuild deletes.
TEST_F(ImportScreen, RegionMatrixWritesTheRecognisedColumnsOnly) {
    const double day = dayOf(2, "data = current_date");
    // Unsold products of the day other than the workbook's hold region quotas: the rebuild
    // clears them.
    ASSERT_GT(number("select count(*) from vorta_ven.disponibilidade_regiao r"
                     "  join vorta_ven.disponibilidade_produto d using (id_disponibilidade_produto)"
                     " where d.id_disponibilidade_venda = " +
                     id(day) +
                     "   and coalesce(d.quantidade_venda, 0) = 0 and r.quantidade_inicial <> 0"
                     "   and d.sequencial_produto not in (3, 6)"),
              0);
    QString summary;
    // Captures the preview's summary text when it is confirmed. The static_cast assumes the only
    // confirmed dialog in this test is the import preview.
    prompts.onConfirm = [&summary](QDialog& dialog) {
        summary = static_cast<TF_CotaEstoqueComercialPreviaImportacao&>(dialog).lblResumo->text();
    };
    withDay(2, day, [&](Detail& detail) {
        import(detail, "region.xlsx", {Answer::Yes});
        // Confirming clears nothing unseen: the preview counts and names what it clears.
        EXPECT_TRUE(summary.contains(QStringLiteral("A importação apaga "))) << summary.toStdString();
        EXPECT_EQ(prompts.messages.value(0), kOverwriteQuestion);
        // The last prompt is the completion message, with the warning caption.
        EXPECT_EQ(prompts.messages.last(), "Processo Concluído!");
        EXPECT_EQ(prompts.captions.last(), ".:: Advertência ::.");
        EXPECT_FALSE(prompts.kinds.contains(ui::MessageKind::Error))
            << prompts.messages.join(" | ").toStdString();
        // Cells of the matrix land on product 3 in region 7 and product 6 in region 8.
        EXPECT_EQ(partQuota("regiao", day, 3, 7), 10);
        EXPECT_EQ(partQuota("regiao", day, 6, 8), 25);
        // The totals column and row, and the row without a code, are never read.
        EXPECT_EQ(number("select count(*) from vorta_ven.disponibilidade_regiao r join "
                         "vorta_ven.disponibilidade_produto"
                         " d using (id_disponibilidade_produto) where r.quantidade_inicial in (33, 51, 77)"
                         " and d.id_disponibilidade_venda = " +
                         id(day)),
                  0);
        // The region grid is left focused on its first row after the reload.
        EXPECT_EQ(detail.grdRegiaoVenda->focusedRow(), 0);
        expectScreenUsable(detail);
    });
}

TEST_F(ImportScreen, ARowWithoutACodeIsRefusedInThePreviewAndTheOthersAreWritten) {
    const double day = dayOf(3, "data = current_date");
    QStringList previewed;
    // Records each problem row of the preview as its column 1 text, a space, and its column 4
    // text.
    prompts.onConfirm = [&previewed](QDialog& dialog) {
        auto& preview = static_cast<TF_CotaEstoqueComercialPreviaImportacao&>(dialog);
        const QAbstractItemModel& problems = *preview.grdProblemas->model();
        for (int row = 0; row < problems.rowCount(); ++row)
            previewed.append(problems.index(row, 1).data().toString() + u' ' +
                             problems.index(row, 4).data().toString());
    };
    withDay(3, day, [&](Detail& detail) {
        import(detail, "sector.xls", {Answer::Yes});
        // Only one row is refused: its problem is reported at C4 with the message about cell A4.
        EXPECT_EQ(previewed, QStringList{"C4 a célula A4 não contém um número"});
        // Compared with partQuota's -1 for a missing row, this 0 proves a zero quantity was
        // actually written.
        EXPECT_EQ(partQuota("setor", day, 1, 3), 0) << "a quantity of 0 is written";
        EXPECT_EQ(partQuota("setor", day, 5, 4), 40);
        // Rows after the refused one are still written.
        EXPECT_EQ(partQuota("setor", day, 6, 2), 55) << "rows after the refused one";
        EXPECT_FALSE(prompts.kinds.contains(ui::MessageKind::Error))
            << prompts.messages.join(" | ").toStdString();
        expectScreenUsable(detail);
    });
}

TEST_F(ImportScreen, CancellingThePreviewWritesNothing) {
    const double day = dayOf(1, "data = current_date and id_campanha_fifo is null");
    // A snapshot of every product's quantity on the day as "product:quantity" pairs in product
    // order; an unchanged string shows no quota was added, removed or changed.
    const std::string before =
        host.scalar("select string_agg(sequencial_produto || ':' || quantidade, ' '"
                    " order by sequencial_produto) from vorta_ven.disponibilidade_produto"
                    " where id_disponibilidade_venda = " +
                    id(day));
    withDay(1, day, [&](Detail& detail) {
        // The single confirmation is refused, so the preview is cancelled after the overwrite
        // question's Yes.
        prompts.confirmations = {false};
        import(detail, "product_plain.xlsx", {Answer::Yes});
        EXPECT_EQ(host.scalar("select string_agg(sequencial_produto || ':' || quantidade, ' '"
                              " order by sequencial_produto) from vorta_ven.disponibilidade_produto"
                              " where id_disponibilidade_venda = " +
                              id(day)),
                  before);
        expectScreenUsable(detail);
    });
}

} // namespace
