#pragma once

#include <stdexcept>
#include <string>

namespace db {

// A failure reported by the server or by libpq. what() is the text the user's error
// window looks up (the server's own message, severity prefix included); it never holds a
// password or a connection string.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, std::string sqlState = {})
        : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
    const std::string& sqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

// A misuse of the layer by the calling code (unknown field, edit outside a row...).
class UsageError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace db
