#include "notifications.h"

#include "connection.h"
#include "database_error.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <algorithm>
#include <libpq-fe.h>
#include <utility>

namespace db {

namespace {

struct NotifyDeleter {
    void operator()(PGnotify* notify) const { PQfreemem(notify); }
};
using NotifyPtr = std::unique_ptr<PGnotify, NotifyDeleter>;

struct FreeDeleter {
    void operator()(char* text) const { PQfreemem(text); }
};

QByteArray command(PGconn* handle, const char* verb, const QByteArray& channel) {
    const std::unique_ptr<char, FreeDeleter> quoted(
        PQescapeIdentifier(handle, channel.constData(), static_cast<size_t>(channel.size())));
    if (!quoted)
        throw DatabaseError(PQerrorMessage(handle));
    return QByteArray(verb) + ' ' + quoted.get();
}

} // namespace

NotificationHub::NotificationHub(Connection& connection)
    : connection_(connection), context_(std::make_unique<QObject>()) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        aboutToBlock_ =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context_.get(), [this] {
                // Cheap checks only: the work itself runs from the event loop, never inside the
                // dispatcher's own step.
                if (scheduled_ || delivering_ || !idle())
                    return;
                takeCollected();
                const bool channelsDiffer = !std::equal(
                    listeners_.begin(), listeners_.end(), listened_.begin(), listened_.end(),
                    [](const auto& wanted, const QByteArray& listened) { return wanted.first == listened; });
                const bool socketMoved = !socket_ || socket_->socket() != PQsocket(connection_.handle());
                if (!waiting_.empty() || channelsDiffer || (!listeners_.empty() && socketMoved))
                    scheduleSettle();
            });
}

NotificationHub::~NotificationHub() {
    QObject::disconnect(aboutToBlock_);
}

bool NotificationHub::idle() const {
    if (!connection_.isConnected())
        return false;
    PGconn* handle = connection_.handle();
    return PQstatus(handle) == CONNECTION_OK && PQtransactionStatus(handle) == PQTRANS_IDLE &&
           PQpipelineStatus(handle) == PQ_PIPELINE_OFF && !PQisBusy(handle);
}

void NotificationHub::release() {
    if (idle()) {
        for (const QByteArray& channel : listened_) {
            try {
                connection_.execute(command(connection_.handle(), "UNLISTEN", channel), {});
            } catch (const DatabaseError&) {
                // The session is going from this connection; what it still hears is dropped.
            }
        }
    }
    listened_.clear();
    waiting_.clear();
    socket_.reset();
}

void NotificationHub::subscribe(Listener* listener) {
    listeners_[listener->channel()].push_back(listener);
    if (!idle()) {
        scheduleSettle();
        return;
    }
    try {
        settle();
    } catch (...) {
        unsubscribe(listener);
        throw;
    }
}

void NotificationHub::unsubscribe(Listener* listener) {
    const auto channel = listeners_.find(listener->channel());
    if (channel == listeners_.end())
        return;
    std::erase(channel->second, listener);
    if (!channel->second.empty())
        return;
    listeners_.erase(channel);
    // The last listener of the channel: the session stops listening now if it can (the
    // connection may be going soon), else once it is idle.
    if (!idle()) {
        scheduleSettle();
        return;
    }
    try {
        settle();
    } catch (const DatabaseError&) {
        // Unsubscribing never fails: a channel left listened to costs only notifications dropped.
    }
}

void NotificationHub::scheduleSettle() {
    if (scheduled_ || !QCoreApplication::instance())
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            scheduled_ = false;
            try {
                settle();
            } catch (const DatabaseError&) {
                // Tried again at the next idle moment; a broken session is left alone.
            }
        },
        Qt::QueuedConnection);
}

void NotificationHub::settle() {
    if (!idle())
        return;
    PGconn* handle = connection_.handle();
    for (const auto& [channel, listeners] : listeners_) {
        if (listened_.contains(channel))
            continue;
        connection_.execute(command(handle, "LISTEN", channel), {});
        listened_.insert(channel);
    }
    for (auto channel = listened_.begin(); channel != listened_.end();) {
        if (listeners_.contains(*channel)) {
            ++channel;
            continue;
        }
        connection_.execute(command(handle, "UNLISTEN", *channel), {});
        channel = listened_.erase(channel);
    }
    if (listeners_.empty())
        socket_.reset();
    else
        watchSocket();
    takeCollected();
    deliver();
}

void NotificationHub::watchSocket() {
    const int socket = PQsocket(connection_.handle());
    if (socket < 0 || (socket_ && socket_->socket() == socket) || !QCoreApplication::instance())
        return;
    socket_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(socket_.get(), &QSocketNotifier::activated, context_.get(), [this] { consume(); });
}

void NotificationHub::consume() {
    // Safe at any moment, a query in progress included: libpq only reads what arrived into its
    // buffer, for whichever call comes next.
    if (!PQconsumeInput(connection_.handle())) {
        // A broken connection keeps the socket readable: stop watching until a new handle.
        socket_->setEnabled(false);
        return;
    }
    if (!idle())
        return;
    takeCollected();
    if (!waiting_.empty())
        scheduleSettle();
}

void NotificationHub::takeCollected() {
    if (!idle())
        return;
    PGconn* handle = connection_.handle();
    const int ownPid = PQbackendPID(handle);
    while (const NotifyPtr notify{PQnotifies(handle)})
        waiting_.push_back({notify->relname, notify->extra, notify->be_pid, notify->be_pid == ownPid});
}

void NotificationHub::deliver() {
    if (delivering_ || waiting_.empty())
        return;
    delivering_ = true;
    const auto done = qScopeGuard([this] { delivering_ = false; });
    const std::vector<Notification> batch = std::exchange(waiting_, {});
    std::map<QByteArray, std::vector<Notification>> byChannel;
    for (const Notification& notification : batch)
        byChannel[notification.channel].push_back(notification);
    for (const auto& [channel, notifications] : byChannel) {
        const auto wanted = listeners_.find(channel);
        if (wanted == listeners_.end())
            continue;
        // A handler may end any listener, itself included.
        const std::vector<Listener*> listeners = wanted->second;
        for (Listener* listener : listeners) {
            const auto still = listeners_.find(channel);
            if (still == listeners_.end() ||
                std::find(still->second.begin(), still->second.end(), listener) == still->second.end())
                continue;
            listener->handler_(notifications);
        }
    }
    // What arrived while the handlers ran (a nested event loop) goes next.
    if (!waiting_.empty())
        scheduleSettle();
}

Listener::Listener(Connection& connection, QByteArray channel, Handler handler)
    : connection_(connection), channel_(std::move(channel)), handler_(std::move(handler)) {
    connection_.notifications().subscribe(this);
}

Listener::~Listener() {
    connection_.notifications().unsubscribe(this);
}

} // namespace db
