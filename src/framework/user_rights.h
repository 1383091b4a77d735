#pragma once

namespace db {
class Connection;
}

namespace framework {

// What the session's user lacks, as the list and detail windows read it when they open.
struct UserRights {
    bool noInsert = false;
    bool noUpdate = false;
    bool noDelete = false;
};

// Reads the rights from the server; a right is lacking exactly when its function says 1.
UserRights readUserRights(db::Connection& connection);

} // namespace framework
