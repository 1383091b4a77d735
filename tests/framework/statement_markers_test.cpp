#include "framework/statement_markers.h"

#include <gtest/gtest.h>

namespace {

int count(const QStringList& lines, const QString& text) {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); }));
}

TEST(StatementMarkers, TitleClicksKeepOneMarkerOfEachAndOneOrdering) {
    const QStringList statement{"SELECT * FROM (", "select codigo_empresa \"Código\", razao_social from x",
                                ")"};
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
    const QStringList filtered{"SELECT * FROM (", "select 1 \"a\"\"b\" from x", ")", "/* Clausula WHERE */",
                               "WHERE ",          "  \"a\"\"b\" = '1'"};
    const QStringList lines = framework::orderedByField(filtered, "a\"b");
    EXPECT_EQ(lines.mid(0, 6), filtered);
    EXPECT_EQ(count(lines, framework::kWhereMarker), 1);
    EXPECT_EQ(lines.last(), "ORDER BY \"a\"\"b\"");
    // A marker on the first line is the statement's head, not a marker.
    const QStringList head{"/* Clausula ORDER BY */ select 1 x"};
    EXPECT_EQ(framework::orderedByField(head, "x"),
              (QStringList{"/* Clausula ORDER BY */ select 1 x", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */", "ORDER BY \"x\""}));
}

} // namespace
