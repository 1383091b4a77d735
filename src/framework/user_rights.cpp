/*
 * Reads, with one query, whether the session's user is denied inserting, updating and deleting,
 * from three functions of pkg_vorta on the server.
 */
#include "user_rights.h"

#include "db/query.h"

namespace framework {

UserRights readUserRights(db::Connection& connection) {
    db::Query rights(connection);
    // COALESCE turns a null answer into 0, so a function that returns null counts as the right
    // being held.
    rights.setSql(QStringLiteral("SELECT COALESCE(pkg_vorta.get_no_insert(), 0) NO_INSERT, "
                                 "COALESCE(pkg_vorta.get_no_update(), 0) NO_UPDATE, "
                                 "COALESCE(pkg_vorta.get_no_delete(), 0) NO_DELETE"));
    rights.open();
    return {rights.fieldByName(QStringLiteral("NO_INSERT")).asInteger() == 1,
            rights.fieldByName(QStringLiteral("NO_UPDATE")).asInteger() == 1,
            rights.fieldByName(QStringLiteral("NO_DELETE")).asInteger() == 1};
}

} // namespace framework
