#pragma once

#include "db/query.h"
#include "engine/quota_day.h"

#include <QDate>

namespace cli {

class DatabaseSession;

// The ordinary (non-campaign) quota day of a company on a date, opened in the quota engine
// as the detail screen opens it: the day row is the record the engine reads its key, date,
// company and campaign from.
class OrdinaryDay {
public:
    // Throws Failure with kRefused when the company has no ordinary day on that date.
    OrdinaryDay(db::Connection& connection, int company, const QDate& date);
    OrdinaryDay(const OrdinaryDay&) = delete;
    OrdinaryDay& operator=(const OrdinaryDay&) = delete;

    quota::QuotaDay& quota() { return day_; }
    // The day as messages name it: "dia de cota 2024-05-17 da empresa 2".
    QString name() const;

private:
    // Declared first: the engine reads the record as long as it lives.
    db::Query record_;
    quota::QuotaDay day_;
    int company_;
    QDate date_;
};

// Opens the day in the engine and refuses, as the detail screen does by offering nothing to
// write, a locked or campaign day and a login without the update right (Failure, kRefused).
void requireWritableDay(OrdinaryDay& day, DatabaseSession& session);

} // namespace cli
