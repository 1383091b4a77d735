/*
 * Tests the grid's painting, editing, navigation, sorting, grid filter and column sizing on a
 * shown 400 by 200 grid over four committed in-memory products, with a QAbstractItemModelTester
 * checking the model's consistency. The descriptions are runs of one letter so sort order and
 * widths are easy to read off, and two quantities are zero for the filter cases. Painting tests
 * grab the viewport as an RGB32 image and look for exact colours inside a cell's visual rectangle.
 */
#include "ui/data_grid.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown grid over an in-memory table of products: code, description, quantity.
class DataGrid : public testing::Test {
protected:
    void SetUp() override {
        table.setFieldDefs({{"CODIGO", db::FieldKind::Number},
                            {"DESCRICAO", db::FieldKind::String},
                            {"QUANTIDADE", db::FieldKind::Number}});
        table.open();
        const std::pair<const char*, double> rows[] = {
            {"MMMMMM", 30}, {"WWWWWW", 0}, {"HHHHHH", 20}, {"NNNNNN", 0}};
        int code = 1;
        for (const auto& [description, quantity] : rows) {
            table.append();
            table.fieldByName("CODIGO").setFloat(code++);
            table.fieldByName("DESCRICAO").setValue(QString::fromLatin1(description));
            table.fieldByName("QUANTIDADE").setFloat(quantity);
            table.post();
        }
        table.commitUpdates();
        // CODIGO and DESCRICAO sit in band 0 and QUANTIDADE in band 1, which the band-caption test
        // relies on.
        grid.bind(table, {column("CODIGO", 0), column("DESCRICAO", 0), column("QUANTIDADE", 1)});
        tester.emplace(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid.resize(400, 200);
        grid.show();
    }

    // Each column shows its field name as caption; only CODIGO is read-only.
    static ui::GridColumn column(const QString& field, int band) {
        ui::GridColumn column;
        column.fieldName = field;
        column.caption = field;
        column.band = band;
        column.readOnly = field == "CODIGO";
        return column;
    }

    QList<double> codesInDisplayOrder() const {
        QList<double> codes;
        grid.forEachRowInDisplayOrder(
            [&](int position) { codes.append(table.valueAt(position, 0).toDouble()); });
        return codes;
    }

    QRect cellRect(int row, int column) const {
        return grid.view()->visualRect(grid.model()->index(row, column));
    }

    db::Dataset table;
    ui::DataGrid grid;
    std::optional<QAbstractItemModelTester> tester;
};

// Colours are compared exactly, so only a pixel painted in precisely that colour counts, not an
// antialiased blend.
bool hasPixel(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

TEST_F(DataGrid, BandCaptionsSpanTheirColumnsInARowAboveTheCaptions) {
    const int plainHeight = grid.header()->sizeHint().height();
    grid.setBands({"Produto", "Saldo"});
    // The band row adds height above the captions, and each column reports its band's caption, so
    // columns 0 and 1 both read Produto.
    EXPECT_GT(grid.header()->sizeHint().height(), plainHeight);
    EXPECT_EQ(grid.header()->bandCaption(0), "Produto");
    EXPECT_EQ(grid.header()->bandCaption(1), "Produto");
    EXPECT_EQ(grid.header()->bandCaption(2), "Saldo");
}

TEST_F(DataGrid, TheCellColourHookPaintsTextButASelectedCellKeepsTheSelectionColours) {
    const QColor red(255, 0, 0);
    grid.setCellColor([red](int, int column) { return column == 1 ? std::optional(red) : std::nullopt; });
    // Cell (0, 1) is in the focused row and shows the highlight instead of red; row 1 is not
    // selected and gets the hook's red text.
    grid.focusCell(0, 0);
    const QImage image = grid.view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(hasPixel(image, cellRect(1, 1), red));
    EXPECT_FALSE(hasPixel(image, cellRect(0, 1), red));
    EXPECT_TRUE(hasPixel(image, cellRect(0, 1), grid.view()->palette().color(QPalette::Highlight)));
}

TEST_F(DataGrid, EnterInTheChosenColumnsEditorMovesDownInThatColumn) {
    grid.setEnterMovesDownColumn(2);
    struct Case {
        int column;
        QString typed;
        int rowAfter;
    };
    // Column 2 is the Enter-moves-down column, so Enter there goes from row 0 to row 1; in column
    // 1 the focus stays on row 0.
    for (const Case& each : {Case{2, "5", 1}, Case{1, "X", 0}}) {
        grid.focusCell(0, each.column);
        grid.view()->edit(grid.view()->currentIndex());
        QWidget* editor = grid.view()->indexWidget(grid.view()->currentIndex());
        ASSERT_NE(editor, nullptr);
        // Ctrl+A selects the old text so the typed text replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, each.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Elsewhere the editor commits on Enter through a queued call.
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.focusedRow(), each.rowAfter) << each.column;
        EXPECT_EQ(grid.focusedColumn(), each.column);
        EXPECT_EQ(grid.model()->data(grid.model()->index(0, each.column)).toString(), each.typed);
        // Posts the edit so the next case starts from browsing state.
        table.post();
    }
}

TEST_F(DataGrid, AnAcceptedEditIsPostedAtOnceWhenAsked) {
    // By default an accepted edit leaves the dataset in Edit state until it is posted.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(1, 2), 9.0));
    EXPECT_EQ(table.state(), db::DatasetState::Edit);
    table.post();
    // From here the post follows each accepted edit, while the change stays pending until updates
    // are committed.
    grid.setPostEdits(true);
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(2, 2), 8.0));
    EXPECT_EQ(table.state(), db::DatasetState::Browse);
    EXPECT_TRUE(table.updatesPending());
    EXPECT_EQ(table.valueAt(2, 2).toDouble(), 8);
}

TEST_F(DataGrid, TheRightButtonCallsThePopupWithTheGlobalPosition) {
    QPoint called;
    grid.setPopup([&called](const QPoint& global) { called = global; });
    // A right press at a cell's centre reaches the popup hook with the viewport point mapped to
    // screen coordinates, and the view's own context menu is disabled.
    const QPoint pressed = cellRect(1, 1).center();
    QTest::mousePress(grid.view()->viewport(), Qt::RightButton, {}, pressed);
    EXPECT_EQ(called, grid.view()->viewport()->mapToGlobal(pressed));
    EXPECT_EQ(grid.view()->contextMenuPolicy(), Qt::PreventContextMenu);
}

// Sorted, the grid's rows are not the dataset's: the double click names the row it landed on
// by its dataset position, with the field of its column.
TEST_F(DataGrid, ADoubleClickNamesTheDatasetRowAndFieldOfItsCell) {
    grid.sortBy(1, ui::SortOrder::Ascending); // HHHHHH, MMMMMM, NNNNNN, WWWWWW
    std::vector<std::pair<int, QString>> clicked;
    QObject::connect(&grid, &ui::DataGrid::cellDoubleClicked,
                     [&](int position, const QString& field) { clicked.emplace_back(position, field); });
    // HHHHHH is grid row 0 but dataset position 2; the signal must give 2 so that valueAt reads
    // HHHHHH.
    const QPoint cell = cellRect(0, 2).center();
    QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(table.valueAt(clicked[0].first, 1).toString(), "HHHHHH");
    EXPECT_EQ(clicked[0].second, "QUANTIDADE");
}

TEST_F(DataGrid, FocusingACellMovesTheDatasetAndNavigationSkipsUnfocusableColumns) {
    grid.focusCell(2, 1);
    EXPECT_EQ(grid.focusedRow(), 2);
    EXPECT_EQ(grid.focusedColumn(), 1);
    // With no sort in effect, focusing grid row 2 moves the dataset's record number to 2 as well.
    EXPECT_EQ(table.recNo(), 2);

    QList<ui::GridColumn> columns = grid.model()->columns();
    columns[1].focusable = false;
    grid.model()->setColumns(columns);
    struct Case {
        int fromRow, fromColumn;
        Qt::Key key;
        int toRow, toColumn;
    };
    // With column 1 unfocusable, Tab and Right from column 0 jump to 2, Tab from the last column
    // wraps to the next row's column 0, Backtab wraps back, and Right at the last column stays
    // put.
    for (const Case& each : {Case{0, 0, Qt::Key_Tab, 0, 2}, Case{0, 0, Qt::Key_Right, 0, 2},
                             Case{0, 2, Qt::Key_Left, 0, 0}, Case{0, 2, Qt::Key_Tab, 1, 0},
                             Case{1, 0, Qt::Key_Backtab, 0, 2}, Case{0, 2, Qt::Key_Right, 0, 2}}) {
        grid.focusCell(each.fromRow, each.fromColumn);
        QTest::keyClick(grid.view(), each.key);
        EXPECT_EQ(grid.focusedRow(), each.toRow) << each.key;
        EXPECT_EQ(grid.focusedColumn(), each.toColumn) << each.key;
    }
}

TEST_F(DataGrid, TheGridFilterShowsTheRowsMeetingEveryConditionUntilCleared) {
    using ui::Comparison;
    struct Case {
        QList<ui::FilterCondition> conditions;
        QList<double> codes;
    };
    // Conditions in one case combine with AND; e.g. quantity below 30 and code above 2 gives codes
    // 3 (20) and 4 (0).
    const Case cases[] = {
        {{{"QUANTIDADE", Comparison::NotEqual, 0}}, {1, 3}},
        {{{"QUANTIDADE", Comparison::Equal, 0}}, {2, 4}},
        {{{"QUANTIDADE", Comparison::Greater, 20}}, {1}},
        {{{"QUANTIDADE", Comparison::Less, 30}, {"CODIGO", Comparison::Greater, 2}}, {3, 4}},
        {{{"QUANTIDADE", Comparison::NotEqual, 0}, {"DESCRICAO", Comparison::Equal, "HHHHHH"}}, {3}},
    };
    for (const Case& each : cases) {
        grid.setGridFilter(each.conditions);
        EXPECT_EQ(codesInDisplayOrder(), each.codes);
    }
    grid.clearGridFilter();
    EXPECT_EQ(codesInDisplayOrder(), (QList<double>{1, 2, 3, 4}));
}

TEST_F(DataGrid, RowsAreVisitedInTheOrderTheGridSortsThem) {
    grid.sortBy(2, ui::SortOrder::Descending);
    // Quantity descending: 30, 20, then the two zeros, codes 2 before 4.
    EXPECT_EQ(codesInDisplayOrder(), (QList<double>{1, 3, 2, 4}));
    EXPECT_EQ(grid.view()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // Rows that come and go while sorted keep the model consistent (checked by the tester).
    table.append();
    table.fieldByName("CODIGO").setFloat(5);
    table.post();
    table.first();
    table.remove();
    EXPECT_EQ(codesInDisplayOrder(), (QList<double>{3, 2, 4, 5}));

    grid.setSortOnHeaderClick(true);
    // A click near the left edge of column 0's header sorts by code ascending, giving 2, 3, 4 and
    // 5.
    QTest::mouseClick(grid.view()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.view()->columnViewportPosition(0) + 5, 5));
    EXPECT_EQ(codesInDisplayOrder(), (QList<double>{2, 3, 4, 5}));

    QList<ui::GridColumn> columns = grid.model()->columns();
    columns[1].sortingAllowed = false;
    grid.model()->setColumns(columns);
    // Column 1 no longer allows sorting, so clicking its header leaves the code order as it was.
    QTest::mouseClick(grid.view()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid.view()->columnViewportPosition(1) + 5, 5));
    EXPECT_EQ(codesInDisplayOrder(), (QList<double>{2, 3, 4, 5}));
}

TEST_F(DataGrid, NumbersAlignRightUnlessTheColumnSaysOtherwise) {
    const auto alignment = [this](int column) {
        return grid.model()
            ->data(grid.model()->index(0, column), Qt::TextAlignmentRole)
            .value<Qt::Alignment>();
    };
    // Number fields align right and string fields left by default; a column's own alignment
    // overrides that.
    EXPECT_EQ(alignment(0), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(alignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    QList<ui::GridColumn> columns = grid.model()->columns();
    columns[0].alignment = Qt::AlignCenter;
    grid.model()->setColumns(columns);
    EXPECT_EQ(alignment(0), Qt::AlignCenter);
}

// A column set too narrow still shows its caption and its widest figure whole.
TEST_F(DataGrid, AColumnIsWideEnoughForItsCaptionAndFigures) {
    QList<ui::GridColumn> columns = grid.model()->columns();
    columns[2].caption = "Quantidade Disponível";
    // Widths of 20 are too narrow for both columns; the number column must grow to fit its caption
    // and the figure 88.888.888,888, written with pt_BR separators.
    columns[2].width = 20;
    columns[2].displayFormat = "###,###,##0.000";
    columns[1].width = 20;
    grid.setColumns(columns);
    const QHeaderView& header = *grid.view()->horizontalHeader();
    EXPECT_GE(header.sectionSize(2), header.fontMetrics().horizontalAdvance("Quantidade Disponível"));
    EXPECT_GE(header.sectionSize(2), grid.view()->fontMetrics().horizontalAdvance("88.888.888,888"));
    // A text column keeps the width it was given: its cells show their text as a tooltip.
    EXPECT_GE(header.sectionSize(1), header.fontMetrics().horizontalAdvance("DESCRICAO"));
    EXPECT_EQ(grid.model()->data(grid.model()->index(0, 1), Qt::ToolTipRole).toString(), "MMMMMM");
}

TEST_F(DataGrid, AStyleSheetColoursOddRowsAndTheSelection) {
    ui::GridStyleSheet style;
    // Distinct even, odd and selection backgrounds: rows 0 and 1 show the even and odd colours,
    // and focused row 2 the selection colour instead of its even one.
    style.contentEven.background = QColor(250, 250, 250);
    style.contentOdd.background = QColor(200, 230, 200);
    style.selection.background = QColor(10, 40, 120);
    grid.setGridStyle(style);
    grid.focusCell(2, 0);
    const QImage image = grid.view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto backgroundOf = [&](int row) {
        // Samples a pixel just inside the cell's top-left corner, past its border.
        return image.pixelColor(cellRect(row, 1).topLeft() + QPoint(2, 2));
    };
    EXPECT_EQ(backgroundOf(0), style.contentEven.background);
    EXPECT_EQ(backgroundOf(1), style.contentOdd.background);
    EXPECT_EQ(backgroundOf(2), style.selection.background);
}

} // namespace
