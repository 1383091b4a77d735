/*
 * Checks how filter criteria become SQL and how a list statement is split around its filter and
 * sort blocks. Each criterion holds a connector, a field, an operator and one or two values. A
 * lookup gives each field's kind, which decides how values are written as literals and which
 * values throw CriterionError or InvalidDateError. The text tests compare generated lines with
 * expected ones. FilterOnServer runs the generated WHERE block on inserted companies to check
 * quoting and operator precedence against the database's own reading.
 */
#include "db/connection.h"
#include "db/query.h"
#include "framework/filter_statement.h"
#include "test_database.h"

#include <gtest/gtest.h>

namespace {

using framework::FilterCriterion;

// The fields of a list query as the filter sees them.
std::optional<db::FieldKind> listField(const QString& name) {
    // Any other name returns nullopt, which makes the criterion refused; the name holding double
    // quotes checks that they are doubled in the identifier.
    if (name == "nome" || name == "Razão \"Social\"")
        return db::FieldKind::String;
    if (name == "codigo")
        return db::FieldKind::Number;
    if (name == "data")
        return db::FieldKind::DateTime;
    return std::nullopt;
}

QString firstLine(const FilterCriterion& criterion) {
    // The true argument marks the line as the first criterion, so it carries no connector and
    // starts with the two spaces seen in the expected lines.
    return framework::criterionLine(criterion, true, listField);
}

struct LineCase {
    FilterCriterion criterion;
    QString expected;
};

TEST(FilterStatement, EachOperatorWritesItsConditionWithLiteralsOfTheFieldsKind) {
    // Field names and values are trimmed. Numbers are written unquoted, text is quoted with single
    // quotes doubled, and dates are read as day/month/year and padded, so 1/2/2026 becomes
    // TO_DATE('01/02/2026', 'DD/MM/YYYY'). DENTRO splits its list on commas outside quotes, so for
    // a text field 'c,d' stays one item and an unquoted 7 becomes '7'.
    const LineCase cases[] = {
        {{"E", " nome ", "IGUAL", " abc ", ""}, "  \"nome\" = 'abc'"},
        {{"E", "codigo", "DIFERENTE", "5", ""}, "  \"codigo\" <> 5"},
        {{"E", "codigo", "MAIOR", "-2.5", ""}, "  \"codigo\" > -2.5"},
        {{"E", "data", "MAIOR IGUAL", "1/2/2026", ""}, "  \"data\" >= TO_DATE('01/02/2026', 'DD/MM/YYYY')"},
        {{"E", "codigo", "MENOR", ".5", ""}, "  \"codigo\" < .5"},
        {{"E", "data", "MENOR IGUAL", "16/12/2026", ""}, "  \"data\" <= TO_DATE('16/12/2026', 'DD/MM/YYYY')"},
        {{"E", "nome", "INICIADO", "Pão", ""}, "  \"nome\" LIKE 'Pão%'"},
        {{"E", "nome", "FINALIZADO", "Pão", ""}, "  \"nome\" LIKE '%Pão'"},
        {{"E", "nome", "CONTENDO", "d'Água", ""}, "  \"nome\" LIKE '%d''Água%'"},
        {{"E", "codigo", "ENTRE", "1", " 10 "}, "  \"codigo\" BETWEEN 1 AND 10"},
        {{"E", "data", "ENTRE", "01/12/2026", "31/12/2026"},
         "  \"data\" BETWEEN TO_DATE('01/12/2026', 'DD/MM/YYYY') AND TO_DATE('31/12/2026', 'DD/MM/YYYY')"},
        {{"E", "codigo", "DENTRO", " 1, 2.5 ,-3 ", ""}, "  \"codigo\" IN (1, 2.5, -3)"},
        {{"E", "nome", "DENTRO", "'a''b', 'c,d', 7", ""}, "  \"nome\" IN ('a''b', 'c,d', '7')"},
        {{"E", "data", "DENTRO", "'16/12/2026'", ""}, "  \"data\" IN (TO_DATE('16/12/2026', 'DD/MM/YYYY'))"},
        {{"E", "nome", "NULO", "", ""}, "  \"nome\" IS NULL "},
        {{"E", "Razão \"Social\"", "IGUAL", "x", ""}, "  \"Razão \"\"Social\"\"\" = 'x'"},
    };
    for (const LineCase& example : cases)
        EXPECT_EQ(firstLine(example.criterion), example.expected) << example.criterion.operador.toStdString();
}

TEST(FilterStatement, RowsFollowTheMarkerAndTheirConnectorsExceptTheFirst) {
    // The first criterion's OU is dropped. Later connectors become AND for E and OR for OU and are
    // put in front of their condition.
    const std::vector<FilterCriterion> criteria = {{"OU", "codigo", "IGUAL", "1", ""},
                                                   {"E", "nome", "NULO", "", ""},
                                                   {"OU", "codigo", "MAIOR", "3", ""}};
    EXPECT_EQ(framework::whereBlock(criteria, listField),
              (QStringList{"/* Clausula WHERE */", "WHERE ", "  \"codigo\" = 1", "AND  \"nome\" IS NULL ",
                           "OR  \"codigo\" > 3"}));
    // An empty list of criteria gives no block at all, not even the marker line.
    EXPECT_TRUE(framework::whereBlock({}, listField).isEmpty());
}

TEST(FilterStatement, ValuesThatAreNotLiteralsOfTheFieldAreRefused) {
    // Numbers must be plain decimals with no exponent or trailing text, so abc, 1e5 and 1 or 1 = 1
    // fail. Each DENTRO item must be one literal of the field's kind. An unknown field, an unknown
    // operator and CONTENDO on a number are refused as well.
    const FilterCriterion refused[] = {
        {"E", "codigo", "IGUAL", "abc", ""},         {"E", "codigo", "IGUAL", "1 or 1 = 1", ""},
        {"E", "codigo", "IGUAL", "1e5", ""},         {"E", "codigo", "CONTENDO", "5", ""},
        {"E", "codigo", "ENTRE", "1", "x"},          {"E", "codigo", "DENTRO", "1) or (1 = 1", ""},
        {"E", "codigo", "DENTRO", "(select 1)", ""}, {"E", "codigo", "DENTRO", "1,,2", ""},
        {"E", "codigo", "DENTRO", "1,", ""},         {"E", "codigo", "DENTRO", "", ""},
        {"E", "codigo", "DENTRO", "'x'", ""},        {"E", "nome", "DENTRO", "'a' || 'b'", ""},
        {"E", "nome", "DENTRO", "'a", ""},           {"E", "nome", "DENTRO", "upper('a')", ""},
        {"E", "nome", "DENTRO", "'a' 'b'", ""},      {"E", "data", "DENTRO", "'31/02/2026'", ""},
        {"E", "inexistente", "IGUAL", "x", ""},      {"E", "nome", "PARECIDO", "x", ""},
    };
    for (const FilterCriterion& criterion : refused)
        EXPECT_THROW(firstLine(criterion), framework::CriterionError)
            << criterion.operador.toStdString() << " " << criterion.valor1.toStdString();
    // A criterion after the first with an empty connector makes the whole block refused.
    EXPECT_THROW(framework::whereBlock({{"E", "codigo", "IGUAL", "1", ""}, {"", "codigo", "IGUAL", "2", ""}},
                                       listField),
                 framework::CriterionError);
}

TEST(FilterStatement, DatesThatDoNotReadAsDayMonthYearAreInvalid) {
    // For a date field, CONTENDO, an ISO-ordered date, an impossible day such as 31/02 and a
    // non-date second value for ENTRE each throw InvalidDateError.
    const FilterCriterion invalid[] = {
        {"E", "data", "CONTENDO", "16/12/2026", ""},
        {"E", "data", "IGUAL", "2026-12-16", ""},
        {"E", "data", "IGUAL", "31/02/2026", ""},
        {"E", "data", "ENTRE", "01/12/2026", "x"},
    };
    for (const FilterCriterion& criterion : invalid)
        EXPECT_THROW(firstLine(criterion), framework::InvalidDateError) << criterion.valor1.toStdString();
}

struct SplitCase {
    QStringList lines;
    QStringList body;
    QStringList tail;
};

// body is the statement before its filter or sort marker, and tail is the sort block from its
// marker on; the old filter block is dropped.
TEST(FilterStatement, SplittingDropsTheOldFilterAndKeepsTheSortOrder) {
    const QStringList select = {"SELECT * FROM (", "select 1 a", ")"};
    const QStringList filter = {"/* Clausula WHERE */", "WHERE ", "  \"a\" = 1"};
    const QStringList order = {"/* Clausula ORDER BY */", "ORDER BY \"a\""};
    const SplitCase cases[] = {
        {select + filter + order, select, order},
        {select + filter, select, {}},
        {select + order, select, order},
        {select, select, {}},
        // A marker on the first line is not a marker.
        {QStringList{"/* Clausula WHERE */ select 1 a"}, QStringList{"/* Clausula WHERE */ select 1 a"}, {}},
    };
    for (const SplitCase& example : cases) {
        const framework::MarkedStatement statement = framework::splitAtMarkers(example.lines);
        EXPECT_EQ(statement.body, example.body) << example.lines.join(u'|').toStdString();
        EXPECT_EQ(statement.tail, example.tail) << example.lines.join(u'|').toStdString();
    }
}

// Filters run on the server over companies of the test's own database.
class FilterOnServer : public testing::Test {
protected:
    void SetUp() override {
        // Codes 901 to 904 are added for these tests, with names holding a single quote and a
        // backslash; the doubled backslash in C++ sends a single backslash to the server.
        host.exec("insert into vorta_fis.empresa (codigo_empresa, razao_social) values "
                  "(901, 'Pão d''Água'), (902, 'Pão d'), (903, 'Água'), (904, 'Barra \\ Invertida')");
        connection.adopt(host.handle());
    }

    // The codes of the companies a filter keeps, through a list statement as screens write it.
    std::vector<double> codesFiltered(const std::vector<FilterCriterion>& criteria) {
        // Only the two aliases of the inner select are known: Código as a number and Razão as
        // text.
        const framework::FieldKindLookup kindOf = [](const QString& name) -> std::optional<db::FieldKind> {
            if (name == "Código")
                return db::FieldKind::Number;
            if (name == "Razão")
                return db::FieldKind::String;
            return std::nullopt;
        };
        db::Query list(connection);
        // The statement follows the screens' layout: the wrapped select, then the generated WHERE
        // block, then an ORDER BY block after its marker.
        list.setSql(
            QStringList{"SELECT * FROM (",
                        "select codigo_empresa \"Código\", razao_social \"Razão\" from vorta_fis.empresa",
                        ") lista"} +
            framework::whereBlock(criteria, kindOf) +
            QStringList{"/* Clausula ORDER BY */", "ORDER BY \"Código\""});
        list.open();
        std::vector<double> codes;
        for (; !list.eof(); list.next())
            codes.push_back(list.fieldByName("Código").asFloat());
        return codes;
    }

    // codesWhere runs a hand-written condition on host and serves as the reference for the
    // generated filters.
    std::vector<double> codesWhere(const std::string& condition) {
        std::vector<double> codes;
        for (const std::string& code :
             host.exec("select codigo_empresa from vorta_fis.empresa where " + condition + " order by 1")
                 .column0())
            codes.push_back(std::stod(code));
        return codes;
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect();
    db::Connection connection;
};

TEST_F(FilterOnServer, TextValuesHoldingQuotesAreFilteredLiterally) {
    EXPECT_EQ(codesFiltered({{"E", "Razão", "IGUAL", "Pão d'Água", ""}}), std::vector<double>{901});
    EXPECT_EQ(codesFiltered({{"E", "Razão", "INICIADO", "Pão d'", ""}}), std::vector<double>{901});
    EXPECT_EQ(codesFiltered({{"E", "Razão", "DENTRO", "'Pão d''Água', 'Água'", ""}}),
              (std::vector<double>{901, 903}));
    // A value written to widen the condition stays a value that no company has.
    EXPECT_TRUE(codesFiltered({{"E", "Razão", "IGUAL", "x' or 'a' = 'a", ""}}).empty());
}

TEST_F(FilterOnServer, ABackslashTypedIntoAValueStaysPartOfItWhateverTheSessionsQuoting) {
    // With standard_conforming_strings off, a backslash in a plain string literal escapes the next
    // character, so both settings are tried. The crafted value must match nothing, and the
    // backslash name must match only 904.
    for (const char* setting : {"on", "off"}) {
        host.exec(std::string("set standard_conforming_strings = ") + setting);
        EXPECT_TRUE(codesFiltered({{"E", "Razão", "IGUAL", "\\' or codigo_empresa > 0 --", ""}}).empty())
            << "standard_conforming_strings " << setting;
        EXPECT_EQ(codesFiltered({{"E", "Razão", "IGUAL", "Barra \\ Invertida", ""}}),
                  std::vector<double>{904})
            << "standard_conforming_strings " << setting;
    }
}

TEST_F(FilterOnServer, AndBindsBeforeOrAsTheDatabaseReadsIt) {
    // joined sets each position's connector, and the first connector is ignored, so the lists read
    // as a AND b OR c and as a OR b AND c.
    const FilterCriterion a = {"", "Código", "MENOR IGUAL", "902", ""};
    const FilterCriterion b = {"", "Código", "MAIOR IGUAL", "902", ""};
    const FilterCriterion c = {"", "Código", "MAIOR", "902", ""};
    const auto joined = [](FilterCriterion criterion, const char* connector) {
        criterion.conector = connector;
        return criterion;
    };
    const std::string sa = "codigo_empresa <= 902", sb = "codigo_empresa >= 902", sc = "codigo_empresa > 902";
    // The groupings differ on this data, so the count tells which one the server applied.
    ASSERT_NE(codesWhere("(" + sa + " and " + sb + ") or " + sc),
              codesWhere(sa + " and (" + sb + " or " + sc + ")"));
    ASSERT_NE(codesWhere(sa + " or (" + sb + " and " + sc + ")"),
              codesWhere("(" + sa + " or " + sb + ") and " + sc));

    // The generated filter must group as SQL does, with AND binding before OR, which the
    // hand-written groupings above pin down.
    EXPECT_EQ(codesFiltered({joined(a, "E"), joined(b, "E"), joined(c, "OU")}),
              codesWhere("(" + sa + " and " + sb + ") or " + sc));
    EXPECT_EQ(codesFiltered({joined(a, "E"), joined(b, "OU"), joined(c, "E")}),
              codesWhere(sa + " or (" + sb + " and " + sc + ")"));
}

TEST_F(FilterOnServer, TheProbeChecksTheWholeStatementAndFetchesNoRows) {
    db::Query probe(connection);
    // The probe is expected to read no rows even though its filter matches companies, while the
    // server still checks it, so the comparison of a number with 'x' throws on open.
    probe.setSql(framework::probeStatement(
        {"SELECT * FROM (", "select codigo_empresa \"Código\" from vorta_fis.empresa", ") lista",
         "/* Clausula WHERE */", "WHERE ", "  \"Código\" >= 1", "OR  \"Código\" = 901"}));
    probe.open();
    EXPECT_TRUE(probe.isEmpty());
    probe.close();
    probe.setSql(framework::probeStatement(
        {"SELECT * FROM (", "select 1 \"Código\"", ") lista", "WHERE ", "  \"Código\" = 'x'"}));
    EXPECT_ANY_THROW(probe.open());
}

} // namespace
