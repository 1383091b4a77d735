#pragma once

#include <libpq-fe.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Plain libpq access for tests that check the server side on its own, without the
// library's data layer in between.
namespace testsupport {

using Param = std::optional<std::string>;

class PgResult {
public:
    explicit PgResult(PGresult* result) : result_(result, &PQclear) {}
    int rows() const { return PQntuples(result_.get()); }
    int columns() const { return PQnfields(result_.get()); }
    bool isNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    std::string text(int row, const char* column) const;
    double number(int row, const char* column) const;
    // The first column of every row, for one-column results.
    std::vector<std::string> column0() const;
    PGresult* raw() const { return result_.get(); }

private:
    std::unique_ptr<PGresult, decltype(&PQclear)> result_;
};

class PgConnection {
public:
    PgConnection(const std::string& database, const std::string& login);

    PGconn* handle() const { return connection_.get(); }
    // Runs a statement with text parameters ($1, $2, ...), or a script of several
    // statements without any; throws when it fails.
    PgResult exec(const std::string& sql, const std::vector<Param>& params = {}) const;
    // Runs one statement that must fail and returns the server's message (primary text).
    std::string failure(const std::string& sql, const std::vector<Param>& params = {}) const;
    // Runs one statement that must fail and returns libpq's whole error text.
    std::string rawFailure(const std::string& sql, const std::vector<Param>& params = {}) const;
    std::string scalar(const std::string& sql, const std::vector<Param>& params = {}) const;

private:
    PGresult* run(const std::string& sql, const std::vector<Param>& params) const;
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection_;
};

// The settings that scripts/pg writes for the cluster in $COTA_PG_DIR.
std::string clusterSetting(const std::string& name);

// A database of its own for one test, copied from the template that the test run loaded,
// dropped when the test ends.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& name() const { return name_; }
    PgConnection connect(const std::string& login = "postgres") const { return PgConnection(name_, login); }
    // The libpq connection string for a login, as a program under test would use it.
    std::string conninfo(const std::string& login) const;

private:
    std::string name_;
};

// Gives vorta_user, in this test's database only, the table grants on the quota tables that
// the shipped grants leave out (logins write quotas through the routines only), so a test can
// reach the triggers with plain statements as a login: they are the rules every writer meets,
// the routines included.
void allowPlainQuotaWrites(const PgConnection& superuser);

} // namespace testsupport
