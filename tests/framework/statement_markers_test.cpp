/*
 * Tests the statement marker helpers. orderedByField appends an ORDER BY on a quoted field, adds
 * the WHERE and ORDER BY marker lines when they are missing, keeps a filter block and replaces an
 * earlier ordering. findMarkers returns the index of the last line holding each marker, or -1.
 */
#include "framework/statement_markers.h"

#include <gtest/gtest.h>

namespace {

// Counts the lines that contain the text anywhere.
int count(const QStringList& lines, const QString& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); }));
}

TEST(StatementMarkers, TitleClicksKeepOneMarkerOfEachAndOneOrdering) {
    const QStringList statement{"SELECT * FROM (", "select codigo_empresa \"Código\", razao_social from x",
                                ")"};
    // Two title clicks in a row: the second ordering replaces the first, and the markers added by
    // the first are not added again.
    QStringList lines = framework::orderedByField(statement, "Código");
    lines = framework::orderedByField(lines, "razao_social");
    EXPECT_EQ(count(lines, framework::kWhereMarker), 1);
    EXPECT_EQ(count(lines, framework::kOrderByMarker), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const QString& line) { return line.startsWith("ORDER BY "); }),
              1);
    EXPECT_EQ(lines.last(), "ORDER BY \"razao_social\"");
}

TEST(StatementMarkers, AFilterStaysAndQuotesInNamesAreDoubled) {
    // These six lines already hold a WHERE marker and a filter; they must stay in front,
    // unchanged.
    const QStringList filtered{"SELECT * FROM (", "select 1 \"a\"\"b\" from x", ")", "/* Clausula WHERE */",
                               "WHERE ",          "  \"a\"\"b\" = '1'"};
    // The quote in the name is doubled inside the double quotes, as SQL writes quoted names.
    const QStringList lines = framework::orderedByField(filtered, "a\"b");
    EXPECT_EQ(lines.mid(0, 6), filtered);
    EXPECT_EQ(count(lines, framework::kWhereMarker), 1);
    EXPECT_EQ(lines.last(), "ORDER BY \"a\"\"b\"");
    // A marker on the first line is the statement's head, not a marker.
    const QStringList head{"/* Clausula ORDER BY */ select 1 x"};
    // The first line's marker is not counted, so both markers are appended after it, before the
    // ordering.
    EXPECT_EQ(framework::orderedByField(head, "x"),
              (QStringList{"/* Clausula ORDER BY */ select 1 x", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"x\""}));
}

// The one reader of the markers behind ordering, filtering and searching.
TEST(StatementMarkers, TheLastOfEachMarkerCountsAndNeverOnTheFirstLine) {
    const QString where = framework::kWhereMarker;
    const QString orderBy = framework::kOrderByMarker;
    struct Case {
        QStringList lines;
        qsizetype where;
        qsizetype orderBy;
    };
    const Case cases[] = {
        {{"select 1"}, -1, -1},
        {{where + " select 1", orderBy}, -1, 1},
        {{"select 1", where, "x", orderBy, "ORDER BY x"}, 1, 3},
        {{"select 1", where, where, orderBy, orderBy}, 2, 4},
        {{"select 1", orderBy, where}, 2, 1},
        {{}, -1, -1},
    };
    for (const Case& example : cases) {
        const framework::MarkerLines found = framework::findMarkers(example.lines);
        EXPECT_EQ(found.where, example.where) << example.lines.join(u'|').toStdString();
        EXPECT_EQ(found.orderBy, example.orderBy) << example.lines.join(u'|').toStdString();
    }
}

} // namespace
