#pragma once

#include <libpq-fe.h>
#include <memory>

namespace db {

struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};

// Owns a libpq result; results are shared by a dataset's rows until the dataset closes.
using PgResultPtr = std::unique_ptr<PGresult, PgResultDeleter>;
using SharedPgResult = std::shared_ptr<PGresult>;

} // namespace db
