/*
 * Exercises the detail screen's quota breakdown: company 2 splits a product's quota over sales
 * regions, and company 3 splits it over sectors. SetUp sets the net weight of products 1 and 2 and
 * replaces the orders of products 1 to 3 with today's known orders. Each test opens the screen
 * through onDetailScreen, focuses a product and types into the region or sector grid. It then
 * compares three things: what the grid shows, the Q_Produto row, and the committed rows read over
 * the separate admin connection. That connection only sees committed data, so a match proves the
 * value was written.
 */
#include "detail_session.h"
#include "gui_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace quotatest;

// This is the field a user types a quota into, in both the region grid and the sector grid.
const QString kQuota = QStringLiteral("QUANTIDADE_INICIAL");

// A breakdown kind as the tests use it: the company whose mode it is, its rows' table and
// key, and a product and region or sector with 20 units on order today.
struct Kind {
    int company;
    const char* table;
    const char* key;
    double product;
    double part;
};

// Company 2 splits its quotas over sales regions and keeps only today's day open; company 3
// splits them over sectors. Product 1 (net weight 2.5) has no quota row today at company 2
// and 20 units on order in region 7 (Serra Gaúcha, sector 1); product 2 (net weight 2.5)
// has none at company 3 and 20 units on order in region 12 (Recife, sector 3). Product 3
// has region quotas today at company 2 and 12 units on order in region 7. Nothing else of
// theirs is on order.
const Kind kRegions{2, "disponibilidade_regiao", "SEQUENCIAL_REGIAO_VENDA", 1, 7};
const Kind kSectors{3, "disponibilidade_setor", "SEQUENCIAL_SETOR_VENDA", 2, 3};

class Breakdown : public testing::Test {
protected:
    void SetUp() override {
        // Deleting every order item of products 1 to 3 first makes the items inserted here the
        // only ones. Sold counts are therefore exactly 20 and 12.
        admin.exec("update vorta_ven.produto set peso_liquido = 2.5 where sequencial_produto in (1, 2);"
                   "delete from vorta_ven.pedido_item where sequencial_produto in (1, 2, 3);"
                   "insert into vorta_ven.pedido values (900001, 2, current_date, 7, 'A'),"
                   " (900002, 3, current_date, 12, 'A');"
                   "insert into vorta_ven.pedido_item values (900001, 1, 1, 20), (900001, 2, 3, 12),"
                   " (900002, 1, 2, 20)");
    }

    // Gives the id of the company's day row for the current date, which the quota rows hang from.
    double today(const Kind& kind) { return dayOf(admin, kind.company, "data = current_date"); }

    // Quota and sold units of a product's region or sector row today, as committed.
    std::string stored(const Kind& kind, double product, double part) {
        // Returns "quota/sold". trim_scale drops trailing zeros, so a typed 50 with 20 sold reads
        // "50/20". The ids are held as doubles and cast to whole numbers for the query parameters.
        return admin.scalar(
            std::string("select trim_scale(dr.quantidade_inicial) || '/' || trim_scale(dr.vendido)"
                        "  from vorta_ven.") +
                kind.table +
                " dr"
                "  join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
                " where dp.id_disponibilidade_venda = $1 and dp.sequencial_produto = $2"
                "   and dr." +
                kind.key + " = $3",
            {std::to_string(static_cast<long long>(today(kind))),
             std::to_string(static_cast<long long>(product)), std::to_string(static_cast<long long>(part))});
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    Session session{database, "demo_gerente"};
    testsupport::ScriptedPrompts prompts;
};

// QRect's bottom and right are inclusive, hence <=. The scan stops at the first pixel that matches
// exactly.
bool hasPixel(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

TEST_F(Breakdown, ATypedQuotaIsWrittenAtOnceAndRolledUpIntoTheProduct) {
    for (const Kind& kind : {kRegions, kSectors}) {
        onDetailScreen(session, kind.company, today(kind), [&](Detail& detail) {
            const int product = positionOf(detail.day().Q_Produto, "SEQUENCIAL_PRODUTO", kind.product);
            ASSERT_GE(product, 0) << kind.table;
            focusRow(*detail.grdProdutos, product);
            // Company 2 works with regions and company 3 with sectors, so the grid and query are
            // chosen from the company.
            const bool regions = kind.company == kRegions.company;
            ui::DataGrid& parts = regions ? *detail.grdRegiaoVenda : *detail.grdSetorVenda;
            const int part = positionOf(regions ? detail.day().Q_RegiaoVenda : detail.day().Q_SetorVenda,
                                        kind.key, kind.part);
            ASSERT_GE(part, 0) << kind.table;
            // Empty before typing, because the product has no quota row today.
            EXPECT_EQ(shown(parts, part, kQuota), "") << kind.table;

            ASSERT_TRUE(type(parts, part, kQuota, 50.0));
            EXPECT_EQ(stored(kind, kind.product, kind.part), "50/20") << kind.table;
            const std::pair<const char*, const char*> rowShown[] = {
                {"QUANTIDADE_INICIAL", "50"}, {"PESO_INICIAL", "125,000"},     {"VENDIDO", "20"},
                {"PESO_VENDIDO", "50,000"},   {"QUANTIDADE_DISPONIVEL", "30"}, {"PESO_DISPONIVEL", "75,000"}};
            for (const auto& [field, text] : rowShown)
                EXPECT_EQ(shown(parts, part, field), text) << kind.table << " " << field;
            db::Query& products = detail.day().Q_Produto;
            EXPECT_EQ(products.recNo(), product);
            EXPECT_EQ(products.fieldByName("QUANTIDADE").asFloat(), 50);
            EXPECT_EQ(products.fieldByName("PESO").asFloat(), 125);
            EXPECT_EQ(products.fieldByName("QUANTIDADE_VENDA").asFloat(), 20);
            EXPECT_EQ(products.fieldByName("QUANTIDADE_DISPO").asFloat(), 30);
            // Typing created the product's quota row, and the screen's product row now carries
            // that row's id.
            EXPECT_EQ(
                products.fieldByName("ID_DISPONIBILIDADE_PRODUTO").asFloat(),
                QString::fromStdString(admin.scalar("select id_disponibilidade_produto"
                                                    "  from vorta_ven.disponibilidade_produto"
                                                    " where id_disponibilidade_venda = $1"
                                                    "   and sequencial_produto = $2",
                                                    {std::to_string(static_cast<long long>(today(kind))),
                                                     std::to_string(static_cast<long long>(kind.product))}))
                    .toDouble());
            // The server keeps the product's total as the sum of its parts: it is stored, and
            // nothing is left for a save to write.
            EXPECT_EQ(admin.scalar("select trim_scale(quantidade) || '/' || trim_scale(peso)"
                                   "  from vorta_ven.disponibilidade_produto"
                                   " where id_disponibilidade_venda = $1 and sequencial_produto = $2",
                                   {std::to_string(static_cast<long long>(today(kind))),
                                    std::to_string(static_cast<long long>(kind.product))}),
                      "50/125")
                << kind.table;
            EXPECT_FALSE(products.updatesPending());
            EXPECT_FALSE(detail.day().hasUnsavedQuotas());
            // The focus moves on to the next row, if there is one, once the editor has closed.
            QCoreApplication::processEvents();
            // The row after the edited one gets focus; min keeps it on the last row when the
            // edited row is the last.
            EXPECT_EQ(parts.focusedRow(),
                      std::min(parts.model()->displayRow(part) + 1, parts.model()->rowCount() - 1))
                << kind.table;

            ASSERT_TRUE(type(parts, part, kQuota, 10.0));
            EXPECT_EQ(stored(kind, kind.product, kind.part), "10/20") << kind.table;
            // A quota of 10 with 20 sold leaves -10 available, which must also reach the product
            // row.
            EXPECT_EQ(shown(parts, part, "QUANTIDADE_DISPONIVEL"), "-10");
            EXPECT_EQ(products.fieldByName("QUANTIDADE_DISPO").asFloat(), -10);
            // Away from the row, so it shows as any other row does.
            focusRow(parts, part == 0 ? 1 : 0);
            QCoreApplication::processEvents();
            const QModelIndex available = parts.model()->index(
                parts.model()->displayRow(part), parts.model()->columnOfField("QUANTIDADE_DISPONIVEL"));
            // Scrolling first keeps the cell inside the viewport, so its visualRect lies within
            // the grabbed image.
            parts.view()->scrollTo(available);
            const QImage image =
                parts.view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // A negative availability is expected to be drawn in pure red somewhere in the cell.
            EXPECT_TRUE(hasPixel(image, parts.view()->visualRect(available), QColor(255, 0, 0)))
                << kind.table;
        });
    }
}

// Product 3 already has region quotas today and 12 units sold in region 7.
TEST_F(Breakdown, ZeroingEveryRegionOfASoldProductShowsTheStoredTotal) {
    onDetailScreen(session, kRegions.company, today(kRegions), [&](Detail& detail) {
        const int product = positionOf(detail.day().Q_Produto, "SEQUENCIAL_PRODUTO", 3);
        ASSERT_GE(product, 0);
        ASSERT_GT(detail.day()
                      .Q_Produto.valueAt(product, detail.day().Q_Produto.fieldByName("QUANTIDADE").index())
                      .toDouble(),
                  0);
        focusRow(*detail.grdProdutos, product);
        db::Query& regions = detail.day().Q_RegiaoVenda;
        std::vector<int> withQuota;
        // Positions with a quota are collected before any typing, so zeroing a row cannot change
        // which rows are visited.
        for (int position = 0; position < regions.recordCount(); ++position) {
            if (!regions.valueAt(position, regions.fieldByName(kQuota).index()).isNull())
                withQuota.push_back(position);
        }
        ASSERT_FALSE(withQuota.empty());
        for (int position : withQuota)
            ASSERT_TRUE(type(*detail.grdRegiaoVenda, position, kQuota, 0.0));
        QCoreApplication::processEvents();
        // The product's quota is the sum of its regions, as stored: the zero rule of a typed
        // product quota has nothing to act on.
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(" | ").toStdString();
        // The product quota drops to 0 while its sold count stays 12, and no message is raised
        // about it.
        EXPECT_EQ(detail.day().Q_Produto.fieldByName("QUANTIDADE").asFloat(), 0);
        EXPECT_EQ(detail.day().Q_Produto.fieldByName("QUANTIDADE_VENDA").asFloat(), 12);
        EXPECT_EQ(stored(kRegions, 3, 7), "0/12");
        EXPECT_EQ(admin.scalar("select trim_scale(quantidade) from vorta_ven.disponibilidade_produto"
                               " where sequencial_produto = 3 and id_disponibilidade_venda = $1",
                               {std::to_string(static_cast<long long>(today(kRegions)))}),
                  "0");
    });
}

// Two logins on one region: the second one's Enter commits the cell, meets the first one's
// value and is asked once the commit is over; whatever is answered, the window and its grid
// live on and the value chosen is stored and shown.
TEST_F(Breakdown, AConflictMetByTheCellsCommitIsAskedAfterItWhateverTheAnswer) {
    struct Case {
        const char* what;
        bool keepTyped;
        const char* storedAfter;
        const char* shownAfter;
    };
    // "stored kept" leaves the other login's 70 in place; "typed kept" overwrites it with the 45
    // typed here. The sold count stays 12 either way.
    const Case cases[] = {{"stored kept", false, "70/12", "70"}, {"typed kept", true, "45/12", "45"}};
    for (const Case& c : cases) {
        onDetailScreen(session, kRegions.company, today(kRegions), [&](Detail& detail) {
            const int product = positionOf(detail.day().Q_Produto, "SEQUENCIAL_PRODUTO", 3);
            ASSERT_GE(product, 0);
            focusRow(*detail.grdProdutos, product);
            ui::DataGrid& regions = *detail.grdRegiaoVenda;
            const int part = positionOf(detail.day().Q_RegiaoVenda, "SEQUENCIAL_REGIAO_VENDA", 7);
            ASSERT_GE(part, 0);
            // The other login stores 70 in the same region after this screen read it.
            Session other(database, "demo_gerente");
            // The other session writes through the server procedure for today's day row, after
            // this screen has already loaded region 7.
            other.host.exec("call pkg_cota_estoque_comercial.atualiza_partes('R', " +
                            std::to_string(static_cast<long long>(today(kRegions))) +
                            ", 2, current_date::timestamp, '{3}', '{7}', '{70}')");

            // The question dialog is answered through its named buttons; if the button is missing,
            // nothing is clicked.
            prompts.onConfirm = [&](QDialog& dialog) {
                if (auto* button = dialog.findChild<QPushButton*>(c.keepTyped ? "btnManterDigitados"
                                                                              : "btnUsarGravados"))
                    button->click();
            };
            // One queued answer; an empty list afterwards shows the question was asked exactly
            // once.
            prompts.confirmations = {true};
            const QModelIndex cell = regions.model()->index(regions.model()->displayRow(part),
                                                            regions.model()->columnOfField(kQuota));
            // The window is shown and made active, and the view takes focus, so the editor opened
            // next becomes the focus widget that receives the keys.
            detail.show();
            QApplication::setActiveWindow(&detail);
            regions.view()->setFocus();
            regions.view()->setCurrentIndex(cell);
            regions.view()->edit(cell);
            QWidget* editor = QApplication::focusWidget();
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, "45");
            // Keypad Enter, as data entry types it.
            QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
            // Several rounds let the commit finish and the question queued after it run before the
            // results are checked.
            for (int round = 0; round < 5; ++round)
                QCoreApplication::processEvents();
            EXPECT_EQ(prompts.confirmations.size(), 0) << c.what << ": the conflict was put to the user";
            EXPECT_EQ(stored(kRegions, 3, 7), c.storedAfter) << c.what;
            EXPECT_EQ(shown(regions, part, kQuota), c.shownAfter) << c.what;
            EXPECT_FALSE(detail.day().conflictPending()) << c.what;
            // The grid takes typing as before.
            ASSERT_TRUE(type(regions, part, kQuota, 33.0)) << c.what;
            EXPECT_EQ(stored(kRegions, 3, 7), "33/12") << c.what;
        });
    }
}

TEST_F(Breakdown, TheGridListsWhatTheLoginMaySee) {
    // The visitor login is given both companies but has no employee row, so it is expected to see
    // no regions or sectors.
    admin.exec("insert into vorta.empresa_usuario values ('demo_visitante', 2), ('demo_visitante', 3)");
    struct Case {
        std::string login;
        int company;
        QStringList names;
    };
    const Case cases[] = {
        {"demo_gerente", 3, {"Setor Centro-Oeste", "Setor Nordeste", "Setor Sudeste"}},
        {"demo_vendedor", 3, {"Setor Centro-Oeste", "Setor Nordeste"}},
        {"demo_vendedor", 2, {"Florianópolis", "Serra Gaúcha"}}, // the company's own regions only
        {"demo_visitante", 3, {}},                               // no employee row
        {"demo_visitante", 2, {}},
    };
    for (const Case& c : cases) {
        Session login(database, c.login);
        onDetailScreen(login, c.company, dayOf(admin, c.company, "data = current_date"), [&](Detail& detail) {
            // Company 2 is shown in the region grid and company 3 in the sector grid.
            const ui::DataGrid& grid = c.company == 2 ? *detail.grdRegiaoVenda : *detail.grdSetorVenda;
            EXPECT_TRUE(grid.isVisible());
            EXPECT_TRUE((c.company == 2 ? detail.day().Q_RegiaoVenda : detail.day().Q_SetorVenda).isActive());
            QStringList names;
            for (int row = 0; row < grid.model()->rowCount(); ++row)
                names.append(grid.model()->data(grid.model()->index(row, 0)).toString());
            QStringList expected = c.names;
            // Both lists are sorted, so only which names appear is compared, not the grid's order.
            names.sort();
            expected.sort();
            EXPECT_EQ(names, expected) << c.login << " " << c.company;
        });
    }
}

TEST_F(Breakdown, ADayThatCannotChangeOrAUserWithoutTheRightWritesNothing) {
    // Adds a day row for company 2 dated tomorrow, so the campaign case below can find a day
    // through id_campanha_fifo = 3.
    admin.exec("insert into vorta_ven.disponibilidade_venda values (972, 2, current_date + 1, 3)");
    struct Case {
        const char* what;
        std::string day;
        const char* before;
    };
    const Case cases[] = {
        {"locked", "data = current_date - 1", ""},
        {"campaign", "id_campanha_fifo = 3", ""},
        {"no update right", "data = current_date",
         "update vorta.direito_usuario set pode_alterar = false where usuario = 'demo_gerente'"},
    };
    for (const Case& c : cases) {
        // A case with no setup statement runs nothing; the revoked right is left in place because
        // that case is the last.
        if (*c.before)
            admin.exec(c.before);
        const double day = dayOf(admin, 2, c.day);
        // Snapshots every region quota of the day as id:quota pairs; coalesce turns "no rows" into
        // an empty string, so before and after can still be compared.
        const std::string breakdownOfDay =
            "select coalesce(string_agg(dr.id_disponibilidade_regiao || ':' || dr.quantidade_inicial, ' '"
            " order by dr.id_disponibilidade_regiao), '')"
            "  from vorta_ven.disponibilidade_regiao dr"
            "  join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_produto)"
            " where dp.id_disponibilidade_venda = " +
            std::to_string(static_cast<long long>(day));
        const std::string before = admin.scalar(breakdownOfDay);
        onDetailScreen(session, 2, day, [&](Detail& detail) {
            // A product is focused only when the day has one; the region grid is still expected to
            // have rows.
            if (!detail.day().Q_Produto.isEmpty())
                focusRow(*detail.grdProdutos, 0);
            ui::DataGrid& regions = *detail.grdRegiaoVenda;
            ASSERT_GT(regions.model()->rowCount(), 0) << c.what;
            const QModelIndex quota = regions.model()->index(0, regions.model()->columnOfField(kQuota));
            // The cell must be read-only, and setData must refuse a direct write as well.
            EXPECT_FALSE(regions.model()->flags(quota).testFlag(Qt::ItemIsEditable)) << c.what;
            EXPECT_FALSE(regions.model()->setData(quota, 77.0, Qt::EditRole)) << c.what;
        });
        // The committed quotas of the day must be unchanged after the screen closes.
        EXPECT_EQ(admin.scalar(breakdownOfDay), before) << c.what;
    }
}

} // namespace
