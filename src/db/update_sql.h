#pragma once

#include "dataset.h"

#include <QString>

namespace db {

class Query;

// The statements that write a dataset's cached edits: each takes the row's fields as
// ":FIELD" (the value now) and ":OLD_FIELD" (the value as read). A statement of comments
// only writes nothing and only makes the cached rows editable.
class UpdateSql {
public:
    QString modifySql;
    QString insertSql;
    QString deleteSql;

    // Runs the statement for one pending row on the query's connection.
    void apply(Query& source, const PendingUpdate& update) const;
};

} // namespace db
