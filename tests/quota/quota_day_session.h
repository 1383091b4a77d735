#pragma once

#include "db/connection.h"
#include "gui_support.h"
#include "quota/tf_cota_estoque_comercial.h"
#include "quota/tf_cota_estoque_comercial_detalhe.h"
#include "test_database.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// A number the server printed, read whatever the process's locale.
inline double numberOf(const std::string& text) {
    return QString::fromStdString(text).toDouble();
}

// Quota days of the demo companies opened in the detail window as the calendar opens them,
// by the manager's login.
class QuotaDaySession : public testing::Test {
protected:
    void SetUp() override { connection.adopt(host.handle()); }

    // The id of a company's day that meets an SQL condition.
    double dayOf(int company, const std::string& condition) {
        return numberOf(host.scalar("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                                    " where codigo_empresa = " +
                                    std::to_string(company) + " and " + condition));
    }

    // Shows the day in the detail window and runs check while it is open; what the window
    // left uncommitted is rolled back.
    void inspect(int company, const std::string& dayCondition,
                 const std::function<void(TF_CotaEstoqueComercialDetalhe&)>& check) {
        host.exec("call pkg_vorta.set_empresa(" + std::to_string(company) + ")");
        const double day = dayOf(company, dayCondition);
        TF_CotaEstoqueComercial calendar(connection);
        calendar.show();
        calendar.DataInicial->setDate(QDate::currentDate().addDays(-60));
        calendar.DataFinal->setDate(QDate::currentDate().addDays(60));
        calendar.B_Localiza->click();
        ASSERT_TRUE(calendar.MainTable.locate("Código", {day}));
        TF_CotaEstoqueComercialDetalhe detail(calendar);
        whenModal([&](QWidget*) {
            check(detail);
            detail.B_Sair->click();
        });
        prompts.answers = {ui::Answer::No, ui::Answer::No};
        detail.AlteraRegistro(calendar.MainTable);
        if (connection.inTransaction())
            connection.rollback();
    }

    TestDatabase database;
    PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    ScriptedPrompts prompts;
};

} // namespace testsupport
