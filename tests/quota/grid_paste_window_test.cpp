// Quotas pasted, filled, undone and redone in the detail window's grids are typed quotas: the
// day's rules say which cells take them, the live warning and the column filters treat them
// as typed, the save writes them as it writes typed ones, and what a grid cannot take is
// listed to the user once.
#include "detail_session.h"
#include "gui_support.h"
#include "ui/language.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace quotatest;

std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

class GridPaste : public testing::Test {
protected:
    double openDay(int company) {
        return dayOf(admin, company, "data = current_date and id_campanha_fifo is null");
    }

    // What the saves left of a product's quota on a day: the row and the history written for
    // it, without ids and times ("none" without a row).
    std::string savedAs(double day, int product) {
        return admin.scalar(
            "select coalesce(max(trim_scale(dp.quantidade) || '/' || trim_scale(dp.peso) || '/' ||"
            "  trim_scale(dp.quantidade_venda) || ' log: ' ||"
            "  coalesce((select string_agg(l.nome_campo || ' ' || coalesce(l.valor_anterior, '-') || '>' ||"
            "                              coalesce(l.valor_atual, '-') || ' by ' || l.usuario, ', '"
            "                              order by l.nome_campo, l.id_parametro_log)"
            "              from vorta.parametro_log l"
            "             where l.nome_tabela = 'VORTA_VEN.DISPONIBILIDADE_PRODUTO'"
            "               and l.chave_tabela::numeric = dp.id_disponibilidade_produto), '') || ' audit: ' "
            "||"
            "  coalesce((select string_agg(a.operacao || ' by ' || a.usuario, ', ' order by "
            "a.id_log_auditoria)"
            "              from quorvel$aud.log_auditoria a"
            "             where a.dono = 'VORTA_VEN' and a.tabela = 'DISPONIBILIDADE_PRODUTO'"
            "               and a.chave = dp.id_disponibilidade_produto), '')), 'none')"
            "  from vorta_ven.disponibilidade_produto dp"
            " where dp.id_disponibilidade_venda = " +
            id(day) + " and dp.sequencial_produto = " + std::to_string(product));
    }

    std::string stored(double day, int product) {
        return admin.scalar("select coalesce(max(trim_scale(quantidade))::text, 'none')"
                            "  from vorta_ven.disponibilidade_produto"
                            " where id_disponibilidade_venda = " +
                            id(day) + " and sequencial_produto = " + std::to_string(product));
    }

    // The stored quota of a product's region on a day ("none" without a row).
    std::string storedRegion(double day, double product, double region) {
        return admin.scalar("select coalesce(max(trim_scale(r.quantidade_inicial))::text, 'none')"
                            "  from vorta_ven.disponibilidade_regiao r"
                            "  join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                            " where dp.id_disponibilidade_venda = " +
                            id(day) + " and dp.sequencial_produto = " + id(product) +
                            " and r.sequencial_regiao_venda = " + id(region));
    }

    static void focusQuota(ui::DataGrid& grid, int position, const QString& field) {
        grid.focusCell(grid.model()->displayRow(position), grid.model()->columnOfField(field));
    }

    // A key field's value in a grid's row as shown.
    static double keyAt(const ui::DataGrid& grid, int row, const QString& field) {
        const db::Dataset& rows = grid.model()->dataset();
        return rows.valueAt(grid.model()->datasetRow(row), rows.fieldByName(field).index()).toDouble();
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    Session session{database, "demo_gerente"};
    testsupport::ScriptedPrompts prompts;
};

// The same quota, pasted into one product and typed into another of the same weight and
// state, leaves the same row and the same history.
TEST_F(GridPaste, APastedQuotaIsSavedLikeATypedOne) {
    const double day = openDay(1);
    admin.exec("update vorta_ven.produto set peso_liquido = 2.5 where sequencial_produto in (1, 2);"
               "delete from vorta_ven.pedido_item where sequencial_produto in (1, 2);"
               "delete from vorta_ven.disponibilidade_produto where sequencial_produto in (1, 2)"
               "   and id_disponibilidade_venda = " +
               id(day));
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        ui::DataGrid& grid = *detail.grdProdutos;
        const db::Dataset& rows = detail.day().Q_Produto;
        focusQuota(grid, positionOf(rows, "SEQUENCIAL_PRODUTO", 1), "QUANTIDADE");
        EXPECT_TRUE(grid.editing()->paste("1.234\n").empty());
        ASSERT_TRUE(typeProductQuota(detail, 2, 1234));
        EXPECT_TRUE(detail.day().hasUnsavedQuotas());
        EXPECT_EQ(stored(day, 1), "none") << "nothing is written before the save";
        detail.B_Grava->click();
    });
    const std::string pasted = savedAs(day, 1);
    EXPECT_EQ(pasted, savedAs(day, 2));
    EXPECT_EQ(pasted.substr(0, 7), "1234/30") << pasted;
}

// A block pasted into a sorted and filtered grid goes into the rows it shows; a bad cell and
// the row past the last shown are listed once; the live warning speaks of the pasted quota
// below what is sold; a pasted row the filter hides afterwards still goes back with an undo,
// comes again with a redo, and is saved.
TEST_F(GridPaste, ABlockPastedIntoAFilteredGridIsTypedIntoTheRowsItShows) {
    const double day = openDay(1);
    // Products 1 to 3 listed as C, B, A by descending description; product 1 sold 20 (and has
    // units reserved by campaigns).
    admin.exec("update vorta_ven.produto set descricao = case sequencial_produto when 1 then 'COLAR C'"
               " when 2 then 'COLAR B' else 'COLAR A' end where sequencial_produto in (1, 2, 3);"
               "insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto,"
               " id_disponibilidade_venda, sequencial_produto, quantidade, quantidade_venda)"
               " values (990001, " +
               id(day) +
               ", 1, 30, 20) on conflict (id_disponibilidade_venda, sequencial_produto)"
               " do update set quantidade = 30, quantidade_venda = 20");
    const std::string second = stored(day, 2);
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        detail.ckbFiltrosDinamicos->setChecked(true);
        ui::DataGrid& grid = *detail.grdProdutos;
        ASSERT_TRUE(grid.columnFiltersEnabled());
        const int description = grid.model()->columnOfField("DESCRICAO");
        grid.setColumnFilter(description, {{"COLAR A", "COLAR B", "COLAR C"}, {}});
        grid.sortBy(description, ui::SortOrder::Descending);
        ASSERT_EQ(grid.model()->rowCount(), 3);
        const db::Dataset& rows = detail.day().Q_Produto;
        // A product's quota, also while the filters hide its row.
        const auto quota = [&](int product) {
            return rows
                .valueAt(positionOf(rows, "SEQUENCIAL_PRODUTO", product),
                         rows.fieldByName("QUANTIDADE").index())
                .toDouble();
        };
        const double third = quota(3);
        grid.focusCell(0, grid.model()->columnOfField("QUANTIDADE"));

        prompts.clipboard = "5\r\nabc\r\n7\r\n8\r\n";
        QTest::keyClick(grid.view(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages.front(),
                  "Estas células ficaram como estavam:\n"
                  "Produto 1002, Cota Estoque - Quantidade: \"abc\" (não é um número)\n"
                  "Linha 4, coluna 1 do bloco: \"8\" (além da última linha da grade)");
        EXPECT_EQ(quota(1), 5);
        EXPECT_EQ(quota(3), 7);
        EXPECT_TRUE(detail.lblAvisoCota->isVisibleTo(&detail));
        EXPECT_TRUE(detail.lblAvisoCota->text().contains("Cota 5 abaixo do vendido (20)"))
            << detail.lblAvisoCota->text().toStdString();

        grid.setColumnFilter(description, {{"COLAR B"}, {}});
        ASSERT_EQ(grid.model()->rowCount(), 1);
        QTest::keyClick(grid.view(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(quota(1), 30);
        EXPECT_EQ(quota(3), third);
        QTest::keyClick(grid.view(), Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(quota(1), 5);
        EXPECT_EQ(quota(3), 7);
        detail.B_Grava->click();
    });
    EXPECT_EQ(stored(day, 1), "5");
    EXPECT_EQ(stored(day, 3), "7");
    EXPECT_EQ(stored(day, 2), second);
}

// A region grid writes each posted quota at once, pasted ones too; the focus stays on the
// block, the product row shows the regions' total, and an undo writes the old values back.
TEST_F(GridPaste, ABlockPastedIntoTheRegionGridIsWrittenRowByRowAsTyped) {
    const double day = openDay(2);
    onDetailScreen(session, 2, day, [&](Detail& detail) {
        ui::DataGrid& grid = *detail.grdRegiaoVenda;
        ASSERT_GE(grid.model()->rowCount(), 3);
        // The product whose regions the grid lists.
        const double product = detail.day().Q_Produto.fieldByName("SEQUENCIAL_PRODUTO").asFloat();
        double regions[3];
        std::string before[3];
        for (int row = 0; row < 3; ++row) {
            regions[row] = keyAt(grid, row, "SEQUENCIAL_REGIAO_VENDA");
            before[row] = storedRegion(day, product, regions[row]);
        }
        grid.focusCell(0, grid.model()->columnOfField("QUANTIDADE_INICIAL"));
        grid.editing()->paste("5\n-1\n7");
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.focusedRow(), 0) << "the focus stays on the block";
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages.front().endsWith("\"-1\" (cota negativa)"))
            << prompts.messages.front().toStdString();
        EXPECT_EQ(storedRegion(day, product, regions[0]), "5");
        EXPECT_EQ(storedRegion(day, product, regions[1]), before[1]);
        EXPECT_EQ(storedRegion(day, product, regions[2]), "7");
        EXPECT_EQ(admin.scalar("select dp.quantidade = (select sum(r.quantidade_inicial)"
                               "   from vorta_ven.disponibilidade_regiao r"
                               "  where r.id_disponibilidade_produto = dp.id_disponibilidade_produto)"
                               "  from vorta_ven.disponibilidade_produto dp"
                               " where dp.id_disponibilidade_venda = " +
                               id(day) + " and dp.sequencial_produto = " + id(product)),
                  "t");
        EXPECT_FALSE(detail.day().hasUnsavedQuotas());

        ASSERT_TRUE(grid.editing()->undo());
        for (int row : {0, 2}) {
            // A region that had no quota row keeps one with 0.
            EXPECT_EQ(storedRegion(day, product, regions[row]), before[row] == "none" ? "0" : before[row])
                << row;
        }
    });
}

// The cells that take no quota say why, in the user's language.
TEST_F(GridPaste, CellsThatTakeNoQuotaSayWhy) {
    struct Case {
        const char* name;
        int company;
        const char* day;
        const char* reason;
    };
    const Case cases[] = {
        {"a locked day", 1, "data = current_date - 1", "dia bloqueado"},
        {"a campaign day", 1, "id_campanha_fifo is not null", "dia de campanha"},
        {"a product's quota in the region layout", 2, "data = current_date", "soma das regiões"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        prompts.messages.clear();
        onDetailScreen(session, each.company, dayOf(admin, each.company, each.day), [&](Detail& detail) {
            ui::DataGrid& grid = *detail.grdProdutos;
            ASSERT_GT(grid.model()->rowCount(), 0);
            grid.focusCell(0, grid.model()->columnOfField("QUANTIDADE"));
            const auto refused = grid.editing()->paste("5");
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused.front().reason, each.reason);
            EXPECT_FALSE(detail.day().hasUnsavedQuotas());
        });
        EXPECT_EQ(prompts.messages.size(), 1);
    }
    onDetailScreen(session, 1, dayOf(admin, 1, "data = current_date - 1"), [&](Detail& detail) {
        ui::Language language;
        language.setActive(ui::Language::English);
        ui::DataGrid& grid = *detail.grdProdutos;
        EXPECT_EQ(grid.editing()->actions().value(1)->text(), "Paste");
        grid.focusCell(0, grid.model()->columnOfField("QUANTIDADE"));
        EXPECT_EQ(grid.editing()->paste("5").front().reason, "day locked");
        language.setActive(ui::Language::Portuguese);
    });
}

// The popup menu of each grid carries that grid's commands above its own item; a fill down
// from it copies the top quota over the selection, and the save writes it.
TEST_F(GridPaste, ThePopupMenuFillsDownAndTheSaveWritesIt) {
    const double day = openDay(1);
    std::vector<int> products;
    onDetailScreen(session, 1, day, [&](Detail& detail) {
        ui::DataGrid& grid = *detail.grdProdutos;
        const QPoint inside = grid.view()->viewport()->rect().center();
        QTest::mouseClick(grid.view()->viewport(), Qt::RightButton, {}, inside);
        const QList<QAction*> shown = detail.PopupMenu2->actions();
        ASSERT_GE(shown.size(), 6);
        EXPECT_EQ(shown.mid(0, 6), grid.editing()->actions());
        EXPECT_TRUE(shown.contains(detail.Expandir1));
        detail.PopupMenu2->hide();

        const int quota = grid.model()->columnOfField("QUANTIDADE");
        grid.focusCell(0, quota);
        ASSERT_TRUE(typeProductQuota(detail, keyAt(grid, 0, "SEQUENCIAL_PRODUTO"), 4321));
        QItemSelectionModel& selection = *grid.view()->selectionModel();
        selection.select(QItemSelection(grid.model()->index(0, quota), grid.model()->index(2, quota)),
                         QItemSelectionModel::ClearAndSelect);
        shown.at(2)->trigger();
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(grid.model()->index(row, quota).data().toString(), "4.321") << row;
            products.push_back(static_cast<int>(keyAt(grid, row, "SEQUENCIAL_PRODUTO")));
        }
        detail.B_Grava->click();
    });
    for (const int product : products)
        EXPECT_EQ(stored(day, product), "4321") << product;
}

} // namespace
