// Notifications of the shared session read in the Qt event loop: what another session sends
// arrives through the loop in one batch, also when libpq collected it during a query; nothing
// is handed over inside a transaction; two listeners of a channel listen once and the session
// stops when the last goes.
#include "db/connection.h"
#include "db/notifications.h"
#include "db/query.h"
#include "test_database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// The batches a listener received, as "payload;payload" with a '*' for its own session's.
struct Heard {
    std::vector<std::string> batches;
    std::vector<int> senders;
    void operator()(std::span<const db::Notification> batch) {
        std::string text;
        for (const db::Notification& notification : batch) {
            text += (text.empty() ? "" : ";") + notification.payload.toStdString() +
                    (notification.fromThisSession ? "*" : "");
            senders.push_back(notification.senderPid);
        }
        batches.push_back(text);
    }
};

class Notifications : public testing::Test {
protected:
    Notifications() { connection.adopt(host.handle()); }

    // Runs the event loop as a program's loop runs (sleeping when it has nothing to do) until
    // `done` or the time has passed.
    static bool runUntil(const std::function<bool()>& done, int milliseconds = 5000) {
        const QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    }
    std::vector<std::string> channels() {
        db::Query listened(connection);
        listened.setSql(
            QStringLiteral("select string_agg(c, ',' order by c) from pg_listening_channels() c"));
        listened.open();
        return {listened.field(0).asString().toStdString()};
    }

    int argc = 0;
    QCoreApplication application{argc, nullptr};
    TestDatabase database;
    PgConnection host = database.connect();
    PgConnection other = database.connect();
    db::Connection connection;
};

TEST_F(Notifications, AnotherSessionsTransactionArrivesAsOneBatch) {
    Heard heard;
    db::Listener listener(connection, "canal", std::ref(heard));
    other.exec("begin");
    other.exec("notify canal, 'um'");
    other.exec("notify canal, 'dois'");
    other.exec("notify outro, 'ignorado'");
    other.exec("commit");
    ASSERT_TRUE(runUntil([&] { return !heard.batches.empty(); }));
    EXPECT_EQ(heard.batches, std::vector<std::string>{"um;dois"});
    EXPECT_EQ(heard.senders, std::vector<int>(2, PQbackendPID(other.handle())));
}

TEST_F(Notifications, CollectedDuringAQueryStillArrive) {
    Heard heard;
    db::Listener listener(connection, "canal", std::ref(heard));
    other.exec("notify canal, 'durante'");
    // The library's (or the host's) next statement takes what is waiting off the socket.
    connection.execute("select pg_sleep(0.2)", {});
    ASSERT_TRUE(runUntil([&] { return !heard.batches.empty(); }));
    EXPECT_EQ(heard.batches, std::vector<std::string>{"durante"});
    // Its own notifications are told as its own.
    connection.execute("notify canal, 'proprio'", {});
    ASSERT_TRUE(runUntil([&] { return heard.batches.size() == 2; }));
    EXPECT_EQ(heard.batches[1], "proprio*");
}

TEST_F(Notifications, NothingIsHandedOverInsideATransaction) {
    Heard heard;
    db::Listener listener(connection, "canal", std::ref(heard));
    connection.startTransaction();
    other.exec("notify canal, 'depois'");
    runUntil([] { return false; }, 300);
    EXPECT_TRUE(heard.batches.empty());
    connection.rollback();
    ASSERT_TRUE(runUntil([&] { return !heard.batches.empty(); }));
    EXPECT_EQ(heard.batches, std::vector<std::string>{"depois"});
}

TEST_F(Notifications, TwoListenersOfAChannelListenOnce) {
    Heard first;
    Heard second;
    {
        db::Listener one(connection, "canal", std::ref(first));
        {
            db::Listener two(connection, "canal", std::ref(second));
            db::Listener elsewhere(connection, "outro", [](std::span<const db::Notification>) {});
            EXPECT_EQ(channels(), std::vector<std::string>{"canal,outro"});
            other.exec("notify canal, 'ambos'");
            ASSERT_TRUE(runUntil([&] { return !first.batches.empty() && !second.batches.empty(); }));
        }
        // The other listener of the channel still hears it.
        EXPECT_EQ(channels(), std::vector<std::string>{"canal"});
        other.exec("notify canal, 'um so'");
        ASSERT_TRUE(runUntil([&] { return first.batches.size() == 2; }));
    }
    EXPECT_EQ(channels(), std::vector<std::string>{""});
    EXPECT_EQ(first.batches, (std::vector<std::string>{"ambos", "um so"}));
    EXPECT_EQ(second.batches, std::vector<std::string>{"ambos"});
}

TEST_F(Notifications, AListenerMayEndInItsOwnHandler) {
    std::optional<db::Listener> listener;
    int heard = 0;
    listener.emplace(connection, "canal", [&](std::span<const db::Notification>) {
        ++heard;
        listener.reset();
    });
    other.exec("notify canal, 'fim'");
    ASSERT_TRUE(runUntil([&] { return heard == 1; }));
    EXPECT_EQ(channels(), std::vector<std::string>{""});
}

} // namespace
