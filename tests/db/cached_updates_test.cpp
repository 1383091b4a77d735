/*
 * Tests cached updates on a db::Query whose edits stay in memory until applyUpdates runs the
 * caller's db::UpdateSql statements. Parameters use the query's column aliases, and :OLD_ names
 * read a row's values from before the edit. SetUp creates a three-row table through an admin
 * connection and opens the query on the demo session. changeRows edits one row, deletes one and
 * inserts one, and the tests then apply, commit, roll back, cancel or hit conflicts with another
 * session.
 */
#include "db/connection.h"
#include "db/database_error.h"
#include "db/query.h"
#include "db/update_sql.h"
#include "test_database.h"

#include <gtest/gtest.h>

namespace {

// Rows read under accented aliases, written back by the caller's own statements.
class CachedUpdates : public testing::Test {
protected:
    void SetUp() override {
        database.connect().exec(
            "create table public.item (id numeric primary key, nome text not null, "
            "quantidade numeric); "
            "insert into public.item values (1, 'um', 10), (2, 'dois', 20), (3, 'três', 30); "
            "grant all on public.item to public");
        connection.adopt(host.handle());
        updates.insertSql =
            "insert into public.item (id, nome, quantidade) values (:Código, :Nome, :Quantidade)";
        updates.modifySql = "update public.item set id = :Código, nome = :Nome, quantidade = :Quantidade "
                            "where id = :OLD_Código";
        updates.deleteSql = "delete from public.item where id = :OLD_Código";
        items.setSql(
            R"(select id "Código", nome "Nome", quantidade "Quantidade" from public.item order by id)");
        items.setUpdateObject(&updates);
        items.open();
    }

    std::vector<std::string> stored() const {
        return database.connect()
            .exec("select id || ' ' || nome || ' ' || coalesce(quantidade::text, '-') from public.item order "
                  "by id")
            .column0();
    }

    void changeRows(double insertedId) {
        items.locate("Código", {1.0});
        items.edit();
        // The lower-case name reaches the "Código" column, so field lookup ignores letter case.
        items.fieldByName("código").setFloat(5);
        items.fieldByName("Quantidade").setFloat(11);
        items.post();
        items.locate("Código", {2.0});
        items.remove();
        items.append();
        // The inserted row keeps Quantidade null, which stored() shows as "-".
        items.fieldByName("Código").setFloat(insertedId);
        items.fieldByName("Nome").setString("novo");
        items.post();
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    // Declared before items, which keeps a pointer to it, so it outlives the query.
    db::UpdateSql updates;
    db::Query items{connection};
};

TEST_F(CachedUpdates, EditsInsertsAndDeletesAreWrittenByTheUpdateStatements) {
    changeRows(4);
    EXPECT_EQ(stored().size(), 3u); // nothing is written before applying
    connection.startTransaction();
    items.applyUpdates();
    connection.commit();
    // commitUpdates marks the applied cache as the new original values. Without it the cache would
    // still count as pending.
    items.commitUpdates();
    EXPECT_FALSE(items.updatesPending());
    EXPECT_EQ(stored(), (std::vector<std::string>{"3 três 30", "4 novo -", "5 um 11"}));
    // The committed values are the new originals: a later edit updates by them.
    items.locate("Código", {5.0});
    items.edit();
    items.fieldByName("Nome").setString("cinco");
    items.post();
    // Applied without starting a transaction, and the update finds the row by id 5.
    items.applyUpdates();
    EXPECT_EQ(stored().back(), "5 cinco 11");
}

TEST_F(CachedUpdates, AnErrorInTheMiddleLeavesNothingWrittenAndCancelRestoresTheRows) {
    changeRows(3); // the insert collides with row 3, after the update and the delete ran
    connection.startTransaction();
    EXPECT_THROW(items.applyUpdates(), db::DatabaseError);
    // The failure leaves the transaction open, so the caller decides whether to roll back.
    EXPECT_TRUE(connection.inTransaction());
    EXPECT_TRUE(items.updatesPending()); // the cache stays whole for the caller
    connection.rollback();
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 um 10", "2 dois 20", "3 três 30"}));

    // Returns the dataset to the rows as read: code 1 is back, row 2 is restored and the insert is
    // dropped.
    items.cancelUpdates();
    std::vector<std::string> rows;
    for (items.first(); !items.eof(); items.next())
        rows.push_back(items.fieldByName("Código").asString().toStdString() + " " +
                       items.fieldByName("Nome").asString().toStdString() + " " +
                       items.fieldByName("Quantidade").asString().toStdString());
    EXPECT_EQ(rows, (std::vector<std::string>{"1 um 10", "2 dois 20", "3 três 30"}));
}

TEST_F(CachedUpdates, AChangeOrDeleteOfARowAnotherSessionRemovedIsNoSuccess) {
    for (const bool removing : {false, true}) {
        items.close();
        items.open();
        items.locate("Código", {2.0});
        if (removing) {
            items.remove();
        } else {
            items.edit();
            items.fieldByName("Nome").setString("duas");
            items.post();
        }
        // Another session removes row 2, so the cached statement for it affects no row.
        database.connect().exec("delete from public.item where id = 2");
        try {
            items.applyUpdates();
            ADD_FAILURE() << "no error for " << (removing ? "a delete" : "a change");
        } catch (const db::DatabaseError& error) {
            EXPECT_STREQ(error.what(), "O registro foi alterado ou excluído por outro usuário.");
        }
        EXPECT_TRUE(items.updatesPending());
        // Restores row 2 and the cache, so the next iteration starts from the original three rows.
        database.connect().exec("insert into public.item (id, nome, quantidade) values (2, 'dois', 20)");
        items.cancelUpdates();
    }
}

TEST_F(CachedUpdates, CommentOnlyStatementsMakeRowsEditableWithoutWriting) {
    db::UpdateSql inMemoryOnly;
    // Statements that are only comments let the dataset accept the changes, while applying them
    // alters nothing in the table.
    inMemoryOnly.insertSql = "/* inserido para permitir inserir */";
    inMemoryOnly.modifySql = "/* inserido para permitir alterar */";
    inMemoryOnly.deleteSql = "/* inserido para permitir excluir */";
    items.setUpdateObject(&inMemoryOnly);
    changeRows(9);
    items.applyUpdates();
    EXPECT_EQ(stored(), (std::vector<std::string>{"1 um 10", "2 dois 20", "3 três 30"}));
}

} // namespace
