/*
 * Runs db::Query against a test database session adopted by the library's connection. The tests
 * check how typed parameters reach the server and come back, which FieldKind each column type
 * gets, statement text kept as lines, and the errors raised for misuse, server failures and rows
 * affected.
 */
#include "db/connection.h"
#include "db/database_error.h"
#include "db/query.h"
#include "test_database.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using db::FieldKind;

// Each test gets a fresh database, a session opened for demo_gerente, and a library connection
// adopting that session's handle.
class QueryTest : public testing::Test {
protected:
    void SetUp() override { connection.adopt(host.handle()); }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
};

struct BindingCase {
    const char* name;
    // Untyped texts need a context that gives them a type.
    const char* valueExpression;
    std::function<void(db::Param&)> bind;
    const char* serverType; // what the server received
    QVariant expected;      // what comes back
};

TEST_F(QueryTest, TypedBindingRoundTrips) {
    const QDateTime moment(QDate(2026, 12, 16), QTime(14, 30, 5));
    // The text case carries a quote, a semicolon and a comment marker and must come back unchanged
    // because it is sent as a value; an empty float list still reaches the server as numeric[]; a
    // date comes back as a date-time at midnight; 1e20 is printed in full because numeric keeps it
    // exact.
    const std::vector<BindingCase> cases{
        {"float", ":v", [](db::Param& p) { p.setFloat(1234.5); }, "numeric", QVariant(1234.5)},
        {"float exact", ":v", [](db::Param& p) { p.setFloat(0.1); }, "numeric", QVariant(0.1)},
        {"floats", "array_to_string(:v, '|')",
         [](db::Param& p) {
             p.setFloats({1.5, 0.1, -2, 1e20});
         },
         "numeric[]", QVariant(QString("1.5|0.1|-2|100000000000000000000"))},
        {"no floats", "cardinality(:v)", [](db::Param& p) { p.setFloats({}); }, "numeric[]", QVariant(0.0)},
        {"integer", ":v", [](db::Param& p) { p.setInteger(9007199254740993LL); }, "bigint",
         QVariant(9007199254740993.0)},
        {"date", ":v", [](db::Param& p) { p.setDate(QDate(2026, 2, 1)); }, "date",
         QVariant(QDateTime(QDate(2026, 2, 1), QTime(0, 0)))},
        {"date-time", ":v", [&moment](db::Param& p) { p.setDateTime(moment); }, "timestamp without time zone",
         QVariant(moment)},
        {"text", ":v || ''", [](db::Param& p) { p.setText("Água d'Ouro; --"); }, "text",
         QVariant(QString("Água d'Ouro; --"))},
        {"null", ":v || ''", [](db::Param& p) { p.setNull(); }, "text", QVariant()},
    };
    for (const BindingCase& c : cases) {
        db::Query query(connection);
        // :V and :v name one parameter, so the single bind sets both uses; VALOR and TIPO are
        // found by their upper-case names.
        query.setSql(QString("select %1 valor, pg_typeof(:V)::text tipo").arg(c.valueExpression));
        c.bind(query.param("v"));
        query.open();
        EXPECT_EQ(query.fieldByName("TIPO").asString().toStdString(), c.serverType) << c.name;
        EXPECT_EQ(query.fieldByName("VALOR").value(), c.expected) << c.name;
    }
}

TEST_F(QueryTest, UntypedTextMeetsNumericAndDateColumns) {
    // A text bound where the server wants a number or a date is converted by the server.
    db::Query query(connection);
    // The casts give the untyped texts a type, so '41' becomes 41 and the sum is 42.
    query.setSql("select n + 1 n, d d from (values (:n::numeric, :d::date)) t(n, d)");
    query.param("n").setText("41");
    query.param("d").setText("2026-12-16");
    query.open();
    EXPECT_EQ(query.fieldByName("N").asFloat(), 42);
    EXPECT_EQ(query.fieldByName("D").asDateTime().date(), QDate(2026, 12, 16));
}

TEST_F(QueryTest, FieldKindsFollowTheColumnTypes) {
    db::Query query(connection);
    query.setSql(R"(select 'a'::text t, 'b'::varchar(5) v, 'c'::char(2) c, 1.5::numeric n, 2.5::float8 f,
                           1.5::float4 r, 3::int2 s, 4::int4 i, 5::int8 b, true l, date '2026-01-31' d,
                           timestamp '2026-01-31 10:20:30' ts, timestamptz '2026-01-31 10:20:30+00' tz,
                           '\x0102'::bytea bin, null::text nulo, 'x'::name "Código")");
    query.open();
    // Text, varchar, char and the name-typed column map to String; every numeric and integer type
    // and boolean map to Number; both timestamp kinds map to DateTime and bytea to Blob. A null
    // text column keeps String, and the quoted 'Código' is found in lower case.
    const std::vector<std::pair<const char*, FieldKind>> expected{
        {"T", FieldKind::String},     {"V", FieldKind::String},   {"C", FieldKind::String},
        {"N", FieldKind::Number},     {"F", FieldKind::Number},   {"R", FieldKind::Number},
        {"S", FieldKind::Number},     {"I", FieldKind::Number},   {"B", FieldKind::Number},
        {"L", FieldKind::Number},     {"D", FieldKind::DateTime}, {"TS", FieldKind::DateTime},
        {"TZ", FieldKind::DateTime},  {"BIN", FieldKind::Blob},   {"NULO", FieldKind::String},
        {"código", FieldKind::String}};
    for (const auto& [name, kind] : expected)
        EXPECT_EQ(query.fieldByName(name).kind(), kind) << name;
    // char(2) keeps its padding space, and a true boolean reads as 1.
    EXPECT_EQ(query.fieldByName("C").asString(), "c ");
    EXPECT_EQ(query.fieldByName("R").asFloat(), 1.5);
    EXPECT_EQ(query.fieldByName("L").asInteger(), 1);
    EXPECT_EQ(query.fieldByName("TS").asDateTime(), QDateTime(QDate(2026, 1, 31), QTime(10, 20, 30)));
    // The timestamptz value is compared in UTC, so the session's time zone does not matter.
    EXPECT_EQ(query.fieldByName("TZ").asDateTime().toUTC(),
              QDateTime(QDate(2026, 1, 31), QTime(10, 20, 30), Qt::UTC));
    EXPECT_EQ(query.fieldByName("BIN").value().toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(query.fieldByName("NULO").isNull());
}

TEST_F(QueryTest, StatementTextIsKeptAsLines) {
    db::Query query(connection);
    query.addLine("select codigo_empresa");
    query.addLine("  from vorta_fis.empresa");
    query.addLine(" where codigo_empresa = :empresa");
    query.param("EMPRESA").setFloat(1);
    query.open();
    // Each addLine stays one entry, and setSql below splits on the newline into two; EMPRESA
    // matches :empresa regardless of case.
    EXPECT_EQ(query.sql().size(), 3);
    EXPECT_EQ(query.recordCount(), 1);
    query.close();
    query.clearSql();
    query.setSql("select 1 um\nunion all select 2");
    EXPECT_EQ(query.sql().size(), 2);
    query.open();
    EXPECT_EQ(query.recordCount(), 2);
}

TEST_F(QueryTest, MisuseIsReportedClearly) {
    db::Query query(connection);
    query.setSql("select :a + :b soma");
    EXPECT_THROW(query.param("c"), db::UsageError);
    query.param("a").setFloat(1);
    // Opening with :b unbound is refused as misuse, as is naming a parameter that is not in the
    // text.
    EXPECT_THROW(query.open(), db::UsageError); // :b has no value
    query.param("b").setFloat(2);
    query.open();
    EXPECT_EQ(query.fieldByName("SOMA").asFloat(), 3);
}

TEST_F(QueryTest, AServerErrorCarriesTheServersMessage) {
    db::Query query(connection);
    query.setSql("select 1 / 0");
    try {
        query.open();
        FAIL() << "division by zero must fail";
    } catch (const db::DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("division by zero"), std::string::npos);
        // 22012 is the server's SQLSTATE for division by zero, and the failed open leaves the
        // query inactive.
        EXPECT_EQ(error.sqlState(), "22012");
    }
    EXPECT_FALSE(query.isActive());
}

TEST_F(QueryTest, ExecSqlReportsTheRowsAffected) {
    database.connect().exec("create table public.t (a numeric); insert into public.t values (1), (2), (3); "
                            "grant all on public.t to public");
    db::Query query(connection);
    query.setSql("update public.t set a = a + 1 where a >= :minimo");
    query.param("minimo").setInteger(2);
    query.execSql();
    // The rows holding 2 and 3 match a >= 2, so two rows change.
    EXPECT_EQ(query.rowsAffected(), 2);
}

} // namespace
