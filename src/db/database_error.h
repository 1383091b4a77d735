#pragma once

#include <stdexcept>
#include <string>

namespace db {

// A failure reported by the server or by libpq. what() is the text the user's error
// window looks up (the server's own message, severity prefix included); it never holds a
// password or a connection string.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, std::string sqlState = {}, std::string detail = {})
        : std::runtime_error(message), sqlState_(std::move(sqlState)), detail_(std::move(detail)) {}
    const std::string& sqlState() const { return sqlState_; }
    // The server's detail field alone (empty when it gave none). Data the server hands back
    // with a failure travels here, since the rollback that follows takes its rows away.
    const std::string& detail() const { return detail_; }

private:
    std::string sqlState_;
    std::string detail_;
};

// A misuse of the layer by the calling code (unknown field, edit outside a row...).
class UsageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace db
