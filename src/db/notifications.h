#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

class QSocketNotifier;

namespace db {

class Connection;

// A notification the session received (PostgreSQL NOTIFY).
struct Notification {
    QByteArray channel;
    QByteArray payload;
    // The backend of the session that sent it, and whether that is this session.
    int senderPid = 0;
    bool fromThisSession = false;
};

class Listener;

// The notifications of one connection's session, read in the Qt event loop: a socket notifier
// on libpq's socket consumes what arrives while the program waits, and what libpq collected
// during any query (the library's or the host's, on the shared session) is taken when the
// event loop is about to sleep. Nothing polls.
//
// The session listens to a channel once however many listeners it has, and stops when the
// last one goes. Statements (LISTEN, UNLISTEN) and deliveries run only while the session is
// idle outside any transaction: a notification never lands in the middle of a query, a
// pipeline or a unit of work, and a LISTEN is never undone by a rollback. What arrives
// meanwhile waits, in order, for the next idle moment. A listener may be destroyed from its own
// handler.
//
// Every notification the session receives is taken off libpq's queue: those of channels
// nobody here listens to are dropped.
class NotificationHub {
public:
    explicit NotificationHub(Connection& connection);
    ~NotificationHub();
    NotificationHub(const NotificationHub&) = delete;
    NotificationHub& operator=(const NotificationHub&) = delete;

    // The connection lets its handle go: the session stops listening when it is idle, and
    // listens again once a handle is held (see settle).
    void release();

private:
    friend class Listener;

    void subscribe(Listener* listener);
    void unsubscribe(Listener* listener);
    // Brings the session in line when it is idle (listening to the channels listened for,
    // the socket watched) and takes what libpq collected; schedules a delivery when any waits.
    void settle();
    void scheduleSettle();
    void deliver();
    bool idle() const;
    void watchSocket();
    void consume();
    void takeCollected();

    Connection& connection_;
    std::map<QByteArray, std::vector<Listener*>> listeners_;
    std::set<QByteArray> listened_;
    std::vector<Notification> waiting_;
    std::unique_ptr<QSocketNotifier> socket_;
    QMetaObject::Connection aboutToBlock_;
    std::unique_ptr<QObject> context_;
    bool scheduled_ = false;
    bool delivering_ = false;
};

// Listens to one channel on a connection's session for as long as it lives. The handler gets
// the notifications of the channel that arrived together, in the order they were sent (those
// of one transaction come together, at its commit). Needs a Qt event loop; the connection
// must outlive it.
class Listener {
public:
    using Handler = std::function<void(std::span<const Notification>)>;

    Listener(Connection& connection, QByteArray channel, Handler handler);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    const QByteArray& channel() const { return channel_; }

private:
    friend class NotificationHub;

    Connection& connection_;
    QByteArray channel_;
    Handler handler_;
};

} // namespace db
