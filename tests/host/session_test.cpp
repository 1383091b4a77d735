/*
 * Tests how the host prepares the database session the plug-in later adopts, each test through the
 * host's own calls on a throwaway `TestDatabase`. `hostSession` runs the same steps in the host's
 * order: connect, `prepareSession` with the company, then write the parameter rows computed from
 * that live connection. The tests then read the session back: its users, company and `DateStyle`,
 * the four `vorta_session` rows in order, and a reconnect from the stored server name. They also
 * check that no password source leaks into those rows, and that failure exceptions carry the
 * useful message without the secret.
 */
#include "database_session.h"
#include "session_parameters.h"
#include "test_database.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testsupport::PgResult;
using testsupport::TestDatabase;

// An environment variable set (or unset) for the life of the object, as libpq reads it when connecting.
class ScopedEnvironment {
public:
    // The old value is saved before anything is changed so the destructor can put it back. A
    // `nullopt` value removes the variable for the object's lifetime instead of setting it.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* previous = std::getenv(name))
            previous_ = previous;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was absent before construction is unset again rather than left with the
    // test's value, so later tests see the original environment.
    ~ScopedEnvironment() {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying would let two objects restore the same variable, the second one undoing whatever
    // happened in between.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Only the pointer is kept, so the name's storage must outlive the object; the tests pass
    // string literals.
    const char* name_;
    std::optional<std::string> previous_;
};

// What cota-host does with its session before loading the plug-in.
host::PgConnPtr hostSession(const std::string& conninfo, int company, int language) {
    // Order matters here: the parameter rows are computed from the connection only after
    // `prepareSession` has set the company on it.
    host::PgConnPtr connection = host::connectToDatabase(conninfo);
    host::prepareSession(connection.get(), company);
    host::writeSessionParameters(connection.get(),
                                 host::sessionParametersFor(connection.get(), company, language));
    return connection;
}

// Any status other than rows-returned throws with the server's message, so this helper is only for
// `select` statements; a select with zero rows still passes.
PgResult run(PGconn* connection, const char* statement) {
    PgResult result(PQexec(connection, statement));
    if (PQresultStatus(result.raw()) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(result.raw()));
    return result;
}

// `n_value` is cast to text so the tests compare it as a string, e.g. "1". Ordering by it returns
// the rows in the sequence the host wrote them.
PgResult sessionRows(PGconn* connection) {
    return run(connection,
               "select name, c_value, n_value::text as n_value from vorta.vorta_session order by n_value");
}

// The value libpq holds for a connection setting, empty when unset.
std::string connectionSetting(PGconn* connection, const std::string& keyword) {
    // `PQconninfo` returns an array that ends with an entry whose keyword is null; the loop stops
    // there. A setting that is present but has no value also yields "".
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfo(connection),
                                                                         &PQconninfoFree);
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (keyword == option->keyword)
            return option->val ? option->val : "";
    }
    return "";
}

// With company 2, the session keeps the login as `session_user` while `current_user` becomes
// `vorta_user`. The package reports company 2 and the date style is "ISO, DMY".
TEST(HostSession, PreparesTheSessionThePluginAdopts) {
    TestDatabase database;
    const host::PgConnPtr session = hostSession(database.conninfo("demo_gerente"), 2, 1);
    const PgResult state =
        run(session.get(), "select session_user, current_user, pkg_vorta.get_empresa()::text, "
                           "current_setting('DateStyle')");
    EXPECT_EQ(state.text(0, 0), "demo_gerente");
    EXPECT_EQ(state.text(0, 1), "vorta_user");
    EXPECT_EQ(state.text(0, 2), "2");
    EXPECT_EQ(state.text(0, 3), "ISO, DMY");
}

TEST(HostSession, WritesTheParameterRowsInOrder) {
    TestDatabase database;
    // The `application_name` holds an escaped apostrophe, so the server-name row must keep libpq
    // quoting for the reconnect below to recover "cota d'teste".
    const host::PgConnPtr session =
        hostSession(database.conninfo("demo_gerente") + R"( application_name='cota d\'teste')", 3, 2);
    const PgResult rows = sessionRows(session.get());
    // Exactly four rows, numbered 1 to 4 in the order of `names`. The user, company and language
    // rows echo the login and the arguments 3 and 2 given to `hostSession`.
    ASSERT_EQ(rows.rows(), 4);
    const std::vector<std::string> names{"*BDE*SERVER NAME", "*BDE*USER NAME", "*BDE*DEFAULT COMPANY",
                                         "*BDE*LANGUAGE"};
    for (int row = 0; row < rows.rows(); ++row) {
        EXPECT_EQ(rows.text(row, "name"), names[row]);
        EXPECT_EQ(rows.text(row, "n_value"), std::to_string(row + 1));
    }
    EXPECT_EQ(rows.text(1, "c_value"), "demo_gerente");
    EXPECT_EQ(rows.text(2, "c_value"), "3");
    EXPECT_EQ(rows.text(3, "c_value"), "2");

    // The server name alone reaches the same database as the same login, with every setting
    // (a quoted one included) as the host had it: nothing else in this test's environment
    // says where the cluster is.
    const host::PgConnPtr reopened = host::connectToDatabase(rows.text(0, "c_value"));
    // The reconnect uses only the text of row 0. Matching the database name, login and application
    // name shows that row carries the full connection settings.
    const PgResult reached = run(reopened.get(), "select current_database(), session_user, "
                                                 "current_setting('application_name')");
    EXPECT_EQ(reached.text(0, 0), database.name());
    EXPECT_EQ(reached.text(0, 1), "demo_gerente");
    EXPECT_EQ(reached.text(0, 2), "cota d'teste");
}

// `conninfoSuffix` is appended to the login's connection string and `pgpassword` is set or removed
// in the environment. `keyword` is the libpq setting expected to hold `secret`.
struct SecretCase {
    const char* description;
    std::string conninfoSuffix;
    std::optional<std::string> pgpassword;
    const char* keyword;
    std::string secret;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SecretCase& testCase, std::ostream* out) {
    *out << testCase.description;
}

class HostSessionSecrets : public testing::TestWithParam<SecretCase> {};

TEST_P(HostSessionSecrets, StayOutOfTheSessionRows) {
    const SecretCase& secretCase = GetParam();
    TestDatabase database;
    // Set before connecting so libpq reads it. Being declared before `session`, it is restored
    // only after the session is destroyed.
    const ScopedEnvironment pgpassword("PGPASSWORD", secretCase.pgpassword);
    const host::PgConnPtr session =
        hostSession(database.conninfo("demo_gerente") + secretCase.conninfoSuffix, 1, 1);
    // The connection does hold the secret, so its absence below is the host's doing.
    ASSERT_EQ(connectionSetting(session.get(), secretCase.keyword), secretCase.secret);

    const PgResult rows = sessionRows(session.get());
    ASSERT_EQ(rows.rows(), 4);
    for (int row = 0; row < rows.rows(); ++row) {
        // Each `c_value` must contain neither the secret nor the word "password"; the failure
        // message names the offending row.
        EXPECT_EQ(rows.text(row, "c_value").find(secretCase.secret), std::string::npos)
            << rows.text(row, "name");
        EXPECT_EQ(rows.text(row, "c_value").find("password"), std::string::npos) << rows.text(row, "name");
    }
}

// Test names come from `description`, so each one must be a valid gtest name: letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Sources, HostSessionSecrets,
    testing::Values(SecretCase{"in_the_connection_string", " password=segredo-da-conexao", std::nullopt,
                               "password", "segredo-da-conexao"},
                    SecretCase{"quoted_in_the_connection_string", R"( password='um s\'egredo')", std::nullopt,
                               "password", "um s'egredo"},
                    SecretCase{"from_PGPASSWORD", "", "segredo-do-ambiente", "password",
                               "segredo-do-ambiente"},
                    SecretCase{"ssl_key_password", " sslpassword=segredo-da-chave", std::nullopt,
                               "sslpassword", "segredo-da-chave"}),
    [](const testing::TestParamInfo<SecretCase>& testCase) {
        return std::string(testCase.param.description);
    });

// No database is needed: the socket directory does not exist, so the connection always fails. Its
// message must still name that directory but must not contain the password from the connection
// string.
TEST(HostSession, ConnectionFailureDoesNotRepeatThePassword) {
    try {
        host::connectToDatabase("host=/nonexistent-socket-dir port=1 dbname=x password=segredo-recusado");
        FAIL() << "the connection should have failed";
    } catch (const host::ConnectionFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("/nonexistent-socket-dir"), std::string::npos)
            << failure.what();
        EXPECT_EQ(std::string(failure.what()).find("segredo-recusado"), std::string::npos) << failure.what();
    }
}

// "um" is not a number, so the server rejects the bound parameter, and `StatementFailure` must
// carry the server's own error text.
TEST(HostSession, FailedStatementReportsTheServerMessage) {
    TestDatabase database;
    const host::PgConnPtr session = host::connectToDatabase(database.conninfo("demo_gerente"));
    try {
        host::execute(session.get(), "CALL pkg_vorta.set_empresa($1)", {"um"});
        FAIL() << "the statement should have failed";
    } catch (const host::StatementFailure& failure) {
        EXPECT_NE(std::string(failure.what()).find("invalid input syntax for type numeric"),
                  std::string::npos)
            << failure.what();
    }
}

} // namespace
