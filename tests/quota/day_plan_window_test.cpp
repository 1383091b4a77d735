// Planning a day from the detail window: the copy and the split write what their preview
// showed and nothing when the preview is cancelled; a quota typed below what is sold and
// reserved is flagged while it is typed.
#include "detail_session.h"
#include "gui_support.h"
#include "screens/tf_cota_estoque_comercial_copia_dia.h"
#include "screens/tf_cota_estoque_comercial_previa_plano.h"
#include "screens/tf_cota_estoque_comercial_rateio.h"
#include "ui/language.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace {

using namespace quotatest;

// Turns a key held as a double into integer text for SQL; for example, 901.0 becomes "901".
std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

class DayPlanWindow : public testing::Test {
protected:
    // Every product quota of a day by product code, as the preview shows quantities.
    std::map<QString, QString> storedByCode(double day) {
        // One `string_agg` row of "code=quantity" pairs is split apart. Each quantity is formatted
        // with the default locale and no decimals, the same way the preview shows it.
        std::map<QString, QString> quotas;
        const QStringList rows =
            QString::fromStdString(
                admin.scalar("select string_agg(pr.codigo_produto || '=' || dp.quantidade, ';')"
                             "  from vorta_ven.disponibilidade_produto dp"
                             "  join vorta_ven.produto pr using (sequencial_produto)"
                             " where dp.id_disponibilidade_venda = " +
                             id(day)))
                .split(u';');
        for (const QString& row : rows)
            quotas[row.section(u'=', 0, 0)] = QLocale().toString(row.section(u'=', 1).toDouble(), 'f', 0);
        return quotas;
    }

    // The rows of a plan's preview: product code and the quota after.
    static std::map<QString, QString> previewed(TF_CotaEstoqueComercialPreviaPlano& preview) {
        // Reads each preview row's Code and After columns.
        std::map<QString, QString> quotas;
        const QAbstractItemModel& rows = *preview.grdPlano->model();
        for (int row = 0; row < rows.rowCount(); ++row)
            quotas[rows.index(row, QuotaPlanModel::Code).data().toString()] =
                rows.index(row, QuotaPlanModel::After).data().toString();
        return quotas;
    }

    // Each region row of the day becomes "product region quantity", ordered, giving one text
    // snapshot to compare before and after a split.
    std::string partRows(double day) {
        return admin.scalar("select coalesce(string_agg(format('%s %s %s', dp.sequencial_produto,"
                            " r.sequencial_regiao_venda, r.quantidade_inicial), ';' order by 1), '')"
                            " from vorta_ven.disponibilidade_regiao r"
                            " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                            " where dp.id_disponibilidade_venda = " +
                            id(day));
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    Session session{database, "demo_gerente"};
    testsupport::ScriptedPrompts prompts;
};

TEST_F(DayPlanWindow, ACopyWritesWhatThePreviewShowedAndNothingWhenCancelled) {
    const double today = dayOf(admin, 1, "data = current_date and id_campanha_fifo is null");
    const std::map<QString, QString> before = storedByCode(today);
    std::map<QString, QString> inPreview;
    // The copy dialog is checked and set to 120%. Each time the preview appears, it is captured,
    // so the second run's preview replaces the first one's.
    prompts.onConfirm = [&inPreview](QDialog& dialog) {
        if (auto* choice = qobject_cast<TF_CotaEstoqueComercialCopiaDia*>(&dialog)) {
            // The previous day is proposed.
            EXPECT_EQ(choice->cmbDiaOrigem->currentText().left(10),
                      QLocale().toString(QDate::currentDate().addDays(-1), QStringLiteral("dd/MM/yyyy")));
            choice->edtPercentual->setValue(120);
        } else if (auto* preview = qobject_cast<TF_CotaEstoqueComercialPreviaPlano*>(&dialog)) {
            inPreview = previewed(*preview);
        }
    };
    onDetailScreen(session, 1, today, [&](Detail& detail) {
        ASSERT_TRUE(detail.btnCopiarDia->isEnabled());
        EXPECT_FALSE(detail.btnRatear->isVisible()) << "a day of products has nothing to split";
        // The first confirmation accepts the copy dialog and the second cancels the preview, so
        // nothing may be written.
        prompts.confirmations = {true, false};
        detail.btnCopiarDia->click();
        ASSERT_FALSE(inPreview.empty());
        EXPECT_EQ(storedByCode(today), before) << "cancelled: nothing written";

        prompts.confirmations = {true, true};
        detail.btnCopiarDia->click();
        const std::map<QString, QString> stored = storedByCode(today);
        // Every quota shown in the preview must be stored exactly as shown, and at least one of
        // them must differ from before.
        for (const auto& [code, after] : inPreview)
            EXPECT_EQ(stored.at(code), after) << code.toStdString();
        EXPECT_NE(stored, before);
        // The screen shows what was written.
        const int position = positionOf(detail.day().Q_Produto, QStringLiteral("CODIGO_PRODUTO"),
                                        inPreview.begin()->first.toDouble());
        EXPECT_EQ(shown(*detail.grdProdutos, position, QStringLiteral("QUANTIDADE")),
                  inPreview.begin()->second);
    });
}

TEST_F(DayPlanWindow, ASplitOfTheFocusedProductWritesItsTotalOverTheRegions) {
    const double today = dayOf(admin, 2, "data = current_date");
    onDetailScreen(session, 2, today, [&](Detail& detail) {
        ASSERT_TRUE(detail.btnRatear->isVisible());
        // Product 5 is focused, so the split applies to it.
        const int position = positionOf(detail.day().Q_Produto, QStringLiteral("SEQUENCIAL_PRODUTO"), 5);
        focusRow(*detail.grdProdutos, position);
        // The dialog proposes a split by product over 28 days; the total is set to 23.
        prompts.onConfirm = [](QDialog& dialog) {
            if (auto* choice = qobject_cast<TF_CotaEstoqueComercialRateio*>(&dialog)) {
                EXPECT_TRUE(choice->rbProduto->isChecked());
                EXPECT_EQ(choice->edtDias->value(), 28);
                choice->edtTotal->setValue(23);
            }
        };
        const std::string before = partRows(today);
        // First the preview is cancelled and the region rows must stay unchanged; then it is
        // accepted, and product 5's region quotas must add up to 23.
        prompts.confirmations = {true, false};
        detail.btnRatear->click();
        EXPECT_EQ(partRows(today), before);
        prompts.confirmations = {true, true};
        detail.btnRatear->click();
        EXPECT_EQ(admin.scalar("select sum(r.quantidade_inicial) from vorta_ven.disponibilidade_regiao r"
                               " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                               " where dp.sequencial_produto = 5 and dp.id_disponibilidade_venda = " +
                               id(today)),
                  "23");
        EXPECT_EQ(shown(*detail.grdProdutos,
                        positionOf(detail.day().Q_Produto, QStringLiteral("SEQUENCIAL_PRODUTO"), 5),
                        QStringLiteral("QUANTIDADE")),
                  QStringLiteral("23"));
    });
}

TEST_F(DayPlanWindow, TheCommandsAndTheirDialogsFollowTheLanguage) {
    const double today = dayOf(admin, 2, "data = current_date");
    onDetailScreen(session, 2, today, [&](Detail& detail) {
        ui::Language language;
        // The dialogs are built directly with the detail window as parent. The plan holds one
        // empty quota, so the preview has a row and its header can be read.
        TF_CotaEstoqueComercialRateio split(std::nullopt, {}, 0, false, &detail);
        quota::QuotaPlan plan;
        plan.quotas.push_back({});
        TF_CotaEstoqueComercialPreviaPlano preview(plan, QString(), &detail);
        const std::tuple<int, const char*, const char*, const char*, const char*> cases[] = {
            {ui::Language::English, "&Copy Day", "&Split", "Split over the Regions", "New Quota"},
            {ui::Language::Spanish, "&Copiar Día", "&Prorratear", "Prorratear entre las Regiones",
             "Cuota Nueva"},
            {ui::Language::Portuguese, "&Copiar Dia", "&Ratear", "Ratear entre as Regiões", "Cota Nova"},
        };
        for (const auto& [chosen, copy, splitCommand, splitTitle, after] : cases) {
            language.setActive(chosen);
            EXPECT_EQ(detail.btnCopiarDia->text(), QString::fromUtf8(copy));
            EXPECT_EQ(detail.btnRatear->text(), QString::fromUtf8(splitCommand));
            EXPECT_EQ(split.windowTitle(), QString::fromUtf8(splitTitle));
            EXPECT_EQ(preview.grdPlano->model()->headerData(QuotaPlanModel::After, Qt::Horizontal).toString(),
                      QString::fromUtf8(after));
        }
    });
}

// Opens the quota cell editor of a row and types text into it as a user does, key by key;
// the editor, or null when none opened.
QWidget* typeKeys(ui::DataGrid& grid, int position, const QString& field, const QString& text) {
    const QModelIndex cell =
        grid.model()->index(grid.model()->displayRow(position), grid.model()->columnOfField(field));
    if (!grid.view()->indexWidget(cell)) {
        grid.view()->setCurrentIndex(cell);
        grid.view()->edit(cell);
    }
    // The editor may be a line edit itself or may contain one; when neither holds, null is
    // returned.
    QWidget* editor = grid.view()->indexWidget(cell);
    auto* line = editor ? qobject_cast<QLineEdit*>(editor) : nullptr;
    if (editor && !line)
        line = editor->findChild<QLineEdit*>();
    if (!line)
        return nullptr;
    // Selecting everything first makes the typed text replace the current value.
    line->selectAll();
    QTest::keyClicks(line, text);
    return editor;
}

TEST_F(DayPlanWindow, AQuotaTypedBelowSoldAndReservedIsFlaggedWhileTypedAndNotAbove) {
    struct Case {
        int company;
        bool partRow;
    };
    // Company 1 edits the product grid, whose committed amount is sold plus reserved for a
    // campaign. Company 2 edits the region grid, which counts sold only.
    for (const Case test : {Case{1, false}, Case{2, true}}) {
        const double today = dayOf(admin, test.company, "data = current_date and id_campanha_fifo is null");
        onDetailScreen(session, test.company, today, [&](Detail& detail) {
            db::Dataset& products = detail.day().Q_Produto;
            // A row with something sold (and in the product layout, reserved).
            const QString sold =
                test.partRow ? QStringLiteral("VENDIDO") : QStringLiteral("QUANTIDADE_VENDA");
            int position = -1;
            double committed = 0;
            // Scans the rows for the first one whose committed amount is at least 2, so that
            // committed − 1 is still at least 1. In region mode the rows scanned belong to the
            // focused product, so every product is focused in turn.
            for (int product = 0; product < products.recordCount() && position < 0; ++product) {
                focusRow(*detail.grdProdutos, product);
                db::Dataset& rows =
                    test.partRow ? static_cast<db::Dataset&>(detail.day().Q_RegiaoVenda) : products;
                for (int row = 0; row < rows.recordCount() && position < 0; ++row) {
                    committed =
                        rows.valueAt(row, rows.fieldByName(sold).index()).toDouble() +
                        (test.partRow
                             ? 0
                             : rows.valueAt(row, rows.fieldByName("QUANTIDADE_CAMPANHA").index()).toDouble());
                    if (committed >= 2)
                        position = row;
                }
            }
            ASSERT_GE(position, 0);
            ui::DataGrid& grid = test.partRow ? *detail.grdRegiaoVenda : *detail.grdProdutos;
            const QString field =
                test.partRow ? QStringLiteral("QUANTIDADE_INICIAL") : QStringLiteral("QUANTIDADE");
            // With committed 5, typing "4" leaves the quota short by 1, so the label must show
            // "faltam 1" and the editor's tooltip must repeat it.
            QWidget* editor = typeKeys(grid, position, field, QString::number(committed - 1, 'f', 0));
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(detail.lblAvisoCota->isVisibleTo(&detail)) << test.company;
            EXPECT_TRUE(detail.lblAvisoCota->text().contains(QStringLiteral("faltam 1")))
                << detail.lblAvisoCota->text().toStdString();
            EXPECT_EQ(editor->toolTip(), detail.lblAvisoCota->text());

            // Typing exactly the committed amount clears both the label and the tooltip.
            typeKeys(grid, position, field, QString::number(committed, 'f', 0));
            EXPECT_FALSE(detail.lblAvisoCota->isVisibleTo(&detail)) << test.company;
            EXPECT_TRUE(editor->toolTip().isEmpty());
            // Left without taking the value: nothing is written or kept.
            QTest::keyClick(editor->focusProxy() ? editor->focusProxy() : editor, Qt::Key_Escape);
            EXPECT_FALSE(detail.lblAvisoCota->isVisibleTo(&detail));
        });
    }
}

} // namespace
