/*
 * Checks that parseParameters rewrites each named marker as a numbered server placeholder. It also
 * checks the list of distinct names, in order of first appearance and in the spelling first used.
 * Each case pairs a statement with the expected server text and name list.
 */
#include "db/statement_parameters.h"

#include <gtest/gtest.h>

namespace {

struct ParameterCase {
    const char* statement;
    const char* serverText;
    QStringList names;
};

class ParameterParsing : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterParsing, RewritesNamedMarkers) {
    const ParameterCase& c = GetParam();
    const db::ParsedStatement parsed = db::parseParameters(QString::fromUtf8(c.statement));
    EXPECT_EQ(parsed.serverText, QString::fromUtf8(c.serverText));
    EXPECT_EQ(parsed.names, c.names);
}

// The cases cover a name reused in another letter case (:X reuses $1 from :x), non-ASCII and digit
// names, casts written with ::, assignments written with :=, dollar-quoted bodies, and an
// unterminated quote that hides every marker after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterParsing,
    testing::Values(
        ParameterCase{"select * from t where a = :A", "select * from t where a = $1", {"A"}},
        // Every occurrence of a name, in any letter case, takes one value.
        ParameterCase{"where a = :x and b = :Y or c = :X", "where a = $1 and b = $2 or c = $1", {"x", "Y"}},
        ParameterCase{
            "set data = :Data where id = :OLD_Código", "set data = $1 where id = $2", {"Data", "OLD_Código"}},
        ParameterCase{"select :1 mensagem", "select $1 mensagem", {"1"}},
        // Quotes, quoted identifiers and comments hide markers.
        ParameterCase{"select ':no', \"a:b\" from t where c = :yes",
                      "select ':no', \"a:b\" from t where c = $1",
                      {"yes"}},
        ParameterCase{"select 'it''s :no' || :yes", "select 'it''s :no' || $1", {"yes"}},
        ParameterCase{"select 1 -- :no\n, :yes", "select 1 -- :no\n, $1", {"yes"}},
        ParameterCase{"select /* :no */ :yes /* Clausula WHERE */",
                      "select /* :no */ $1 /* Clausula WHERE */",
                      {"yes"}},
        ParameterCase{"select $$ :no $$, $body$ x := :no; $body$, :yes",
                      "select $$ :no $$, $body$ x := :no; $body$, $1",
                      {"yes"}},
        // Casts and assignments are not parameters.
        ParameterCase{"select :v::numeric, x::text", "select $1::numeric, x::text", {"v"}},
        ParameterCase{"x := 1", "x := 1", {}},
        ParameterCase{"select 'unterminated :no", "select 'unterminated :no", {}}));

} // namespace
