/*
 * Unit tests for the text builders behind the lookup dialogs, with no database. `predicate` turns
 * an operator word and a typed value into a condition. `columnExpression` and `searchValue` apply
 * the case option, and `wrappedStatement` with `withSearchLine` assembles and re-filters the
 * wrapped statement's lines. `sortedStatementText` rewrites a parameter statement's trailing
 * order.
 */
#include "lookup/lookup_statement.h"

#include <gtest/gtest.h>

namespace {

using namespace lookup;

struct PredicateCase {
    const char* operador;
    const char* valor;
    const char* condition;
};

// The value is trimmed of outer blanks only and has its quotes doubled. Operator words match
// exactly, so "contendo" in lower case is written out as a plain comparison operator.
TEST(Predicate, TheValueAlwaysTravelsAsOneTrimmedLiteral) {
    for (const PredicateCase& c : {
             PredicateCase{"Contendo", "  pão  de ", "LIKE '%pão  de%'"},
             PredicateCase{"Iniciado", "ab", "LIKE 'ab%'"},
             PredicateCase{"Finalizado", "ab", "LIKE '%ab'"},
             PredicateCase{"=", "O'Brien", "= 'O''Brien'"},
             PredicateCase{"<>", "x' or '1'='1", "<> 'x'' or ''1''=''1'"},
             PredicateCase{">=", " 10 ", ">= '10'"},
             // Operator words are compared exactly: anything else is a comparison.
             PredicateCase{"contendo", "a", "contendo 'a'"},
         })
        EXPECT_EQ(predicate(c.operador, c.valor), c.condition) << c.operador << " " << c.valor;
}

// `LIKE` operators and case options compare as `::text`, while an identical "<" leaves the column
// bare. Embedded double quotes in a field name are doubled.
TEST(ColumnExpression, CaseOptionsCompareTextAndFieldNamesAreQuoted) {
    EXPECT_EQ(columnExpression("Nome", CaseOption::Upper, "="), "Upper(\"Nome\"::text)");
    EXPECT_EQ(columnExpression("nome", CaseOption::Lower, "Contendo"), "Lower(\"nome\"::text)");
    EXPECT_EQ(columnExpression("a\"b", CaseOption::Identical, "Iniciado"), "\"a\"\"b\"::text");
    EXPECT_EQ(columnExpression("codigo", CaseOption::Identical, "<"), "\"codigo\"");
    EXPECT_EQ(searchValue("Ab Cd", CaseOption::Upper), "AB CD");
    EXPECT_EQ(searchValue("Ab Cd", CaseOption::Lower), "ab cd");
    EXPECT_EQ(searchValue("Ab  Cd", CaseOption::Identical), "Ab  Cd");
}

// The order field " a " is trimmed and quoted. A second `withSearchLine` replaces the `WHERE` line
// after its marker instead of adding one. Without an order field there is no `ORDER BY` line,
// leaving 5 lines.
TEST(SearchLine, ASecondSearchReplacesTheFirstAndTheOrderingStays) {
    QStringList lines = wrappedStatement("select 1 a", " a ");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select 1 a", ") pesquisa", "/* Clausula WHERE */",
                                  "/* Clausula ORDER BY */", "ORDER BY \"a\""}));
    lines = withSearchLine(lines, "x = '1'");
    lines = withSearchLine(lines, "y = '2'");
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select 1 a", ") pesquisa", "/* Clausula WHERE */",
                                  "WHERE y = '2'", "/* Clausula ORDER BY */", "ORDER BY \"a\""}));
    EXPECT_EQ(wrappedStatement("select 1 a", "").size(), 5);
}

struct SortCase {
    const char* text;
    const char* field;
    const char* sorted;
};

// Any old trailing order is cut off and the filter kept. Sorting again by the same field flips ASC
// and DESC, while a different field starts at ASC.
TEST(SortedStatementText, KeepsTheFilterAndAlternatesTheDirection) {
    for (const SortCase& c : {
             SortCase{"select a from t\n", "a", "select a from t\n order by \"a\" ASC /* ORDER ASC */"},
             SortCase{"select a from t where a like :w\n", "a",
                      "select a from t  where a like :w order by \"a\" ASC /* ORDER ASC */"},
             SortCase{"select a from t where x = 1  order by \"a\" ASC /* ORDER ASC */\n", "a",
                      "select a from t  where x = 1 order by \"a\" DESC /* ORDER DESC */"},
             SortCase{"select a from t where x = 1  order by \"a\" DESC /* ORDER DESC */\n", "a",
                      "select a from t  where x = 1 order by \"a\" ASC /* ORDER ASC */"},
             SortCase{"select a, b from t order by \"a\" ASC /* ORDER ASC */\n", "b",
                      "select a, b from t  order by \"b\" ASC /* ORDER ASC */"},
         })
        EXPECT_EQ(sortedStatementText(c.text, c.field), c.sorted) << c.text;
}

} // namespace
