#pragma once

#include "db/connection.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "test_database.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <string>

// Driving the quota detail window of one login's session against the test database, as a
// user would: the day opened from the calendar, values typed into grid cells.
namespace quotatest {

using Detail = TF_CotaEstoqueComercialDetalhe;

// A login's session as the host shares it with the library.
struct Session {
    Session(const testsupport::TestDatabase& database, const std::string& login);
    testsupport::PgConnection host;
    db::Connection connection;
};

// The id of the quota day of a company that meets a condition on vorta_ven.disponibilidade_venda.
double dayOf(const testsupport::PgConnection& connection, int company, const std::string& condition);

// Opens a quota day of a company in the detail window, as the calendar does, runs work while
// the window is shown, and closes the window when the work left it open. Whatever the
// session's transaction holds afterwards is rolled back.
void onDetailScreen(Session& session, int company, double day, const std::function<void(Detail&)>& work);

// The dataset position of the row whose key field holds key; -1 when there is none.
int positionOf(const db::Dataset& rows, const QString& keyField, double key);

// Focuses a row of a grid, as a click on it does.
void focusRow(ui::DataGrid& grid, int position);

// Types a value into a field's cell of a row, as the cell editor commits it; false when the
// grid refuses the edit.
bool type(ui::DataGrid& grid, int position, const QString& field, const QVariant& value);

// The text a field's cell of a row shows.
QString shown(const ui::DataGrid& grid, int position, const QString& field);

// Types a product's quota into the product grid.
bool typeProductQuota(Detail& detail, double product, double quantity);

} // namespace quotatest
