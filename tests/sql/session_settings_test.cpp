/*
 * Tests two per-connection settings of the library, each through fresh library sessions. The first
 * is the current company kept by pkg_vorta. It starts null and belongs to one connection only,
 * even when another connection uses the same login. The second is the date handling that
 * vorta.set_nls_parameters installs.
 */
#include "quota_world.h"

#include <gtest/gtest.h>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

// A null company reads back as SQL NULL, so the test checks the null flag of row 0, column 0
// instead of comparing text.
bool companyIsNull(const PgConnection& session) {
    return session.exec("select pkg_vorta.get_empresa()").isNull(0, 0);
}

TEST(CurrentCompany, BelongsToTheSessionAndIsNullUntilSet) {
    TestDatabase db;
    const PgConnection first = sqltest::librarySession(db, "demo_gerente");
    const PgConnection second = sqltest::librarySession(db, "demo_gerente");
    EXPECT_TRUE(companyIsNull(first));

    first.exec("call pkg_vorta.set_empresa($1)", {"901"});
    EXPECT_EQ(first.scalar("select pkg_vorta.get_empresa()"), "901");
    // Both sessions log in as demo_gerente, so a company set in first showing here would mean the
    // value is shared by login rather than kept per connection.
    EXPECT_TRUE(companyIsNull(second)) << "another session of the same login";

    // The code is bound as the text 7.0 and is expected to read back as the whole number 7.
    second.exec("call pkg_vorta.set_empresa($1)", {"7.0"});
    EXPECT_EQ(second.scalar("select pkg_vorta.get_empresa()"), "7")
        << "a code bound as a floating-point number";
    EXPECT_EQ(first.scalar("select pkg_vorta.get_empresa()"), "901");
}

TEST(NlsParameters, DatesAreTypedDayFirstAndShownIso) {
    TestDatabase db;
    const PgConnection session = sqltest::librarySession(db, "demo_gerente");
    // The server is first put on month-first input, so reading 02/03/2026 as 2 March can only come
    // from set_nls_parameters.
    session.exec("set datestyle = 'ISO, MDY'");
    session.exec("call vorta.set_nls_parameters()");
    EXPECT_EQ(session.scalar("select $1::date::text", {"02/03/2026"}), "2026-03-02");
    EXPECT_EQ(session.scalar("select extract(dow from date '2026-03-01')"), "0") << "weeks start on Sunday";
}

} // namespace
