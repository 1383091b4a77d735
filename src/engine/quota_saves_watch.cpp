/*
 * Turns each batch of notifications on kSavesChannel into saves of one quota day made by other
 * sessions, and delivers them to a handler. savesOfDay parses each JSON payload and keeps one
 * entry per sender pid and transaction. The entry keeps the position of the first notification but
 * the content of the last. The listener hands each batch to take(), which keeps only the batch's
 * last save; resume() delivers it unless busy() reports true. A save that arrives during a command
 * therefore waits, and a later batch replaces it before it is shown.
 */
#include "engine/quota_saves_watch.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <utility>

namespace quota {

std::vector<SaveByOther> savesOfDay(std::span<const db::Notification> notifications, double dayId) {
    struct Found {
        int sender;
        QString transaction;
        SaveByOther save;
    };
    std::vector<Found> found;
    for (const db::Notification& notification : notifications) {
        if (notification.fromThisSession)
            continue;
        const QJsonObject payload = QJsonDocument::fromJson(notification.payload).object();
        const QString transaction = payload.value(u"transacao").toString();
        // A payload with no transacao, including one that is not valid JSON and so parses to an
        // empty object, is dropped.
        if (transaction.isEmpty())
            continue;
        SaveByOther save{payload.value(u"login").toString(), std::nullopt, payload.value(u"hora").toString()};
        const QJsonValue days = payload.value(u"dias");
        // A "dias" array must list this day or the save is skipped. An explicit JSON null keeps
        // the save with no count. A missing key reads as undefined, not null, so it drops the
        // save, as does any other type.
        if (days.isArray()) {
            bool ours = false;
            for (const QJsonValue day : days.toArray()) {
                const QJsonObject entry = day.toObject();
                // If the day is listed more than once, the count of the last entry wins.
                if (entry.value(u"dia").toDouble() == dayId) {
                    ours = true;
                    save.quotas = entry.value(u"cotas").toInt();
                }
            }
            if (!ours)
                continue;
        } else if (!days.isNull()) {
            continue;
        }
        // Keyed by both pid and transaction, because one transaction can send several
        // notifications, and only the last of them carries the whole count.
        const auto same = std::find_if(found.begin(), found.end(), [&](const Found& earlier) {
            return earlier.sender == notification.senderPid && earlier.transaction == transaction;
        });
        if (same != found.end())
            same->save = std::move(save);
        else
            found.push_back({notification.senderPid, transaction, std::move(save)});
    }
    std::vector<SaveByOther> saves;
    saves.reserve(found.size());
    for (Found& each : found)
        saves.push_back(std::move(each.save));
    return saves;
}

QString saveText(const SaveByOther& save) {
    // Only an absent count gives empty text; a count of 0 still produces a message.
    if (!save.quotas)
        return {};
    return QCoreApplication::translate("TF_CotaEstoqueComercialDetalhe", "%1 gravou %2 cotas deste dia às %3")
        .arg(save.login, QString::number(*save.quotas), save.time);
}

DaySavesWatch::DaySavesWatch(db::Connection& connection, double dayId, std::function<bool()> busy,
                             Handler handler)
    : dayId_(dayId), busy_(std::move(busy)), handler_(std::move(handler)),
      listener_(connection, kSavesChannel, [this](std::span<const db::Notification> batch) { take(batch); }) {
}

void DaySavesWatch::take(std::span<const db::Notification> notifications) {
    std::vector<SaveByOther> saves = savesOfDay(notifications, dayId_);
    if (saves.empty())
        return;
    // A save still waiting from an earlier batch is overwritten, so only the newest one is ever
    // handed over.
    waiting_ = std::move(saves.back());
    resume();
}

void DaySavesWatch::resume() {
    // An empty busy_ function counts as not busy.
    if (!waiting_ || (busy_ && busy_()))
        return;
    // waiting_ is cleared before the handler runs, so a handler that calls resume() finds nothing
    // left and does not repeat the save.
    const SaveByOther save = *std::exchange(waiting_, std::nullopt);
    handler_(save);
}

} // namespace quota
