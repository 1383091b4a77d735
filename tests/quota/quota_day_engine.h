#pragma once

// The quota day opened without any window, as the detail screen opens it, by the manager's
// login, against the demo database of the test run's server.
#include "db/connection.h"
#include "db/query.h"
#include "engine/quota_day.h"
#include "engine/quota_statements.h"
#include "test_database.h"

#include <gtest/gtest.h>
#include <string>

namespace testsupport {

inline std::string id(double key) {
    return std::to_string(static_cast<long long>(key));
}

class QuotaDayEngine : public testing::Test {
protected:
    void SetUp() override { connection.adopt(host.handle()); }

    double number(const std::string& sql) { return QString::fromStdString(admin.scalar(sql)).toDouble(); }

    double todayOf(int company) {
        return number(
            "select id_disponibilidade_venda from vorta_ven.disponibilidade_venda where codigo_empresa = " +
            std::to_string(company) + " and data = current_date and id_campanha_fifo is null");
    }

    // Opens a day of a company in the engine as the detail screen does, answering its
    // questions with `overwrite`.
    void openDay(int company, double day) {
        host.exec("call pkg_vorta.set_empresa(" + std::to_string(company) + ")");
        record.setSql(quota::dayRecord());
        record.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA")).setFloat(day);
        record.open();
        quotaDay.setDayRecord(record);
        quota::DayHooks hooks;
        hooks.ask = [this](quota::Question) {
            ++questions;
            return overwrite;
        };
        quotaDay.setHooks(hooks);
        quotaDay.open();
        quotaDay.load({});
    }

    // Types a product's quota into the day's rows, as the grid posts it.
    void typeQuota(int product, double quantity) {
        ASSERT_TRUE(quotaDay.Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"), {double(product)}));
        quotaDay.Q_Produto.edit();
        quotaDay.Q_Produto.fieldByName(QStringLiteral("QUANTIDADE")).setFloat(quantity);
        quotaDay.Q_Produto.post();
    }

    double storedQuota(double day, int product) {
        return number("select coalesce(max(quantidade), -1) from vorta_ven.disponibilidade_produto"
                      " where id_disponibilidade_venda = " +
                      id(day) + " and sequencial_produto = " + std::to_string(product));
    }

    // Every quota row of a day, products and their regions and sectors, as text.
    std::string rowsOf(double day) {
        return admin.scalar(
            "select coalesce(string_agg(line, ';' order by line), '') from ("
            " select format('p %s %s %s %s', dp.sequencial_produto, dp.quantidade, dp.peso, "
            "dp.quantidade_venda) line"
            "   from vorta_ven.disponibilidade_produto dp where dp.id_disponibilidade_venda = " +
            id(day) +
            " union all select format('r %s %s %s %s', dp.sequencial_produto, r.sequencial_regiao_venda,"
            "        r.quantidade_inicial, r.vendido)"
            "   from vorta_ven.disponibilidade_regiao r join vorta_ven.disponibilidade_produto dp"
            "  using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = " +
            id(day) +
            " union all select format('s %s %s %s %s', dp.sequencial_produto, s.sequencial_setor_venda,"
            "        s.quantidade_inicial, s.vendido)"
            "   from vorta_ven.disponibilidade_setor s join vorta_ven.disponibilidade_produto dp"
            "  using (id_disponibilidade_produto) where dp.id_disponibilidade_venda = " +
            id(day) + ") rows");
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection admin = database.connect();
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    db::Query record{connection};
    quota::QuotaDay quotaDay{connection};
    bool overwrite = true;
    int questions = 0;
};

} // namespace testsupport
