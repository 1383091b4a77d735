/*
 * Tests the quota detail screen, each test opening a day of a company through the inherited
 * session's inspect with a condition on vorta_ven.disponibilidade_venda. DetailScreen checks how
 * the day's state, the company's mode ('P' for company 1, 'R' for 2, 'S' for 3) and the user's
 * update right lay the screen out. ProductStatement binds the product statement directly, with the
 * parameters the screen uses, and compares its rows with sums taken in SQL. ProductEditing
 * prepares day 960 before each test and types quotas into its product rows. Data is changed
 * through a separate connection before the screen is opened.
 */
#include "db/connection.h"
#include "db/display_format.h"
#include "engine/quota_statements.h"
#include "gui_support.h"
#include "quota_day_session.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "test_database.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

using Detail = TF_CotaEstoqueComercialDetalhe;

using testsupport::numberOf;

// A key in statement text, whatever the process's locale.
std::string id(double key) {
    // The cast drops the fraction, so 950.0 becomes "950", where to_string on the double would
    // give "950.000000".
    return std::to_string(static_cast<long long>(key));
}

// Adds only a lookup of a grid's column by the field it shows.
class DetailScreen : public testsupport::QuotaDaySession {
protected:
    static const ui::GridColumn& column(const ui::DataGrid* grid, const QString& field) {
        return grid->model()->column(grid->model()->columnOfField(field));
    }
};

// The five properties the case table below fixes for each day state and mode.
struct Layout {
    bool quotaEditable;
    bool highlighted;
    bool availableShown;
    bool breakdownShown;
    bool saveEnabled;
};

Layout layoutOf(Detail& detail) {
    const ui::GridColumn& quota =
        detail.grdProdutos->model()->column(detail.grdProdutos->model()->columnOfField("QUANTIDADE"));
    const ui::GridColumn& available =
        detail.grdProdutos->model()->column(detail.grdProdutos->model()->columnOfField("QUANTIDADE_DISPO"));
    // Quota editable means the QUANTIDADE column is not read-only; highlighted means that column
    // has a background colour; the breakdown counts as shown when the region/sector group box is
    // visible.
    return {!quota.readOnly, quota.background.has_value(), available.visible,
            detail.rgGrupoRegiaoSetor->isVisible(), detail.B_Grava->isEnabled()};
}

TEST_F(DetailScreen, EachDayStateAndModeLaysTheScreenOut) {
    // Adds day 950 thirty days in the past, picked by id as the 'P locked' case.
    database.connect().exec(
        "insert into vorta_ven.disponibilidade_venda values (950, 1, current_date - 30, null)");
    struct Case {
        int company;
        std::string day;
        bool quotaEditable, highlighted, availableShown, breakdownShown, saveEnabled;
    };
    // Today's open day is the only case with an editable, highlighted quota; the past day shows
    // nothing and cannot be saved; a campaign day shows the availability but cannot be saved; in
    // the breakdown modes the product quota stays read-only while saving is allowed.
    const Case cases[] = {
        {1, "data = current_date and id_campanha_fifo is null", true, true, true, false, true}, // P open
        {1, "id_disponibilidade_venda = 950", false, false, false, false, false},               // P locked
        {1, "id_campanha_fifo is not null", false, false, true, false, false},                  // campaign
        {2, "data = current_date", false, false, false, true, true}, // R, latest day
        {3, "data = current_date", false, false, false, true, true}, // S
    };
    for (const Case& c : cases) {
        inspect(c.company, c.day, [&](Detail& detail) {
            const Layout layout = layoutOf(detail);
            EXPECT_EQ(layout.quotaEditable, c.quotaEditable) << c.company << " " << c.day;
            EXPECT_EQ(layout.highlighted, c.highlighted) << c.company << " " << c.day;
            EXPECT_EQ(layout.availableShown, c.availableShown) << c.company << " " << c.day;
            EXPECT_EQ(layout.breakdownShown, c.breakdownShown) << c.company << " " << c.day;
            EXPECT_EQ(layout.saveEnabled, c.saveEnabled) << c.company << " " << c.day;
            // The campaign panel shows only for the case whose condition holds "not null", the
            // campaign day.
            EXPECT_EQ(detail.PnCampanha->isVisible(), c.day.find("not null") != std::string::npos);
            if (c.breakdownShown) {
                // Company 2 breaks the quota down by region and company 3 by sector; only the
                // matching grid is visible, the group box is titled after it, its initial quantity
                // can be edited and its query is open.
                const bool regions = c.company == 2;
                ui::DataGrid* grid = regions ? detail.grdRegiaoVenda : detail.grdSetorVenda;
                EXPECT_TRUE(grid->isVisible());
                EXPECT_FALSE((regions ? detail.grdSetorVenda : detail.grdRegiaoVenda)->isVisible());
                EXPECT_EQ(detail.rgGrupoRegiaoSetor->title(), regions ? "Região Venda" : "Setor Venda");
                EXPECT_FALSE(column(grid, "QUANTIDADE_INICIAL").readOnly);
                EXPECT_TRUE((regions ? detail.day().Q_RegiaoVenda : detail.day().Q_SetorVenda).isActive());
            }
        });
    }
}

TEST_F(DetailScreen, AUserWithoutTheUpdateRightEditsNothing) {
    // With pode_alterar turned off, the open day that would otherwise be editable shows a
    // read-only quota and no save.
    database.connect().exec(
        "update vorta.direito_usuario set pode_alterar = false where usuario = 'demo_gerente'");
    inspect(1, "data = current_date and id_campanha_fifo is null", [](Detail& detail) {
        EXPECT_FALSE(layoutOf(detail).quotaEditable);
        EXPECT_FALSE(detail.B_Grava->isEnabled());
    });
}

// The product statement run as the screen binds it.
class ProductStatement : public testsupport::QuotaDaySession {
protected:
    // Maps each SEQUENCIAL_PRODUTO to its QUANTIDADE and QUANTIDADE_CAMPANHA; the validity end is
    // bound at midnight of date, SEQUENCIAL_LINHA is always 0, and a repeated product keeps its
    // last row.
    std::map<double, std::pair<double, double>>
    quotaAndCampaign(double day, double campaign, const QDate& date, double company, const QString& mode) {
        db::Query products(connection);
        products.setSql(quota::productQuotas());
        products.param("ID_DISPONIBILIDADE_VENDA").setFloat(day);
        products.param("ID_CAMPANHA_FIFO").setFloat(campaign);
        products.param("VIGENCIA_FINAL").setDateTime(QDateTime(date, QTime(0, 0)));
        products.param("CODIGO_EMPRESA").setFloat(company);
        products.param("TIPO_COTACAO").setText(mode);
        products.param("SEQUENCIAL_LINHA").setInteger(0);
        products.open();
        std::map<double, std::pair<double, double>> rows;
        for (products.first(); !products.eof(); products.next())
            rows[products.fieldByName("SEQUENCIAL_PRODUTO").asFloat()] = {
                products.fieldByName("QUANTIDADE").asFloat(),
                products.fieldByName("QUANTIDADE_CAMPANHA").asFloat()};
        return rows;
    }

    double number(const std::string& sql) { return numberOf(host.scalar(sql)); }
};

// The campaign figure of an ordinary day is the day's own campaign units plus what valid campaigns
// of company 1 reserve for the product.
TEST_F(ProductStatement, CampaignReservationsCountWithTheParameterAndInsideTheValidity) {
    const double day =
        number("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda where codigo_empresa = 1"
               " and data = current_date and id_campanha_fifo is null");
    const double product =
        number("select min(sequencial_produto) from vorta_ven.campanha_fifo_item where id_campanha_fifo = 1");
    // Reservations count only from campaigns whose validity includes today.
    const double reserved =
        number("select sum(i.quantidade_disponivel) from vorta_ven.campanha_fifo_item i"
               " join vorta_ven.campanha_fifo c using (id_campanha_fifo)"
               " where c.codigo_empresa = 1 and current_date between c.data_vigencia_inicial"
               " and c.data_vigencia_final and i.sequencial_produto = " +
               id(product));
    // Zero when the day has no row for the product.
    const double own =
        number("select coalesce(max(quantidade_campanha), 0) from vorta_ven.disponibilidade_produto"
               " where id_disponibilidade_venda = " +
               id(day) + " and sequencial_produto = " + id(product));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(quotaAndCampaign(day, 0, today, 1, "P").at(product).second, own + reserved);
    // With the validity end five years ahead, today's reservations no longer count and only the
    // day's own units remain.
    EXPECT_EQ(quotaAndCampaign(day, 0, today.addYears(5), 1, "P").at(product).second,
              own); // outside validity
    // Setting fifo_descontar_qtd_reservada to 0 stops reservations from counting even inside the
    // validity.
    database.connect().exec(
        "update vorta_ven.parametros set fifo_descontar_qtd_reservada = 0 where codigo_empresa = 1");
    EXPECT_EQ(quotaAndCampaign(day, 0, today, 1, "P").at(product).second, own);
    const double activeProducts =
        number("select count(*) from vorta_ven.produto p join vorta_mat.material m"
               " using (codigo_material) where m.situacao = 'D' and m.tipo_material = 'P'");
    // An ordinary day lists one row for each product whose material has state 'D' and type 'P'.
    EXPECT_EQ(quotaAndCampaign(day, 0, today, 1, "P").size(), activeProducts);
}

// A campaign day lists exactly the products that have a disponibilidade_produto row for it, and
// the same day in mode 'R' lists none.
TEST_F(ProductStatement, ACampaignDayListsOnlyProductsWithAQuotaRow) {
    const double day = number(
        "select id_disponibilidade_venda from vorta_ven.disponibilidade_venda where id_campanha_fifo = 1");
    const auto rows = quotaAndCampaign(day, 1, QDate::currentDate().addDays(1), 1, "P");
    EXPECT_EQ(
        rows.size(),
        number("select count(*) from vorta_ven.disponibilidade_produto where id_disponibilidade_venda = " +
               id(day)));
    EXPECT_TRUE(quotaAndCampaign(day, 1, QDate::currentDate().addDays(1), 1, "R").empty());
}

// In modes 'R' and 'S', a product's quota is the sum of its breakdown rows, so the grid total
// equals the breakdown's quantidade_inicial total.
TEST_F(ProductStatement, BreakdownModesSumTheirRows) {
    struct Case {
        int company;
        const char* mode;
        const char* table;
    };
    for (const Case& c : {Case{2, "R", "disponibilidade_regiao"}, Case{3, "S", "disponibilidade_setor"}}) {
        // The newest day of the company that has at least one breakdown row.
        const double day =
            number("select max(id_disponibilidade_venda) from vorta_ven.disponibilidade_venda dv where "
                   "codigo_empresa = " +
                   std::to_string(c.company) +
                   " and exists (select 1 from vorta_ven.disponibilidade_produto dp"
                   " join vorta_ven." +
                   c.table +
                   " r using (id_disponibilidade_produto)"
                   " where dp.id_disponibilidade_venda = dv.id_disponibilidade_venda)");
        const auto rows = quotaAndCampaign(day, 0, QDate::currentDate(), c.company, c.mode);
        double total = 0;
        for (const auto& [product, values] : rows)
            total += values.first;
        EXPECT_EQ(
            total,
            number(std::string("select sum(r.quantidade_inicial) from vorta_ven.disponibilidade_produto dp"
                               " join vorta_ven.") +
                   c.table +
                   " r using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = " + id(day)))
            << c.mode;
    }
}

// Typing product quotas on an open day of company 1 (mode 'P').
class ProductEditing : public DetailScreen {
protected:
    // Product 1 weighs 2.5 and product 2 has no weight; day 960, thirty days ahead, holds product
    // 1 with quota 10, weight 25 and 4 sold, product 2 with nothing, and product 3 with quota 10
    // and nothing sold.
    void SetUp() override {
        DetailScreen::SetUp();
        database.connect().exec(
            "update vorta_ven.produto set peso_liquido = 2.5 where sequencial_produto = 1;"
            "update vorta_ven.produto set peso_liquido = null where sequencial_produto = 2;"
            "insert into vorta_ven.disponibilidade_venda values (960, 1, current_date + 30, null);"
            "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
            "id_disponibilidade_venda,"
            " sequencial_produto, quantidade, peso, quantidade_venda) values"
            " (9601, 960, 1, 10, 25, 4), (9602, 960, 2, 0, 0, 0), (9603, 960, 3, 10, 0, 0)");
    }

    // Types a quantity for a product and returns its quota, weight and availability.
    static std::tuple<double, double, double> type(Detail& detail, double product, double quantity) {
        // Edits the dataset directly rather than through the grid; the values are read after post,
        // so the fields the screen recalculates are included.
        db::Query& rows = detail.day().Q_Produto;
        EXPECT_TRUE(rows.locate("SEQUENCIAL_PRODUTO", {product}));
        rows.edit();
        rows.fieldByName("QUANTIDADE").setFloat(quantity);
        rows.post();
        return {rows.fieldByName("QUANTIDADE").asFloat(), rows.fieldByName("PESO").asFloat(),
                rows.fieldByName("QUANTIDADE_DISPO").asFloat()};
    }
};

TEST_F(ProductEditing, TheZeroRuleWeightAndAvailability) {
    const QString warning =
        "Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será utilizado a "
        "Quantidade Vendida.";
    inspect(1, "id_disponibilidade_venda = 960", [&](Detail& detail) {
        struct Case {
            double product, typed, quota, weight, available;
            bool warned;
        };
        // The cases run in order on the same rows: product 1 typed 0 falls back to its 4 sold
        // (weight 4 × 2.5 = 10) and warns; typed 3 it gives weight 7.5 and availability 3 − 4 =
        // −1; typed 10, weight 25 and availability 6; product 2, which has no weight, typed 7
        // gives weight 0 and availability 7.
        for (const Case& c :
             {Case{1, 0, 4, 10, 0, true}, Case{2, 0, 0, 0, 0, false}, Case{3, 0, 0, 0, 0, false},
              Case{1, 3, 3, 7.5, -1, false}, Case{1, 10, 10, 25, 6, false}, Case{2, 7, 7, 0, 7, false}}) {
            // Cleared so each case is judged only by its own message.
            prompts.messages.clear();
            const auto [quota, weight, available] = type(detail, c.product, c.typed);
            EXPECT_EQ(quota, c.quota) << c.product << " " << c.typed;
            EXPECT_EQ(weight, c.weight) << c.product << " " << c.typed;
            EXPECT_EQ(available, c.available) << c.product << " " << c.typed;
            // The warning waits until the cell's commit is over.
            QCoreApplication::processEvents();
            EXPECT_EQ(prompts.messages, c.warned ? QStringList{warning} : QStringList{}) << c.product;
        }
        // Leaves product 1 at 3, availability −1, for the drawing and weight checks below.
        type(detail, 1, 3);
        const int position = detail.day().Q_Produto.recNo();
        // Available -1: the row is drawn in red once another row holds the selection.
        {
            QTableView* view = detail.grdProdutos->view();
            const int row = detail.grdProdutos->model()->displayRow(position);
            // Moves the selection to another row, row 1 when this one is displayed first, since a
            // selected row is not drawn in its own colour.
            detail.grdProdutos->focusCell(row == 0 ? 1 : 0, 2);
            view->scrollTo(detail.grdProdutos->model()->index(row, 0));
            // Converting to RGB32 lets pixelColor be compared with pure red exactly.
            const QImage image = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Column 1 of the row is scanned pixel by pixel and the scan stops at the first red
            // one.
            const QRect cell = view->visualRect(detail.grdProdutos->model()->index(row, 1));
            bool red = false;
            for (int y = cell.top(); y <= cell.bottom() && !red; ++y)
                for (int x = cell.left(); x <= cell.right() && !red; ++x)
                    red = image.pixelColor(x, y) == QColor(Qt::red);
            EXPECT_TRUE(red);
        }
        const QModelIndex cell =
            detail.grdProdutos->model()->index(detail.grdProdutos->model()->displayRow(position), 0);
        // Column 3 shows the weight 7.5 formatted with the screen's mask, in whatever form
        // db::formatNumber gives for the locale.
        EXPECT_EQ(detail.grdProdutos->model()
                      ->data(detail.grdProdutos->model()->index(cell.row(), 3), Qt::DisplayRole)
                      .toString(),
                  db::formatNumber(7.5, "###,###,##0.000"));
        // The edits stay pending in the dataset, not yet applied.
        EXPECT_TRUE(detail.day().Q_Produto.updatesPending());
    });
}

} // namespace
