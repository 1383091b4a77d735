#pragma once

#include "value.h"

#include <libpq-fe.h>
#include <string>
#include <vector>

namespace db {

// A libpq message without its trailing line break.
std::string trimmed(const char* message);

// Throws DatabaseError with the server's message when a result is not a success.
void checkResult(PGconn* connection, const PGresult* result);

// Parameter values laid out as libpq's calls take them; valid while the values live.
struct ParamArrays {
    std::vector<Oid> types;
    std::vector<const char*> values;
    explicit ParamArrays(const std::vector<ParamValue>& params);
    int count() const { return static_cast<int>(values.size()); }
};

} // namespace db
