#include "detail_session.h"

#include "screens/quota_day_window.h"
#include "screens/tf_cota_estoque_comercial.h"

#include <gtest/gtest.h>

namespace quotatest {

Session::Session(const testsupport::TestDatabase& database, const std::string& login)
    : host(database.connect(login)) {
    connection.adopt(host.handle());
}

double dayOf(const testsupport::PgConnection& connection, int company, const std::string& condition) {
    return QString::fromStdString(
               connection.scalar("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                                 " where codigo_empresa = " +
                                 std::to_string(company) + " and " + condition))
        .toDouble();
}

void onDetailScreen(Session& session, int company, double day, const std::function<void(Detail&)>& work) {
    session.host.exec("call pkg_vorta.set_empresa(" + std::to_string(company) + ")");
    TF_CotaEstoqueComercial calendar(session.connection);
    calendar.show();
    const bool listed = quota::openDayForEditing(calendar, day, [&](Detail& detail) {
        work(detail);
        if (detail.isVisible())
            detail.B_Sair->click();
    });
    EXPECT_TRUE(listed) << day;
    if (session.connection.inTransaction())
        session.connection.rollback();
}

int positionOf(const db::Dataset& rows, const QString& keyField, double key) {
    const int field = rows.fieldByName(keyField).index();
    for (int position = 0; position < rows.recordCount(); ++position) {
        if (rows.valueAt(position, field).toDouble() == key)
            return position;
    }
    return -1;
}

namespace {

QModelIndex cellOf(const ui::DataGrid& grid, int position, const QString& field) {
    return grid.model()->index(grid.model()->displayRow(position), grid.model()->columnOfField(field));
}

} // namespace

void focusRow(ui::DataGrid& grid, int position) {
    grid.focusCell(grid.model()->displayRow(position), 0);
}

bool type(ui::DataGrid& grid, int position, const QString& field, const QVariant& value) {
    return grid.model()->setData(cellOf(grid, position, field), value, Qt::EditRole);
}

QString shown(const ui::DataGrid& grid, int position, const QString& field) {
    return grid.model()->data(cellOf(grid, position, field), Qt::DisplayRole).toString();
}

bool typeProductQuota(Detail& detail, double product, double quantity) {
    const int position = positionOf(detail.day().Q_Produto, QStringLiteral("SEQUENCIAL_PRODUTO"), product);
    return position >= 0 && type(*detail.grdProdutos, position, QStringLiteral("QUANTIDADE"), quantity);
}

} // namespace quotatest
