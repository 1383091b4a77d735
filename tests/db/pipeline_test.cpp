/*
 * Checks db::Pipeline on the item table fixture: inserts are queued through one reused Query with
 * execSql(pipeline, handler) and run by finish. The tests cover execution order across many rows,
 * a failure handled per statement or stopping the run, behaviour inside and outside a transaction,
 * parameter capture at queue time, and that no prepared statements remain afterwards.
 */
#include "db/database_error.h"
#include "db/pipeline.h"
#include "db/query.h"
#include "item_table.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Pipelined = testsupport::ItemTable;

// Queues the insert of an item; a null name when none is given.
void queueItem(db::Query& insert, db::Pipeline& pipeline, double id, std::optional<QString> name,
               db::Pipeline::FailureHandler onFailure = {}) {
    // Values are taken when the statement is queued, so one Query can be rebound for each row.
    insert.param("id").setFloat(id);
    if (name)
        insert.param("nome").setText(*name);
    else
        insert.param("nome").setNull();
    insert.execSql(pipeline, std::move(onFailure));
}

// Counts this session's prepared statements; the tests expect zero after finish.
int preparedStatementsLeft(db::Connection& connection) {
    db::Query count(connection);
    count.setSql("select count(*) from pg_prepared_statements");
    count.open();
    return count.field(0).asInteger();
}

TEST_F(Pipelined, StatementsRunInTheOrderQueuedAcrossManyRoundTrips) {
    // The serial column numbers rows in the order they are inserted, so ordem equal to id shows
    // the queue order held; the inserting session needs the grant on the sequence for nextval.
    database.connect().exec(
        "alter table public.item add ordem serial; grant all on sequence public.item_ordem_seq to public");
    connection.startTransaction();
    db::Query insert(connection);
    insert.setSql("insert into public.item (id, nome) values (:id, :nome)");
    db::Pipeline pipeline(connection);
    constexpr int kItems = 2500; // beyond one round and one queue load
    // Every seventh id gets a null name: 2500 / 7 gives 357 null rows.
    for (int id = 1; id <= kItems; ++id)
        queueItem(insert, pipeline, id, id % 7 == 0 ? std::nullopt : std::optional(QString::number(id)));
    // A statement of another text between the rows, depending on the rows before it.
    db::Query rename(connection);
    // Queued last, this update finds row 1 only if every insert before it ran first.
    rename.setSql("update public.item set nome = 'primeiro' where id = 1");
    rename.execSql(pipeline);
    pipeline.finish();
    connection.commit();

    const testsupport::PgConnection reader = database.connect();
    EXPECT_EQ(reader.exec("select count(*) from public.item").column0(),
              (std::vector<std::string>{std::to_string(kItems)}));
    EXPECT_EQ(reader.exec("select count(*) from public.item where ordem <> id").column0(),
              (std::vector<std::string>{"0"}));
    EXPECT_EQ(reader.exec("select count(*) from public.item where nome is null").column0(),
              (std::vector<std::string>{std::to_string(kItems / 7)}));
    EXPECT_EQ(reader.exec("select nome from public.item where id in (1, 2) order by id").column0(),
              (std::vector<std::string>{"primeiro", "2"}));
    EXPECT_EQ(preparedStatementsLeft(connection), 0);
}

// Both duplicates fail with 23505, unique violation; since the handler returns, the run goes on,
// the transaction stays open and 298 of 300 rows commit, with row 1 keeping the name 1.
TEST_F(Pipelined, AFailedStatementIsUndoneAloneAndItsHandlerDecidesWhatFollows) {
    connection.startTransaction();
    db::Query insert(connection);
    insert.setSql("insert into public.item (id, nome) values (:id, :nome)");
    db::Pipeline pipeline(connection);
    std::vector<std::string> failures;
    const auto noteFailure = [&failures](const db::DatabaseError& error) {
        failures.push_back(error.sqlState());
    };
    for (int id = 1; id <= 300; ++id) {
        // Rows 5 and 290 repeat the key of row 1.
        const double key = id == 5 || id == 290 ? 1 : id;
        queueItem(insert, pipeline, key, QString::number(id), noteFailure);
    }
    pipeline.finish();
    EXPECT_EQ(failures, (std::vector<std::string>{"23505", "23505"}));
    EXPECT_TRUE(connection.inTransaction());
    EXPECT_EQ(preparedStatementsLeft(connection), 0);
    connection.commit();
    const std::vector<std::string> names = committedNames();
    EXPECT_EQ(names.size(), 298u);
    EXPECT_EQ(names.front(), "1");
    EXPECT_EQ(std::count(names.begin(), names.end(), "290"), 0);
    EXPECT_EQ(names.back(), "300");
}

TEST_F(Pipelined, AFailureWithoutAHandlerStopsThePipelineAndKeepsWhatRanBefore) {
    connection.startTransaction();
    db::Query insert(connection);
    insert.setSql("insert into public.item (id, nome) values (:id, :nome)");
    db::Pipeline pipeline(connection);
    for (int id = 1; id <= 10; ++id)
        queueItem(insert, pipeline, id == 4 ? 1 : id, QString::number(id));
    // With no handler, the failure at id 4 ends finish with an exception, and ids 5 to 10 never
    // run.
    EXPECT_THROW(pipeline.finish(), db::DatabaseError);
    // The transaction goes on: what ran before the failure is there, nothing after it ran.
    insertItem(20, "depois");
    connection.commit();
    // Names come back ordered by id, so the later row with id 20 is last.
    EXPECT_EQ(committedNames(), (std::vector<std::string>{"1", "2", "3", "depois"}));
}

TEST_F(Pipelined, OutsideATransactionEachStatementCommitsOnItsOwn) {
    db::Query insert(connection);
    insert.setSql("insert into public.item (id, nome) values (:id, :nome)");
    db::Pipeline pipeline(connection);
    int failed = 0;
    for (int id = 1; id <= 4; ++id)
        queueItem(insert, pipeline, id == 3 ? 1 : id, QString::number(id),
                  [&failed](const db::DatabaseError&) { ++failed; });
    pipeline.finish();
    // Without a transaction the failed third statement undoes only itself: rows 1, 2 and 4 are
    // committed and no transaction is left open.
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(committedNames(), (std::vector<std::string>{"1", "2", "4"}));
}

TEST_F(Pipelined, ValuesAreTakenWhenQueuedAndNothingRunsWithoutFinish) {
    connection.startTransaction();
    db::Query insert(connection);
    insert.setSql("insert into public.item (id, nome) values (:id, :nome)");
    {
        // A pipeline destroyed without finish runs nothing, so id 1 is still free for the next
        // one.
        db::Pipeline dropped(connection);
        queueItem(insert, dropped, 1, QStringLiteral("nunca"));
    }
    db::Pipeline pipeline(connection);
    queueItem(insert, pipeline, 1, QStringLiteral("um"));
    // Changed after queuing, so the committed name is still 'um'.
    insert.param("nome").setText(QStringLiteral("mudado depois"));
    pipeline.finish();
    connection.commit();
    EXPECT_EQ(committedNames(), (std::vector<std::string>{"um"}));
}

} // namespace
