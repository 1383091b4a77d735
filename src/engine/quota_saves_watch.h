#pragma once

#include "db/notifications.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quota {

// The channel on which the server tells every save of quotas (sql/62_aviso_gravacao.sql).
inline constexpr const char* kSavesChannel = "cota_estoque_comercial";

// A save of a quota day by another session: who, how many quotas (the whole transaction's;
// none when the server did not list the days it wrote) and the server's time of it ("hh:mm").
struct SaveByOther {
    QString login;
    std::optional<int> quotas;
    QString time;
};

// The saves of one day among notifications that arrived together, one per transaction (its
// last notification carries its whole count), in the order they were committed; this
// session's own saves and other days' are left out, and so is anything unreadable.
std::vector<SaveByOther> savesOfDay(std::span<const db::Notification> notifications, double dayId);

// What the status line says of a save; empty when the save did not say how many quotas.
QString saveText(const SaveByOther& save);

// Watches one day for saves by other sessions on the connection's session, for as long as it
// lives, and hands the latest of each batch to the handler. While `busy` says so (a command
// running) the latest save waits for resume().
class DaySavesWatch {
public:
    using Handler = std::function<void(const SaveByOther&)>;

    DaySavesWatch(db::Connection& connection, double dayId, std::function<bool()> busy, Handler handler);

    // Hands over the save that waited, if any, once not busy.
    void resume();

private:
    void take(std::span<const db::Notification> notifications);

    double dayId_;
    std::function<bool()> busy_;
    Handler handler_;
    std::optional<SaveByOther> waiting_;
    // Last: it stops listening before anything above goes.
    db::Listener listener_;
};

} // namespace quota
