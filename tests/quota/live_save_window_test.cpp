// A colleague's save seen as it happens: another session saves quotas of the day open in the
// detail window, and within a second the window shows them and says who saved how many, while
// the quota typed here, the current cell and the quota the save compares with stay as they were.
#include "detail_session.h"
#include "gui_support.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace quotatest;

std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

TEST(LiveSaves, AColleaguesSaveShowsInTheOpenDayWithTypedRowsKept) {
    testsupport::TestDatabase database;
    const testsupport::PgConnection admin = database.connect();
    Session session{database, "demo_gerente"};
    testsupport::ScriptedPrompts prompts;
    const testsupport::PgConnection colleague = database.connect("demo_gerente");
    colleague.exec("set role vorta_user");
    colleague.exec("call pkg_vorta.set_empresa(1)");
    const double day = dayOf(admin, 1, "data = current_date and id_campanha_fifo is null");

    onDetailScreen(session, 1, day, [&](Detail& detail) {
        db::Query& rows = detail.day().Q_Produto;
        ui::DataGrid& grid = *detail.grdProdutos;
        const int quota = rows.fieldByName(QStringLiteral("QUANTIDADE")).index();
        const int key = rows.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).index();
        ASSERT_GE(rows.recordCount(), 3);
        const double typed = rows.valueAt(0, key).toDouble();
        const double other = rows.valueAt(1, key).toDouble();
        const double readTyped = rows.valueAt(0, quota).toDouble();
        ASSERT_TRUE(typeProductQuota(detail, typed, 500));
        grid.focusCell(grid.model()->displayRow(2),
                       grid.model()->columnOfField(QStringLiteral("QUANTIDADE")));
        const QModelIndex current = grid.view()->currentIndex();

        // The colleague saves the typed product's quota and another's over what they read.
        colleague.exec(
            "call pkg_cota_estoque_comercial.atualiza_produtos($1::numeric, $2::numeric, $3::timestamp,"
            " $4::numeric[], $5::numeric[], $6::numeric[], $7::numeric[])",
            {id(day), "1", admin.scalar("select current_date::timestamp"),
             "{" + id(typed) + "," + id(other) + "}", "{601,602}", "{0,0}",
             "{" + QString::number(readTyped).toStdString() + "," +
                 QString::number(rows.valueAt(1, quota).toDouble()).toStdString() + "}"});

        QTRY_COMPARE_WITH_TIMEOUT(shown(grid, 1, QStringLiteral("QUANTIDADE")), QStringLiteral("602"), 1000);
        EXPECT_TRUE(detail.lblAvisoCota->isVisible());
        EXPECT_TRUE(detail.lblAvisoCota->text().startsWith(u"demo_gerente gravou 2 cotas deste dia às "))
            << detail.lblAvisoCota->text().toStdString();
        // The other row is as stored: nothing to save, and its next save compares with 602.
        EXPECT_EQ(rows.updateStatusAt(1), db::UpdateStatus::Unmodified);
        EXPECT_EQ(rows.oldValueAt(1, quota).toDouble(), 602);
        // The typed row keeps the typed quota and the one it was read with: its save meets the
        // colleague's as a conflict.
        EXPECT_EQ(shown(grid, 0, QStringLiteral("QUANTIDADE")), QStringLiteral("500"));
        EXPECT_EQ(rows.oldValueAt(0, quota).toDouble(), readTyped);
        EXPECT_EQ(grid.view()->currentIndex(), current);
        prompts.answers = {ui::Answer::No};
    });
}

} // namespace
