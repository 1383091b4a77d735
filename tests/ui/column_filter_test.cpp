/*
 * Tests the grid's per-column filters, sort collation, filter popup and its translations on a
 * shown grid over six in-memory products, with a QAbstractItemModelTester watching the grid's
 * model throughout. The fixture fills and commits the dataset before binding, so the rows start as
 * saved data, and turns column filters on. shownCodes reads the CODIGO of each displayed row in
 * the grid's display order, which most assertions compare.
 */
#include "ui/banded_header.h"
#include "ui/data_grid.h"
#include "ui/grid_localizer.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A shown grid over products: code, description, line, quantity.
class ColumnFilters : public testing::Test {
protected:
    void SetUp() override {
        table.setFieldDefs({{"CODIGO", db::FieldKind::Number},
                            {"DESCRICAO", db::FieldKind::String},
                            {"LINHA", db::FieldKind::String},
                            {"QUANTIDADE", db::FieldKind::Number}});
        table.open();
        const struct {
            const char* description;
            const char* line;
            double quantity;
        } rows[] = {{"Zebra de chocolate", "Doces", 9}, {"Água mineral", "Bebidas", 100},
                    {"Polpa de fruta", "Bebidas", 20},  {"Pão francês", "Padaria", 1000},
                    {"agua de coco", "Bebidas", 3},     {"Pão de queijo", "Padaria", 0}};
        // Codes run 1 to 6 in the order of the rows array, so the expected lists below name each
        // row by its place in it plus one.
        int code = 1;
        for (const auto& row : rows) {
            table.append();
            table.fieldByName("CODIGO").setFloat(code++);
            table.fieldByName("DESCRICAO").setValue(QString::fromUtf8(row.description));
            table.fieldByName("LINHA").setValue(QString::fromUtf8(row.line));
            table.fieldByName("QUANTIDADE").setFloat(row.quantity);
            table.post();
        }
        table.commitUpdates();
        QList<ui::GridColumn> columns;
        for (const char* field : {"CODIGO", "DESCRICAO", "LINHA", "QUANTIDADE"}) {
            ui::GridColumn column;
            column.fieldName = field;
            column.caption = field;
            // Only QUANTIDADE is editable and formatted, with grouping that shows 1000 as 1.000
            // under the pt_BR locale the test run sets.
            column.readOnly = QString(field) != "QUANTIDADE";
            column.displayFormat = QString(field) == "QUANTIDADE" ? "###,###,##0" : QString();
            columns.append(column);
        }
        grid.bind(table, columns);
        // Fatal mode aborts on the first breach of the model contract, so rows inserted or removed
        // without consistent signals fail the test at once.
        tester.emplace(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid.setColumnFiltersEnabled(true);
        grid.resize(600, 300);
        grid.show();
    }

    QList<int> shownCodes() const {
        QList<int> codes;
        grid.forEachRowInDisplayOrder(
            [&](int position) { codes.append(table.valueAt(position, 0).toInt()); });
        return codes;
    }

    db::Dataset table;
    ui::DataGrid grid;
    std::optional<QAbstractItemModelTester> tester;
};

// The arrow that opens a column's filter stands out from its caption cell in every style,
// whether the column filters the rows or not.
TEST_F(ColumnFilters, TheFilterArrowCanBeSeenInEveryStyle) {
    // Rec. 601 luma weights turn a pixel into one brightness level from 0 to 255.
    const auto luma = [](QColor colour) {
        return 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
    };
    for (const QString& styleName : QStyleFactory::keys()) {
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        // QWidget::setStyle does not reach child widgets, so each child, the header among them, is
        // given the style too.
        grid.setStyle(style.get());
        for (QWidget* child : grid.findChildren<QWidget*>())
            child->setStyle(style.get());
        for (const bool filtering : {false, true}) {
            if (filtering)
                grid.setColumnFilter(2, {QStringList{QStringLiteral("Bebidas")}, {}});
            else
                grid.clearColumnFilters();
            // Lets the header lay out and repaint for the new filter state before its button
            // rectangle is read and the grid grabbed.
            QCoreApplication::processEvents();
            const ui::BandedHeader& header = *grid.header();
            const QRect button = header.filterButtonRect(2);
            ASSERT_TRUE(button.isValid()) << styleName.toStdString();
            const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect area(header.viewport()->mapTo(&grid, button.topLeft()), button.size());
            // The cell's own colour is what most of the button's area shows.
            std::vector<double> levels;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    levels.push_back(luma(image.pixelColor(x, y)));
            ASSERT_FALSE(levels.empty());
            std::vector<double> sorted = levels;
            // nth_element puts the median in the middle place without a full sort; e.g. for 99
            // pixels it is sorted[49].
            std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                             sorted.end());
            const double cell = sorted[sorted.size() / 2];
            const auto standingOut = std::count_if(levels.begin(), levels.end(),
                                                   [&](double level) { return std::abs(level - cell) > 80; });
            EXPECT_GE(standingOut, 8) << styleName.toStdString() << (filtering ? ", filtering" : "");
        }
        // Resetting to nullptr returns the grid and its children to the application style before
        // the unique_ptr deletes this one at the end of the iteration.
        grid.setStyle(nullptr);
        for (QWidget* child : grid.findChildren<QWidget*>())
            child->setStyle(nullptr);
    }
}

TEST_F(ColumnFilters, TextsSortInTheAlphabetsOrderAndNumbersByValue) {
    grid.sortBy(1, ui::SortOrder::Ascending);
    // Accents and case aside: "agua"/"Água" with the A's, "Pão" before "Polpa", "Zebra" last.
    EXPECT_EQ(shownCodes(), (QList<int>{5, 2, 6, 4, 3, 1}));
    grid.sortBy(3, ui::SortOrder::Ascending);
    // By quantity ascending, 0, 3, 9, 20, 100 and 1000 belong to codes 6, 5, 1, 3, 2 and 4.
    EXPECT_EQ(shownCodes(), (QList<int>{6, 5, 1, 3, 2, 4}));
    grid.sortBy(3, ui::SortOrder::Descending);
    EXPECT_EQ(shownCodes(), (QList<int>{4, 2, 3, 1, 5, 6}));
}

TEST_F(ColumnFilters, FiltersOfSeveralColumnsCombineAndOneClickClearsThemAll) {
    struct Case {
        const char* what;
        int column;
        ui::ColumnFilter filter;
        QList<int> shown;
    };
    // Each case adds its filter to those before it.
    const Case cases[] = {
        {"a text search finds accented and unaccented spellings", 1, {{}, "AGUA"}, {2, 5}},
        {"a second column narrows further", 2, {{"Bebidas"}, {}}, {2, 5}},
        {"values of a number column, as shown", 3, {{"100", "1.000"}, {}}, {2}},
        {"a filter emptied lets its column's rows back", 3, {}, {2, 5}},
    };
    // Filters accumulate: the search gives codes 2 and 5, Bebidas keeps both, the quantities 100
    // and 1.000 leave code 2 alone, and emptying that filter brings code 5 back.
    for (const Case& each : cases) {
        grid.setColumnFilter(each.column, each.filter);
        EXPECT_EQ(shownCodes(), each.shown) << each.what;
    }
    EXPECT_TRUE(grid.filterBar()->isVisible());
    // The summary names only the columns still filtering, not the emptied QUANTIDADE, and counts
    // shown rows against all rows.
    EXPECT_EQ(grid.filterSummary(), "Filtrado por: DESCRICAO, LINHA (2 de 6 linhas)");

    auto* clear = grid.filterBar()->findChild<QToolButton*>("clearFilters");
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(shownCodes(), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(grid.filterBar()->isVisible());

    // Turning the filters off clears them, and a column that does not allow filtering
    // takes none.
    grid.setColumnFilter(1, {{}, "pão"});
    EXPECT_EQ(shownCodes(), (QList<int>{4, 6}));
    grid.setColumnFiltersEnabled(false);
    EXPECT_EQ(shownCodes(), (QList<int>{1, 2, 3, 4, 5, 6}));
    grid.setColumnFilter(1, {{}, "pão"});
    EXPECT_EQ(shownCodes(), (QList<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ColumnFilters, ThePopupListsTheColumnsValuesAndAppliesTheTicksAndTheSearch) {
    ui::ColumnFilterPopup* popup = grid.openColumnFilter(2);
    ASSERT_NE(popup, nullptr);
    QListWidget* list = popup->valueList();
    ASSERT_EQ(list->count(), 4); // "(Todos)" and the three lines, sorted
    EXPECT_EQ(list->item(1)->text(), "Bebidas");
    EXPECT_EQ(list->item(3)->text(), "Padaria");
    list->item(0)->setCheckState(Qt::Unchecked);
    list->item(3)->setCheckState(Qt::Checked);
    popup->apply();
    EXPECT_EQ(shownCodes(), (QList<int>{4, 6}));

    popup = grid.openColumnFilter(1);
    ASSERT_NE(popup, nullptr);
    QTest::keyClicks(popup->searchEdit(), "queijo");
    int listed = 0;
    for (int row = 1; row < popup->valueList()->count(); ++row)
        listed += popup->valueList()->item(row)->isHidden() ? 0 : 1;
    EXPECT_EQ(listed, 1);
    // Return applies the search text as the column's filter, leaving code 6.
    QTest::keyClick(popup->searchEdit(), Qt::Key_Return);
    EXPECT_EQ(shownCodes(), (QList<int>{6}));
}

TEST_F(ColumnFilters, AFilterOutlastsAReloadOfTheRows) {
    grid.setColumnFilter(2, {{"Padaria"}, {}});
    // Closing the dataset empties the model while the grid keeps its filter settings.
    table.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
    table.open();
    for (const char* line : {"Padaria", "Doces", "Padaria"}) {
        table.append();
        table.fieldByName("LINHA").setValue(QString::fromUtf8(line));
        table.post();
    }
    // Reset as a query's reopening would.
    grid.model()->setColumns(grid.model()->columns());
    // Two of the three new rows are Padaria, so the kept filter hides the Doces row after the
    // reset.
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_TRUE(grid.filterBar()->isVisible());
}

TEST_F(ColumnFilters, TheFiltersNarrowTheViewNotTheRowsAndATypedRowStaysInSight) {
    grid.setColumnFilter(2, {{"Padaria"}, {}});
    ASSERT_EQ(shownCodes(), (QList<int>{4, 6}));
    // Every row is still there, the shown ones first.
    const std::vector<int> all = grid.positionsShownFirst();
    // The Padaria rows sit at dataset positions 3 and 5 (codes 4 and 6) and come first, then the
    // others in dataset order.
    EXPECT_EQ(all, (std::vector<int>{3, 5, 0, 1, 2, 4}));

    // A quota typed into a shown row that then fails the filter stays shown until the
    // filter changes; rows added while filtered are shown too.
    grid.setColumnFilter(3, {{"1.000", "0"}, {}});
    ASSERT_EQ(shownCodes(), (QList<int>{4, 6}));
    // Model row 1 is code 6 with quantity 0; setting 7 makes it fail the 1.000-or-0 filter, yet it
    // stays in sight.
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, 3), 7.0));
    table.post();
    EXPECT_EQ(shownCodes(), (QList<int>{4, 6}));
    table.append();
    table.fieldByName("CODIGO").setFloat(7);
    table.post();
    EXPECT_EQ(shownCodes(), (QList<int>{4, 6, 7}));
    table.moveTo(0);
    // Position 0 is code 1, a Doces row already hidden by the LINHA filter.
    table.remove(); // a hidden row goes without disturbing the view
    EXPECT_EQ(shownCodes(), (QList<int>{4, 6, 7}));
}

} // namespace

namespace {

// The grid's own texts come from the translation file once the data module installs it.
TEST_F(ColumnFilters, ThePopupsTextsComeFromTheInstalledGridTranslations) {
    QTemporaryDir folder;
    QFile file(folder.filePath("traducao.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("[0]\n(Todos)=(Alle)\n[1]\n(Todos)=(All)\nLimpar filtro=Clear filter\n");
    file.close();
    ui::GridLocalizer localizer;
    ASSERT_TRUE(localizer.load(file.fileName(), 1));
    localizer.install();
    ui::ColumnFilterPopup* popup = grid.openColumnFilter(2);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->valueList()->item(0)->text(), "(All)");
    // findChild with an empty name matches any QPushButton, so this checks the popup has a button
    // before their texts are read.
    EXPECT_NE(popup->findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively), nullptr);
    QStringList buttons;
    for (const QPushButton* button : popup->findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains("Clear filter")) << buttons.join(", ").toStdString();
    popup->close();
}

} // namespace
