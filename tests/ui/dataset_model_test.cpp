/*
 * Binds a DatasetModel to an in-memory db::Dataset and then drives only the dataset, checking that
 * row counts, captions, display and edit values and editability follow it. A fatal
 * QAbstractItemModelTester watches every change, so any inconsistent model signal during appends,
 * edits, removals, filtering, closing or the dataset's destruction fails the test at once.
 */
#include "ui/dataset_model.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

// A model over an in-memory table, checked by Qt's model tester while rows come and go.
TEST(DatasetModel, FollowsTheDatasetAndPassesTheModelTester) {
    db::Dataset table;
    table.setFieldDefs({{"CODIGO", db::FieldKind::Number}, {"QUANTIDADE", db::FieldKind::Number}});
    table.open();
    ui::GridColumn code;
    code.fieldName = "CODIGO";
    code.caption = "Código";
    ui::GridColumn quantity;
    quantity.fieldName = "QUANTIDADE";
    quantity.caption = "Quantidade";
    // This grouping pattern is why row 1's 2000 is expected as "2.000" below, grouped with dots.
    quantity.displayFormat = "###,###,##0";
    quantity.readOnly = false;
    ui::DatasetModel model(table, {code, quantity});
    // Attached while the dataset is still empty, so each of the three appends below is checked by
    // the tester as it arrives.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    for (int row = 1; row <= 3; ++row) {
        table.append();
        table.fieldByName("CODIGO").setFloat(row);
        table.fieldByName("QUANTIDADE").setFloat(row * 1000);
        table.post();
    }
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Quantidade");
    // Display text passes through the column's pattern, while EditRole gives back the raw number
    // 2000.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "2.000");
    EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole).toDouble(), 2000);
    // The code column never sets readOnly and is expected not to be editable; quantity cleared it
    // and takes the write below.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // The write leaves the dataset in Edit state, so the test posts it itself before reading the
    // cell back as a plain "7".
    EXPECT_TRUE(model.setData(model.index(2, 1), 7.0));
    EXPECT_EQ(table.state(), db::DatasetState::Edit);
    table.post();
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "7");

    // Removing the first record takes the count from 3 to 2; the insert and cancel after it add no
    // row.
    table.first();
    table.remove();
    EXPECT_EQ(model.rowCount(), 2);
    table.insert();
    table.cancel();
    // The remaining codes are 2 and 3, and only 3 is above 2, so one row shows.
    table.setFilter([](const db::RecordView& row) { return row.value("CODIGO").toDouble() > 2; });
    EXPECT_EQ(model.rowCount(), 1);
    table.close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A window's child grid is destroyed after the window's own datasets.
TEST(DatasetModel, OutlivingItsDatasetShowsNothing) {
    auto table = std::make_unique<db::Dataset>();
    table->setFieldDefs({{"CODIGO", db::FieldKind::Number}});
    table->open();
    table->append();
    table->post();
    ui::GridColumn code;
    code.fieldName = "CODIGO";
    ui::DatasetModel model(*table, {code});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 1);
    // Destroying the dataset while the model still exists must leave it unbound and empty.
    table.reset();
    EXPECT_FALSE(model.isBound());
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
