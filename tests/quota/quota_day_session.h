#pragma once

#include "db/connection.h"
#include "gui_support.h"
#include "screens/quota_day_window.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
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

    // Shows the day in the detail window as the calendar's edit command does, runs check while
    // it is open, then closes it answering No to its questions; what the window left
    // uncommitted is rolled back.
    void inspectDay(int company, double day,
                    const std::function<void(TF_CotaEstoqueComercialDetalhe&)>& check) {
        host.exec("call pkg_vorta.set_empresa(" + std::to_string(company) + ")");
        TF_CotaEstoqueComercial calendar(connection);
        calendar.show();
        const bool listed =
            quota::openDayForEditing(calendar, day, [&](TF_CotaEstoqueComercialDetalhe& detail) {
                check(detail);
                prompts.answers = {ui::Answer::No, ui::Answer::No};
                detail.B_Sair->click();
            });
        EXPECT_TRUE(listed) << "day " << day;
        if (connection.inTransaction())
            connection.rollback();
    }

    void inspect(int company, const std::string& dayCondition,
                 const std::function<void(TF_CotaEstoqueComercialDetalhe&)>& check) {
        inspectDay(company, dayOf(company, dayCondition), check);
    }

    TestDatabase database;
    PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    ScriptedPrompts prompts;
};

} // namespace testsupport
