// The notifications a save of quotas sends to the other sessions: what they say (and that they
// carry no quota value), one per statement that writes quotas, the running count of the
// transaction, nothing for a rollback or a write that changes no quota, and the sender's pid.
#include "quota_rows.h"
#include "quota_world.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using sqltest::kAtualizaPartes;
using sqltest::kAtualizaProdutos;
using testsupport::PgConnection;
using testsupport::TestDatabase;

struct Notice {
    int pid;
    QJsonObject payload;
};

// What a session listening to the channel received so far (a statement makes its backend
// hand over what is pending).
std::vector<Notice> received(const PgConnection& listener) {
    listener.exec("select 1");
    std::vector<Notice> notices;
    while (PGnotify* notify = PQnotifies(listener.handle())) {
        EXPECT_STREQ(notify->relname, "cota_estoque_comercial");
        notices.push_back({notify->be_pid, QJsonDocument::fromJson(notify->extra).object()});
        PQfreemem(notify);
    }
    return notices;
}

// "day company quotas" of each day a notice names.
std::vector<std::string> counts(const Notice& notice) {
    std::vector<std::string> days;
    for (const QJsonValue day : notice.payload.value(u"dias").toArray()) {
        const QJsonObject entry = day.toObject();
        days.push_back(QStringLiteral("%1 %2 %3")
                           .arg(entry.value(u"dia").toInteger())
                           .arg(entry.value(u"empresa").toInteger())
                           .arg(entry.value(u"cotas").toInteger())
                           .toStdString());
    }
    return days;
}

class SaveNotices : public testing::Test {
protected:
    void SetUp() override {
        listener.exec("listen cota_estoque_comercial");
        writer.exec("call pkg_vorta.set_empresa(1)");
    }

    std::string openDay(int company) {
        return admin.scalar("select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                            " where codigo_empresa = $1 and id_campanha_fifo is null"
                            "   and not vorta.data_bloqueada(codigo_empresa, data)"
                            " order by data limit 1",
                            {std::to_string(company)});
    }
    // The quota stored for a product of a day, as the screen read it.
    std::string stored(const std::string& day, const std::string& product) {
        return admin.scalar("select coalesce(max(quantidade), 0) from vorta_ven.disponibilidade_produto"
                            " where id_disponibilidade_venda = $1 and sequencial_produto = $2",
                            {day, product});
    }
    // Writes products' quotas over what is stored, as a save does.
    void save(const std::string& day, const std::vector<std::string>& products,
              const std::vector<std::string>& quantities) {
        std::vector<std::string> read;
        std::vector<std::string> weights;
        for (const std::string& product : products) {
            read.push_back(stored(day, product));
            weights.push_back("0");
        }
        writer.exec(kAtualizaProdutos,
                    {day, "1",
                     admin.scalar("select data::timestamp from vorta_ven.disponibilidade_venda"
                                  " where id_disponibilidade_venda = $1",
                                  {day}),
                     sqltest::list(products), sqltest::list(quantities), sqltest::list(weights),
                     sqltest::list(read)});
    }

    TestDatabase database;
    PgConnection admin = database.connect();
    PgConnection listener = database.connect();
    PgConnection writer = sqltest::librarySession(database, "demo_gerente");
};

TEST_F(SaveNotices, OneTransactionCountsOnAndTellsNoValue) {
    const std::string day = openDay(1);
    const auto clock = [&] {
        return QString::fromStdString(admin.scalar("select to_char(vorta.agora(), 'HH24:MI')"));
    };
    const QString before = clock();
    writer.exec("begin");
    save(day, {"1", "2"}, {"901", "902"});
    save(day, {"3"}, {"903"});
    writer.exec("commit");
    const QString after = clock();

    const std::vector<Notice> notices = received(listener);
    ASSERT_EQ(notices.size(), 2u);
    const std::vector<std::vector<std::string>> expected = {{day + " 1 2"}, {day + " 1 3"}};
    for (std::size_t index = 0; index < notices.size(); ++index) {
        const Notice& notice = notices[index];
        EXPECT_EQ(counts(notice), expected[index]);
        EXPECT_EQ(notice.pid, PQbackendPID(writer.handle()));
        EXPECT_EQ(notice.payload.value(u"login").toString(), u"demo_gerente");
        EXPECT_EQ(notice.payload.value(u"transacao"), notices[0].payload.value(u"transacao"));
        const QString time = notice.payload.value(u"hora").toString();
        EXPECT_TRUE(time == before || time == after) << time.toStdString();
        // Who, when, which day and how many: nothing of what was written.
        EXPECT_EQ(notice.payload.keys(), QStringList({"dias", "hora", "login", "transacao"}));
        EXPECT_EQ(notice.payload.value(u"dias").toArray().at(0).toObject().keys(),
                  QStringList({"cotas", "dia", "empresa"}));
    }
    // The next transaction counts from the start.
    save(day, {"1"}, {"911"});
    const std::vector<Notice> next = received(listener);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(counts(next[0]), std::vector<std::string>{day + " 1 1"});
    EXPECT_NE(next[0].payload.value(u"transacao"), notices[0].payload.value(u"transacao"));
}

TEST_F(SaveNotices, NothingForRollbackOrUnchangedQuotas) {
    const std::string day = openDay(1);
    writer.exec("begin");
    save(day, {"1"}, {"777"});
    writer.exec("rollback");
    // The same quotas again: the sold units are recounted, no quota changes.
    save(day, {"1", "2"}, {stored(day, "1"), stored(day, "2")});
    EXPECT_TRUE(received(listener).empty());
}

TEST_F(SaveNotices, PartsCountWithoutTheirProductTotals) {
    writer.exec("call pkg_vorta.set_empresa(2)");
    const std::string day = openDay(2);
    const std::string regions =
        admin.scalar("select '{' || string_agg(sequencial_regiao_venda::text, ',') || '}'"
                     "  from (select sequencial_regiao_venda from vorta_fin.regiao_venda"
                     "         where codigo_empresa = 2 order by 1 limit 2) r");
    writer.exec(kAtualizaPartes, {"R", day, "2",
                                  admin.scalar("select data::timestamp from vorta_ven.disponibilidade_venda"
                                               " where id_disponibilidade_venda = $1",
                                               {day}),
                                  "{1,1}", regions, "{41,42}", std::nullopt});
    const std::vector<Notice> notices = received(listener);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(counts(notices[0]), std::vector<std::string>{day + " 2 2"});
}

TEST_F(SaveNotices, TheSendersOwnSessionHearsItWithItsPid) {
    writer.exec("listen cota_estoque_comercial");
    save(openDay(1), {"1"}, {"123"});
    const std::vector<Notice> own = received(writer);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].pid, PQbackendPID(writer.handle()));
    EXPECT_EQ(received(listener).size(), 1u);
}

} // namespace
