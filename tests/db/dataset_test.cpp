/*
 * Exercises db::Dataset through a fixture that defines four typed fields, opens the table, appends
 * and posts three product rows and commits them, so every test starts in Browse on the first of
 * three committed rows. The tests drive navigation, edit and insert states, cached updates with
 * commit and cancel, event hooks, filters, locate, bookmarks, listeners and db::currentRowChanged,
 * checking results through field values, recNo and recordCount.
 */
#include "db/database_error.h"
#include "db/dataset.h"
#include "db/record_changes.h"

#include <gtest/gtest.h>

namespace {

using db::Dataset;
using db::DatasetState;
using db::FieldKind;

// An in-memory table of products: code, description, quantity.
class ProductTable : public testing::Test {
protected:
    void SetUp() override {
        table.setFieldDefs({{"CODIGO", FieldKind::Number},
                            {"DESCRICAO", FieldKind::String},
                            {"QUANTIDADE", FieldKind::Number},
                            {"FOTO", FieldKind::Blob}});
        table.open();
        add(10, "Arroz", 5);
        add(20, "Feijão", 0);
        add(30, "arroz integral", 7);
        // Committing makes the three rows the baseline that a later cancelUpdates returns to, so
        // no test starts with updates pending.
        table.commitUpdates();
        // Appending leaves the last row current; moving to the first puts each test on code 10
        // with bof set.
        table.first();
    }

    // Each call appends and posts one row; the mixed-case field names work because fieldByName
    // ignores case, and FOTO is left unset.
    void add(double code, const QString& description, double quantity) {
        table.append();
        table.fieldByName("CODIGO").setFloat(code);
        table.fieldByName("descricao").setString(description);
        table.fieldByName("Quantidade").setFloat(quantity);
        table.post();
    }

    // Walks first to eof over the visible rows, so it leaves the cursor on the last row with eof
    // set; callers that need a particular row must move again afterwards.
    QList<double> codesInOrder() {
        QList<double> codes;
        for (table.first(); !table.eof(); table.next())
            codes.append(table.fieldByName("CODIGO").asFloat());
        return codes;
    }

    Dataset table;
};

TEST_F(ProductTable, NavigationSetsBofAndEofAtTheEnds) {
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    // At the first row prior does not move and bof stays set.
    table.prior();
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.recNo(), 0);
    table.next();
    table.next();
    EXPECT_FALSE(table.eof());
    // Eof is set only by a move past the last row, and the current row stays code 30.
    table.next();
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.fieldByName("CODIGO").asFloat(), 30);
    EXPECT_EQ(codesInOrder(), (QList<double>{10, 20, 30}));
    EXPECT_EQ(table.recordCount(), 3);
}

TEST_F(ProductTable, FieldLookupIgnoresCaseAndNamesTheMissingField) {
    EXPECT_EQ(&table.fieldByName("codigo"), &table.fieldByName("CODIGO"));
    try {
        table.fieldByName("PRECO");
        FAIL() << "an unknown field must throw";
    } catch (const db::UsageError& error) {
        EXPECT_NE(std::string(error.what()).find("PRECO"), std::string::npos);
    }
}

TEST_F(ProductTable, AssigningOutsideEditIsRefused) {
    EXPECT_THROW(table.fieldByName("QUANTIDADE").setFloat(1), db::UsageError);
}

// Trace: row 1 (code 20) goes from 0 to 9 and keeps 0 as its old value; then code 10 is removed
// and 40 appended, all held as cached updates, so the visible codes are 20, 30, 40 until
// cancelUpdates restores 10, 20, 30 with quantity 0.
TEST_F(ProductTable, CachedEditsKeepOldValuesUntilCommittedOrCancelled) {
    table.moveTo(1);
    table.edit();
    table.fieldByName("QUANTIDADE").setFloat(9);
    table.post();
    EXPECT_EQ(table.fieldByName("QUANTIDADE").asFloat(), 9);
    EXPECT_EQ(table.fieldByName("QUANTIDADE").oldValue().toDouble(), 0);
    EXPECT_EQ(table.updateStatus(), db::UpdateStatus::Modified);
    table.first();
    table.remove();
    add(40, "Milho", 1);
    EXPECT_TRUE(table.updatesPending());
    EXPECT_EQ(codesInOrder(), (QList<double>{20, 30, 40}));

    table.cancelUpdates();
    EXPECT_FALSE(table.updatesPending());
    EXPECT_EQ(codesInOrder(), (QList<double>{10, 20, 30}));
    table.moveTo(1);
    EXPECT_EQ(table.fieldByName("QUANTIDADE").asFloat(), 0);

    table.edit();
    table.fieldByName("QUANTIDADE").setFloat(3);
    table.post();
    // Committing makes 3 the new old value, so the following cancelUpdates has nothing to undo and
    // the value stays 3.
    table.commitUpdates();
    EXPECT_FALSE(table.updatesPending());
    EXPECT_EQ(table.fieldByName("QUANTIDADE").oldValue().toDouble(), 3);
    table.cancelUpdates();
    EXPECT_EQ(table.fieldByName("QUANTIDADE").asFloat(), 3);
}

TEST_F(ProductTable, PostingWithoutChangesLeavesNothingPending) {
    table.edit();
    table.post();
    EXPECT_FALSE(table.updatesPending());
    table.edit();
    table.next(); // leaving an unchanged edit cancels it
    EXPECT_EQ(table.state(), DatasetState::Browse);
    EXPECT_FALSE(table.updatesPending());
}

TEST_F(ProductTable, NavigatingPostsAChangedEdit) {
    table.edit();
    table.fieldByName("QUANTIDADE").setFloat(11);
    table.next();
    EXPECT_EQ(table.state(), DatasetState::Browse);
    table.first();
    EXPECT_EQ(table.fieldByName("QUANTIDADE").asFloat(), 11);
}

// The blank inserted row takes position 1 and pushes code 20 down; cancel drops it and leaves code
// 20 current again. Rows keep their insertion position, not code order, so 15 lands between 10 and
// 20.
TEST_F(ProductTable, InsertGoesBeforeTheCurrentRowAndCancelRemovesIt) {
    table.moveTo(1);
    table.insert();
    EXPECT_EQ(table.state(), DatasetState::Insert);
    EXPECT_EQ(table.recNo(), 1);
    EXPECT_EQ(table.recordCount(), 4);
    table.cancel();
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(table.fieldByName("CODIGO").asFloat(), 20);
    table.moveTo(1);
    table.insert();
    table.fieldByName("CODIGO").setFloat(15);
    table.post();
    EXPECT_EQ(codesInOrder(), (QList<double>{10, 15, 20, 30}));
}

TEST_F(ProductTable, EditOnAnEmptyTableInserts) {
    Dataset empty;
    empty.setFieldDefs({{"A", FieldKind::Number}});
    empty.open();
    empty.edit();
    EXPECT_EQ(empty.state(), DatasetState::Insert);
}

// A throwing beforePost aborts post: the exception reaches the caller, the state stays Edit and
// the typed -1 remains, so cancel brings back the stored 5.
TEST_F(ProductTable, BeforePostCanRefuseAndKeepTheEdit) {
    table.beforePost = [](Dataset& dataset) {
        if (dataset.fieldByName("QUANTIDADE").asFloat() < 0)
            throw std::runtime_error("negativo");
    };
    table.edit();
    table.fieldByName("QUANTIDADE").setFloat(-1);
    EXPECT_THROW(table.post(), std::runtime_error);
    EXPECT_EQ(table.state(), DatasetState::Edit);
    EXPECT_EQ(table.fieldByName("QUANTIDADE").asFloat(), -1);
    table.cancel();
    EXPECT_EQ(table.fieldByName("QUANTIDADE").asFloat(), 5);
}

TEST_F(ProductTable, EventsFireInTheirOrder) {
    QStringList events;
    // Returns a handler that appends the given name; the name is a string literal, so capturing
    // the pointer is enough.
    auto record = [&events](const char* name) { return [&events, name](Dataset&) { events.append(name); }; };
    table.afterInsert = [&events](Dataset& dataset) {
        events.append("afterInsert");
        dataset.fieldByName("QUANTIDADE").setFloat(1); // defaults go in here
    };
    table.beforePost = record("beforePost");
    table.afterPost = record("afterPost");
    table.beforeCancel = record("beforeCancel");
    table.afterCancel = record("afterCancel");
    table.beforeDelete = record("beforeDelete");
    table.afterDelete = record("afterDelete");
    table.afterScroll = record("afterScroll");

    table.append();
    EXPECT_EQ(table.fieldByName("QUANTIDADE").asFloat(), 1);
    table.post();
    table.edit();
    table.cancel();
    table.remove();
    // In this sequence afterScroll is expected only once, after the delete; append, post, edit and
    // cancel add none.
    EXPECT_EQ(events, (QStringList{"afterInsert", "beforePost", "afterPost", "beforeCancel", "afterCancel",
                                   "beforeDelete", "afterDelete", "afterScroll"}));
}

// Code 20 has quantity 0 and is hidden. Posting 0 into code 10 makes it fail the filter, so it
// drops out at once; clearFilter shows it again with its new value.
TEST_F(ProductTable, FilterHidesRowsAndAPostedRowThatNoLongerPassesLeaves) {
    table.setFilter([](const db::RecordView& row) { return row.value("QUANTIDADE").toDouble() > 0; });
    EXPECT_EQ(codesInOrder(), (QList<double>{10, 30}));
    EXPECT_EQ(table.recordCount(), 2);
    table.first();
    table.edit();
    table.fieldByName("QUANTIDADE").setFloat(0);
    table.post();
    EXPECT_EQ(codesInOrder(), (QList<double>{30}));
    table.clearFilter();
    EXPECT_EQ(codesInOrder(), (QList<double>{10, 20, 30}));
}

TEST_F(ProductTable, LocateMatchesOneOrSeveralFields) {
    EXPECT_TRUE(table.locate("CODIGO", {30.0}));
    EXPECT_EQ(table.recNo(), 2);
    // Matching is exact and case-sensitive by default, so 'ARROZ' misses 'Arroz'.
    EXPECT_FALSE(table.locate("DESCRICAO", {"ARROZ"}));
    EXPECT_EQ(table.recNo(), 2); // a failed locate does not move
    EXPECT_TRUE(table.locate("DESCRICAO", {"ARROZ"}, {.caseInsensitive = true}));
    EXPECT_EQ(table.recNo(), 0);
    // Field names are separated by ';', with one value each. With a partial, case-insensitive key,
    // 'arroz' fits both 'Arroz' and 'arroz integral', and quantity 7 picks row 2.
    EXPECT_TRUE(
        table.locate("DESCRICAO;QUANTIDADE", {"arroz", 7.0}, {.caseInsensitive = true, .partialKey = true}));
    EXPECT_EQ(table.recNo(), 2);
    EXPECT_THROW(table.locate("CODIGO;QUANTIDADE", {10.0}), db::UsageError);
}

// Hiding code 10 moves code 30 from recNo 2 to 1, but its bookmark still finds it; removing the
// row makes the bookmark stale.
TEST_F(ProductTable, BookmarksSurviveFilteringAndGoStaleWithTheirRow) {
    table.moveTo(2);
    const db::Bookmark third = table.bookmark();
    table.setFilter([](const db::RecordView& row) { return row.value("CODIGO").toDouble() != 10; });
    table.gotoBookmark(third);
    EXPECT_EQ(table.fieldByName("CODIGO").asFloat(), 30);
    EXPECT_EQ(table.recNo(), 1);
    table.remove();
    EXPECT_FALSE(table.bookmarkValid(third));
    EXPECT_THROW(table.gotoBookmark(third), db::UsageError);
}

class RecordingListener : public db::DatasetListener {
public:
    void datasetReset() override { events.append("reset"); }
    void rowAboutToBeInserted(int position) override { events.append(QString("inserting %1").arg(position)); }
    void rowInserted(int position) override { events.append(QString("inserted %1").arg(position)); }
    void rowAboutToBeRemoved(int position) override { events.append(QString("removing %1").arg(position)); }
    void rowRemoved(int position) override { events.append(QString("removed %1").arg(position)); }
    void rowChanged(int position) override { events.append(QString("changed %1").arg(position)); }
    void currentChanged(int position) override { events.append(QString("current %1").arg(position)); }
    void stateChanged() override { events.append("state"); }
    void datasetDestroyed() override { events.append("destroyed"); }
    QStringList events;
};

TEST_F(ProductTable, DisabledControlsHearOneResetAfterwards) {
    RecordingListener listener;
    table.addListener(&listener);
    table.next();
    EXPECT_EQ(listener.events, QStringList{"current 1"});
    listener.events.clear();
    // Disabling nests: after two disables the first enable stays silent, and only the second sends
    // one reset in place of the row and current events made meanwhile.
    table.disableControls();
    table.disableControls();
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        table.fieldByName("QUANTIDADE").setFloat(2);
        table.post();
    }
    table.enableControls();
    EXPECT_TRUE(listener.events.isEmpty());
    table.enableControls();
    EXPECT_EQ(listener.events, QStringList{"reset"});
    // Deregisters the local listener before it is destroyed, while the fixture's table lives on.
    table.removeListener(&listener);
}

// Expected: false for null, a closed dataset and Browse; in Edit only a value different from the
// one read counts; a fresh append counts only once a field is set; an assignment to the blob field
// counts as a change.
TEST_F(ProductTable, ChangeDetectionFollowsTheEditingState) {
    EXPECT_FALSE(db::currentRowChanged(nullptr));
    EXPECT_FALSE(db::currentRowChanged(&table));
    table.edit();
    table.fieldByName("QUANTIDADE").setFloat(5); // same value as read
    EXPECT_FALSE(db::currentRowChanged(&table));
    table.fieldByName("QUANTIDADE").setFloat(6);
    EXPECT_TRUE(db::currentRowChanged(&table));
    table.cancel();

    table.append();
    EXPECT_FALSE(db::currentRowChanged(&table));
    table.fieldByName("DESCRICAO").setString("Soja");
    EXPECT_TRUE(db::currentRowChanged(&table));
    table.cancel();

    table.edit();
    table.fieldByName("FOTO").setValue(QByteArray("\x89PNG"));
    EXPECT_TRUE(db::currentRowChanged(&table));
    table.cancel();

    Dataset closed;
    EXPECT_FALSE(db::currentRowChanged(&closed));
}

} // namespace
