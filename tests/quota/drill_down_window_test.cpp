// What a sold or campaign figure of the detail screen is made of, opened from the screen.
#include "db/display_format.h"
#include "quota_day_session.h"
#include "read_back.h"
#include "screens/quota_formats.h"
#include "screens/tf_cota_estoque_comercial_pedidos.h"

#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Detail = TF_CotaEstoqueComercialDetalhe;
using Pedidos = TF_CotaEstoqueComercialPedidos;
using testsupport::numberOf;

const std::string kToday = "data = current_date and id_campanha_fifo is null";

// Runs check on the drill-down window that action opens, then closes it.
void whileShown(const std::function<void()>& action, const std::function<void(Pedidos&)>& check) {
    bool shown = false;
    std::function<void(QWidget*)> onModal = [&](QWidget* modal) {
        // The detail window stays the modal one until the drill-down is up.
        if (auto* drillDown = qobject_cast<Pedidos*>(modal)) {
            shown = true;
            check(*drillDown);
            drillDown->B_Sair->click();
        } else {
            testsupport::whenModal(onModal);
        }
    };
    testsupport::whenModal(onModal);
    action();
    EXPECT_TRUE(shown);
}

// Double-clicks the cell of a field in the grid's row of a dataset position.
void doubleClick(ui::DataGrid& grid, int position, const char* field) {
    const QModelIndex cell =
        grid.model()->index(grid.model()->displayRow(position), grid.model()->columnOfField(field));
    ASSERT_TRUE(cell.isValid()) << field;
    grid.view()->scrollTo(cell);
    // As a user's: a click, then the second press that the system reports as a double click.
    const QPoint center = grid.view()->visualRect(cell).center();
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, center);
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, center);
}

double sumOf(const db::Dataset& rows, const char* field) {
    double sum = 0;
    for (int position = 0; position < rows.recordCount(); ++position)
        sum += rows.valueAt(position, rows.fieldByName(field).index()).toDouble();
    return sum;
}

// The window's rows add up to the figure, and its footer shows the figure as the grid does.
void expectTotalIs(Pedidos& drillDown, double figure) {
    const db::Query& rows = drillDown.qryPedidos;
    EXPECT_GT(rows.recordCount(), 0);
    EXPECT_DOUBLE_EQ(sumOf(rows, "QUANTIDADE"), figure);
    EXPECT_TRUE(drillDown.grdPedidos->footerText().contains(db::displayText(figure, quota::kQuantityFormat)))
        << drillDown.grdPedidos->footerText().toStdString();
}

class DrillDownWindow : public testsupport::QuotaDaySession {
protected:
    // The product of a day's row whose figure is the largest.
    double productWithLargest(double day, const char* figure) {
        return numberOf(host.scalar("select sequencial_produto from vorta_ven.disponibilidade_produto"
                                    " where id_disponibilidade_venda = $1 order by " +
                                        std::string(figure) + " desc, sequencial_produto limit 1",
                                    {std::to_string(static_cast<long long>(day))}));
    }
};

// The product with the most sold units of today's day: its open orders, a row per item, add
// up to the figure; they are open orders of the company delivered on the day; the title names
// the product and the day; the export writes what the window shows.
TEST_F(DrillDownWindow, ADoubleClickOnTheSoldFigureListsTheOpenOrdersBehindIt) {
    const double day = dayOf(1, kToday);
    const double product = productWithLargest(day, "quantidade_venda");
    const QTemporaryDir folder;
    const QString file = folder.filePath("pedidos.xlsx");
    std::vector<std::string> orders;
    int rowCount = 0;
    inspectDay(1, day, [&](Detail& detail) {
        db::Query& products = detail.day().Q_Produto;
        ASSERT_TRUE(products.locate("SEQUENCIAL_PRODUTO", {product}));
        const double sold = products.fieldByName("QUANTIDADE_VENDA").asFloat();
        const QString description = products.fieldByName("DESCRICAO").asString();
        whileShown(
            [&] { doubleClick(*detail.grdProdutos, products.recNo(), "QUANTIDADE_VENDA"); },
            [&](Pedidos& drillDown) {
                expectTotalIs(drillDown, sold);
                EXPECT_TRUE(drillDown.lblTitulo->text().contains(description));
                EXPECT_TRUE(drillDown.lblTitulo->text().contains(
                    QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
                const db::Query& rows = drillDown.qryPedidos;
                rowCount = rows.recordCount();
                for (int position = 0; position < rowCount; ++position) {
                    EXPECT_EQ(rows.valueAt(position, rows.fieldByName("DATA_ENTREGA").index()).toDate(),
                              QDate::currentDate());
                    EXPECT_FALSE(rows.valueAt(position, rows.fieldByName("CLIENTE").index()).isNull());
                    orders.push_back(
                        db::displayText(rows.valueAt(position, rows.fieldByName("NUMERO_PEDIDO").index()), {})
                            .toStdString());
                }
                // Every column shows its contents whole: the customers' names are not cut.
                QTableView& view = *drillDown.grdPedidos->view();
                const QAbstractItemView& contents = view;
                for (int column = 0; column < view.model()->columnCount(); ++column) {
                    if (view.isColumnHidden(column))
                        continue;
                    EXPECT_GE(view.columnWidth(column), contents.sizeHintForColumn(column))
                        << view.model()->headerData(column, Qt::Horizontal).toString().toStdString();
                }
                prompts.files = {file};
                drillDown.btnExportar->click();
            });
    });
    std::string list;
    for (const std::string& order : orders)
        list += (list.empty() ? "" : ",") + order;
    EXPECT_EQ(
        host.scalar("select count(distinct numero_pedido) from vorta_ven.pedido where codigo_empresa = 1"
                    " and situacao = 'A' and data_entrega = current_date"
                    " and numero_pedido = any(string_to_array($1, ',')::numeric[])",
                    {list}),
        host.scalar("select count(distinct o) from unnest(string_to_array($1, ',')) o", {list}));

    const std::string cells =
        testsupport::readBack(testsupport::IndependentReader::Openpyxl, file.toStdString());
    EXPECT_NE(cells.find("x8\n"), std::string::npos) << cells;
    EXPECT_NE(cells.find("sheet"), std::string::npos);
    for (const char* caption :
         {"A1\ttext\tPedido", "B1\ttext\tCliente", "E1\ttext\tQuantidade", "H1\ttext\tSetor"})
        EXPECT_NE(cells.find(caption), std::string::npos) << caption << "\n" << cells;
    EXPECT_NE(cells.find("A" + std::to_string(rowCount + 1) + "\tnumber"), std::string::npos) << cells;
    EXPECT_EQ(cells.find("A" + std::to_string(rowCount + 2) + "\t"), std::string::npos) << cells;
}

struct CampaignCase {
    const char* day;
    const char* what;
};

// The campaign figure of the product with the most held units, on an ordinary day (every
// campaign valid that day) and on a campaign day (its own units and the other campaigns').
TEST_F(DrillDownWindow, ADoubleClickOnTheCampaignFigureListsTheCampaignsBehindIt) {
    const CampaignCase cases[] = {
        {"data = current_date and id_campanha_fifo is null", "ordinary day"},
        {"id_campanha_fifo = 1", "campaign day"},
    };
    for (const CampaignCase& c : cases) {
        SCOPED_TRACE(c.what);
        inspect(1, c.day, [&](Detail& detail) {
            db::Query& products = detail.day().Q_Produto;
            double largest = 0;
            int position = -1;
            for (int row = 0; row < products.recordCount(); ++row) {
                const double held =
                    products.valueAt(row, products.fieldByName("QUANTIDADE_CAMPANHA").index()).toDouble();
                if (held > largest) {
                    largest = held;
                    position = row;
                }
            }
            ASSERT_GE(position, 0) << "a product held for campaigns";
            whileShown([&] { doubleClick(*detail.grdProdutos, position, "PESO_CAMPANHA"); },
                       [&](Pedidos& drillDown) {
                           expectTotalIs(drillDown, largest);
                           EXPECT_EQ(drillDown.grdPedidos->model()->columnOfField("NUMERO_PEDIDO"), -1);
                           EXPECT_GE(drillDown.grdPedidos->model()->columnOfField("DESCRICAO"), 0);
                       });
        });
    }
}

// In a company that splits its quotas over regions, the "Pedidos" command with the focus on a
// region row lists that region's orders, adding up to the row's sold figure.
TEST_F(DrillDownWindow, TheOrdersCommandFollowsTheFocusedRegionRow) {
    const double day = dayOf(2, kToday);
    const double product = productWithLargest(day, "quantidade_venda");
    inspectDay(2, day, [&](Detail& detail) {
        db::Query& products = detail.day().Q_Produto;
        ASSERT_TRUE(products.locate("SEQUENCIAL_PRODUTO", {product}));
        db::Query& regions = detail.day().Q_RegiaoVenda;
        int position = -1;
        for (int row = 0; row < regions.recordCount() && position < 0; ++row)
            if (regions.valueAt(row, regions.fieldByName("VENDIDO").index()).toDouble() > 0)
                position = row;
        ASSERT_GE(position, 0) << "a region row with sales";
        regions.moveTo(position);
        const double sold = regions.fieldByName("VENDIDO").asFloat();
        const QString region = regions.fieldByName("NOME").asString();
        detail.grdRegiaoVenda->view()->setFocus();
        whileShown([&] { detail.btnPedidos->click(); },
                   [&](Pedidos& drillDown) {
                       expectTotalIs(drillDown, sold);
                       EXPECT_TRUE(drillDown.lblTitulo->text().contains(region));
                       const db::Query& rows = drillDown.qryPedidos;
                       for (int row = 0; row < rows.recordCount(); ++row)
                           EXPECT_EQ(rows.valueAt(row, rows.fieldByName("REGIAO").index()).toString(),
                                     region);
                   });
        // With the focus back on the products, the command lists every region's orders.
        detail.grdProdutos->view()->setFocus();
        whileShown([&] { detail.btnPedidos->click(); },
                   [&](Pedidos& drillDown) {
                       EXPECT_DOUBLE_EQ(sumOf(drillDown.qryPedidos, "QUANTIDADE"),
                                        products.fieldByName("QUANTIDADE_VENDA").asFloat());
                   });
    });
}

} // namespace
