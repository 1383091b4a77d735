/*
 * Checks the listing layout without printing. layOutReportColumns places columns from left 1 with
 * a gap of 10, and a column may end at 718 and still fit portrait. Past that, the page turns to
 * landscape once, any column too wide even for landscape is left out, and later narrower ones take
 * its room. reportColumnAlignment picks alignment by grid kind and field kind. ListingLayout
 * checks how TF_Listagem5::CriaRelatorio puts this into its header and detail bands, its
 * orientation and its footer items, which move by kLandscapeExtraWidth when the page turns. Hidden
 * grid columns print only for DataGrid and TableView.
 */
#include "db/connection.h"
#include "db/dataset.h"
#include "framework/report_layout.h"
#include "framework/tf_listagem5.h"
#include "ui/data_grid.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using framework::kLandscapeExtraWidth;
using framework::ReportColumnSource;
using framework::ReportGridKind;

// The caption doubles as the field name; all these test columns are String fields.
ReportColumnSource column(const char* caption, int width, bool visible = true) {
    return {caption, caption, db::FieldKind::String, width, visible};
}

// Each printed column as "caption left width".
std::vector<std::string> placements(const framework::ReportColumnLayout& layout) {
    std::vector<std::string> placed;
    for (const framework::ReportColumn& printed : layout.columns)
        placed.push_back(
            QString("%1 %2 %3").arg(printed.caption).arg(printed.left).arg(printed.width).toStdString());
    return placed;
}

struct LayoutCase {
    const char* name;
    ReportGridKind kind;
    QList<ReportColumnSource> sources;
    std::vector<std::string> expected;
    bool landscape;
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const LayoutCase& given, std::ostream* out) {
    *out << given.name;
}

class ReportColumnLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(ReportColumnLayout, PlacesTheColumnsThatFit) {
    const LayoutCase& given = GetParam();
    const framework::ReportColumnLayout layout = framework::layOutReportColumns(given.kind, given.sources);
    EXPECT_EQ(placements(layout), given.expected);
    EXPECT_EQ(layout.landscape, given.landscape);
    // The footer shift is the landscape extra width exactly when the page turned, and zero
    // otherwise.
    EXPECT_EQ(layout.footerShift, given.landscape ? kLandscapeExtraWidth : 0);
}

// Worked placement: A at left 1 with width 300 ends at 301, so B starts at 311. A single column of
// 717 ends at 718 and stays portrait; 718 ends at 719 and turns the page. In the left-out case, B
// at 211 would end at 1111, so C takes 211; D at 321 would end at 2321, so E takes 321, while D in
// the case before ends at 1041 and fits. A hidden banded-view column takes no room, so its 700
// turns nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportColumnLayout,
    testing::Values(
        LayoutCase{"FitsPortrait",
                   ReportGridKind::TableView,
                   {column("A", 300), column("B", 300)},
                   {"A 1 300", "B 311 300"},
                   false},
        LayoutCase{
            "EndsExactlyAtThePortraitEdge", ReportGridKind::DataGrid, {column("A", 717)}, {"A 1 717"}, false},
        LayoutCase{"OnePixelTooWideTurnsToLandscape",
                   ReportGridKind::DataGrid,
                   {column("A", 718)},
                   {"A 1 718"},
                   true},
        LayoutCase{"TooWideTurnsToLandscapeOnce",
                   ReportGridKind::TableView,
                   {column("A", 300), column("B", 300), column("C", 300), column("D", 110)},
                   {"A 1 300", "B 311 300", "C 621 300", "D 931 110"},
                   true},
        LayoutCase{"TooWideEvenForLandscapeLeftOutAndANarrowerOneTakesItsPlace",
                   ReportGridKind::TableView,
                   {column("A", 200), column("B", 900), column("C", 100), column("D", 2000), column("E", 50)},
                   {"A 1 200", "C 211 100", "E 321 50"},
                   true},
        LayoutCase{"HiddenColumnsOfAPlainGridPrint",
                   ReportGridKind::DataGrid,
                   {column("A", 100), column("B", 100, false), column("C", 100)},
                   {"A 1 100", "B 111 100", "C 221 100"},
                   false},
        LayoutCase{"HiddenColumnsOfATableViewPrint",
                   ReportGridKind::TableView,
                   {column("A", 100, false), column("B", 100)},
                   {"A 1 100", "B 111 100"},
                   false},
        LayoutCase{"HiddenColumnsOfABandedViewDoNotPrintNorTakeRoom",
                   ReportGridKind::BandedView,
                   {column("A", 100), column("B", 700, false), column("C", 100)},
                   {"A 1 100", "C 111 100"},
                   false},
        LayoutCase{"NoColumns", ReportGridKind::BandedView, {}, {}, false}),
    [](const testing::TestParamInfo<LayoutCase>& testCase) { return testCase.param.name; });

// Plain grids right-align numbers only; table and banded views right-align numbers, texts and
// dates; blobs stay left everywhere; a column with no field is left-aligned.
TEST(ReportColumnAlignment, PlainGridsRightAlignNumbersOnlyAndViewsTextsAndDatesToo) {
    using db::FieldKind;
    struct Case {
        ReportGridKind kind;
        std::optional<FieldKind> field;
        Qt::Alignment expected;
    };
    const Case cases[] = {
        {ReportGridKind::DataGrid, FieldKind::Number, Qt::AlignRight},
        {ReportGridKind::DataGrid, FieldKind::String, Qt::AlignLeft},
        {ReportGridKind::DataGrid, FieldKind::DateTime, Qt::AlignLeft},
        {ReportGridKind::DataGrid, FieldKind::Blob, Qt::AlignLeft},
        {ReportGridKind::TableView, FieldKind::Number, Qt::AlignRight},
        {ReportGridKind::TableView, FieldKind::String, Qt::AlignRight},
        {ReportGridKind::BandedView, FieldKind::DateTime, Qt::AlignRight},
        {ReportGridKind::BandedView, FieldKind::Blob, Qt::AlignLeft},
        {ReportGridKind::TableView, std::nullopt, Qt::AlignLeft},
    };
    // Kind and field print as numbers on failure, with -1 standing for no field.
    for (const Case& given : cases)
        EXPECT_EQ(framework::reportColumnAlignment(given.kind, given.field), given.expected)
            << static_cast<int>(given.kind) << ' ' << (given.field ? static_cast<int>(*given.field) : -1);
}

// The listing built from a grid, before anything is printed (nothing reads the connection).
class ListingLayout : public testing::Test {
protected:
    // OCULTA is the column bindGrid hides.
    void SetUp() override {
        table.setFieldDefs({{"CODIGO", db::FieldKind::Number},
                            {"NOME", db::FieldKind::String},
                            {"OCULTA", db::FieldKind::String},
                            {"DATA", db::FieldKind::DateTime}});
        table.open();
    }

    // Lefts are 1, 71, 81+nameWidth and 171+nameWidth; with 200 the last column ends at 491,
    // within portrait.
    void bindGrid(int nameWidth) {
        grid.bind(table,
                  {gridColumn("CODIGO", "Código", 60, true), gridColumn("NOME", "Nome", nameWidth, true),
                   gridColumn("OCULTA", "Oculta", 80, false), gridColumn("DATA", "Data", 120, true)});
    }

    static ui::GridColumn gridColumn(const char* field, const char* caption, int width, bool visible) {
        ui::GridColumn gridColumn;
        gridColumn.fieldName = field;
        gridColumn.caption = caption;
        gridColumn.width = width;
        gridColumn.visible = visible;
        return gridColumn;
    }

    // The five footer items in a fixed order; the landscape test expects the first, QRLabel4, to
    // stay put.
    std::vector<int> footerLefts() const {
        return {report.QRLabel4.left, report.QRLabel5.left, report.QRSysData1.left, report.QRLabel6.left,
                report.QRSysData2.left};
    }

    db::Dataset table;
    ui::DataGrid grid;
    db::Connection connection;
    // Built on a default-constructed connection, which CriaRelatorio does not read.
    TF_Listagem5 report{connection};
};

TEST_F(ListingLayout, WithoutADataSetTheListingHasNoColumns) {
    // Taken before CriaRelatorio so the footers can be compared with their design-time places.
    const std::vector<int> designed = footerLefts();
    // The grid has no dataset here, and the next call passes none; neither adds texts, turns the
    // page for a 5000-wide column, nor moves the footers.
    report.CriaRelatorio(grid, ReportGridKind::TableView); // never bound
    report.CriaRelatorio(nullptr, ReportGridKind::TableView, {column("A", 5000)});
    EXPECT_EQ(report.dataSet, nullptr);
    EXPECT_TRUE(report.ColumnHeaderBand1.texts.isEmpty());
    EXPECT_TRUE(report.DetailBand1.texts.isEmpty());
    EXPECT_EQ(report.orientation, QPageLayout::Portrait);
    EXPECT_EQ(footerLefts(), designed);
}

TEST_F(ListingLayout, TitlesAndFieldsShareTheirPlacesAndTheirAlignment) {
    bindGrid(200);
    report.CriaRelatorio(grid, ReportGridKind::DataGrid);
    EXPECT_EQ(report.dataSet, &table);
    // DataGrid prints the hidden column too.
    ASSERT_EQ(report.ColumnHeaderBand1.texts.size(), 4); // the hidden column too
    ASSERT_EQ(report.DetailBand1.texts.size(), 4);
    const QStringList captions{"Código", "Nome", "Oculta", "Data"};
    const QStringList fields{"CODIGO", "NOME", "OCULTA", "DATA"};
    for (int index = 0; index < 4; ++index) {
        const framework::ReportText& title = report.ColumnHeaderBand1.texts[index];
        const framework::ReportText& value = report.DetailBand1.texts[index];
        EXPECT_EQ(title.caption, captions[index]);
        EXPECT_TRUE(title.bold);
        EXPECT_TRUE(title.fieldName.isEmpty());
        EXPECT_EQ(value.fieldName, fields[index]);
        // A value shares its title's left, width and alignment, so the two line up.
        EXPECT_EQ(value.left, title.left);
        EXPECT_EQ(value.width, title.width);
        EXPECT_EQ(value.alignment, title.alignment);
        EXPECT_EQ(title.alignment, index == 0 ? Qt::AlignRight : Qt::AlignLeft) << index;
    }
    EXPECT_EQ(report.orientation, QPageLayout::Portrait);
}

TEST_F(ListingLayout, LandscapeMovesTheIssueDateAndPageNumberByTheExtraWidthOnce) {
    const std::vector<int> designed = footerLefts();
    // Nome, at 71 and 2000 wide, fits nowhere; BandedView also drops the hidden Oculta, leaving
    // Código and Data.
    bindGrid(2000); // "Nome" fits nowhere: the page turns once, and the column is left out
    report.CriaRelatorio(grid, ReportGridKind::BandedView);
    EXPECT_EQ(report.orientation, QPageLayout::Landscape);
    // Only QRLabel4 stays; the other four move by the extra width once, not once per column.
    const std::vector<int> expected{designed[0], designed[1] + kLandscapeExtraWidth,
                                    designed[2] + kLandscapeExtraWidth, designed[3] + kLandscapeExtraWidth,
                                    designed[4] + kLandscapeExtraWidth};
    EXPECT_EQ(footerLefts(), expected);
    QStringList printed;
    for (const framework::ReportText& value : report.DetailBand1.texts)
        printed << value.fieldName;
    EXPECT_EQ(printed, (QStringList{"CODIGO", "DATA"}));
}

} // namespace
