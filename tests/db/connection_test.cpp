/*
 * Tests how db::Connection opens and prepares its own session, how it adopts an outside handle,
 * how it reads its parameters, and how statement failures behave inside and outside a transaction.
 * OwnConnection replaces the two after-connect procedures with versions that log each call, with
 * the current role and company, into public.passo. steps() then reads that log back through an
 * admin connection in call order. parameters() builds the login lines for the demo user, with an
 * optional default company line.
 */
#include "db/connection.h"
#include "db/database_error.h"
#include "db/query.h"
#include "item_table.h"
#include "test_database.h"

#include <gtest/gtest.h>

namespace {

using testsupport::PgConnection;
using testsupport::TestDatabase;

QString queryText(db::Connection& connection, const QString& statement) {
    db::Query query(connection);
    query.setSql(statement);
    query.open();
    // Returns the first column of the first row as text.
    return query.field(0).asString();
}

// The after-connect routines of the test's database replaced by ones that note each call,
// so the order of the steps and the role they run under can be seen.
class OwnConnection : public testing::Test {
protected:
    void SetUp() override {
        const PgConnection admin = database.connect();
        admin.exec("create table public.passo (ordem serial, passo text, papel text, empresa numeric)");
        admin.exec("grant all on public.passo to public");
        // The serial column draws from this sequence, so the role running the logged procedures
        // needs rights on it as well.
        admin.exec("grant all on sequence public.passo_ordem_seq to public");
        admin.exec("drop procedure if exists vorta.set_nls_parameters()");
        admin.exec(R"(create procedure vorta.set_nls_parameters() language plpgsql as $$
            begin
                insert into public.passo (passo, papel) values ('nls', current_user);
                perform set_config('DateStyle', 'ISO, DMY', false);
            end $$)");
        admin.exec("drop procedure if exists pkg_vorta.set_empresa(numeric)");
        admin.exec(R"(create procedure pkg_vorta.set_empresa(p_empresa numeric) language plpgsql as $$
            begin
                insert into public.passo (passo, papel, empresa) values ('empresa', current_user, p_empresa);
                perform set_config('vorta.empresa', p_empresa::text, false);
            end $$)");
    }

    QStringList parameters(const QString& defaultCompanyLine) const {
        QStringList lines{"SERVER NAME=" + QString::fromStdString(database.conninfo("demo_gerente")),
                          "USER NAME=demo_gerente", "PASSWORD=", "ROLE PASSWORD=NAO-USADA"};
        if (!defaultCompanyLine.isEmpty())
            lines.append(defaultCompanyLine);
        return lines;
    }

    std::vector<std::string> steps() const {
        const testsupport::PgResult rows =
            database.connect().exec("select passo || ':' || papel || ':' || coalesce(empresa::text, '') from "
                                    "public.passo order by ordem");
        return rows.column0();
    }

    TestDatabase database;
};

TEST_F(OwnConnection, AQueryOnAnUnconnectedConnectionConnectsAndPreparesTheSession) {
    db::Connection connection;
    connection.setParams(parameters("DEFAULT COMPANY=3"));
    EXPECT_EQ(connection.state(), db::Connection::State::Unconnected);

    // The after-connect steps run as vorta_user while session_user stays the demo login, so
    // queries run under the switched role.
    EXPECT_EQ(queryText(connection, "select current_user"), "vorta_user");
    EXPECT_EQ(connection.state(), db::Connection::State::OwnConnection);
    // nls runs first, then empresa with the DEFAULT COMPANY value of 3.
    EXPECT_EQ(steps(), (std::vector<std::string>{"nls:vorta_user:", "empresa:vorta_user:3"}));
    EXPECT_EQ(queryText(connection, "select session_user"), "demo_gerente");
    EXPECT_EQ(queryText(connection, "select pkg_vorta.get_empresa()"), "3");
    EXPECT_EQ(queryText(connection, "show DateStyle"), "ISO, DMY");
    // Bounded waits, statements run uncompiled.
    EXPECT_EQ(queryText(connection, "show lock_timeout"), "15s");
    EXPECT_EQ(queryText(connection, "show statement_timeout"), "2min");
    EXPECT_EQ(queryText(connection, "show jit"), "off");
}

TEST_F(OwnConnection, BackslashesStayCharactersWhateverTheDatabasesDefault) {
    database.connect().exec("alter database \"" + database.name() +
                            "\" set standard_conforming_strings = off");
    db::Connection connection;
    connection.setParams(parameters({}));
    EXPECT_EQ(queryText(connection, "show standard_conforming_strings"), "on");
    // In C++ "a\\z" sends a\z, which is three characters when the backslash is not an escape.
    EXPECT_EQ(queryText(connection, "select length('a\\z')"), "3") << "a backslash read as itself";
}

TEST_F(OwnConnection, DefaultCompanyIsOneWhenMissingOrNotANumber) {
    // Both an absent line and a non-numeric value fall back to company 1.
    for (const QString& line : {QString(), QString("DEFAULT COMPANY=abc")}) {
        db::Connection connection;
        connection.setParams(parameters(line));
        EXPECT_EQ(queryText(connection, "select pkg_vorta.get_empresa()"), "1") << line.toStdString();
    }
}

TEST_F(OwnConnection, AFailingStepStopsTheRestAndReachesTheQuery) {
    // This version raises before logging, so an empty log shows that the empresa step never ran.
    database.connect().exec(R"(create or replace procedure vorta.set_nls_parameters() language plpgsql as $$
        begin raise exception 'nls indisponivel'; end $$)");
    db::Connection connection;
    connection.setParams(parameters("DEFAULT COMPANY=2"));
    db::Query query(connection);
    query.setSql("select 1");
    try {
        query.open();
        FAIL() << "the query must see the after-connect failure";
    } catch (const db::DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("nls indisponivel"), std::string::npos);
    }
    EXPECT_FALSE(query.isActive());
    // A failed preparation leaves the connection unconnected, and the next use tries again from
    // the start.
    EXPECT_EQ(connection.state(), db::Connection::State::Unconnected);
    EXPECT_TRUE(steps().empty());
}

TEST_F(OwnConnection, ALoginFailureNeverShowsThePassword) {
    db::Connection connection;
    connection.setParams({"SERVER NAME=" + QString::fromStdString(database.conninfo("ninguem_cadastrado")),
                          "USER NAME=ninguem_cadastrado", "PASSWORD=SegredoMuitoSecreto"});
    try {
        connection.open();
        FAIL() << "an unknown login must fail";
    } catch (const db::DatabaseError& error) {
        // The message names the login but leaves out the password.
        EXPECT_NE(std::string(error.what()).find("ninguem_cadastrado"), std::string::npos);
        EXPECT_EQ(std::string(error.what()).find("SegredoMuitoSecreto"), std::string::npos);
    }
}

TEST_F(OwnConnection, AdoptingRunsNoStepAndClosingLeavesTheHandleOpen) {
    const PgConnection host = database.connect("demo_gerente");
    {
        db::Connection connection;
        connection.adopt(host.handle());
        EXPECT_EQ(connection.state(), db::Connection::State::Adopted);
        // Parameters cannot change while a handle is adopted, though they can again after close.
        EXPECT_THROW(connection.setParams({"DEFAULT COMPANY=2"}), db::UsageError);
        EXPECT_EQ(queryText(connection, "select current_user"), "demo_gerente");
        // Closing drops the adoption without closing the handle, which the checks after the block
        // confirm on host.
        connection.close();
        EXPECT_EQ(connection.state(), db::Connection::State::Unconnected);
        connection.setParams({"LANGUAGE=2"});
        connection.adopt(host.handle());
    } // destroyed while holding the handle
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(PQstatus(host.handle()), CONNECTION_OK);
    EXPECT_EQ(host.scalar("select 1"), "1");
}

TEST(ConnectionParameters, ValuesAreFoundByNameWhateverTheCase) {
    db::Connection connection;
    // The blank line is skipped, giving three entries, and only the first '=' separates the name
    // from the value.
    connection.setParamsText("USER NAME=ana\r\nLANGUAGE=3\r\n\r\nSERVER NAME=host=x dbname=y\r\n");
    EXPECT_EQ(connection.params().size(), 3);
    EXPECT_EQ(connection.paramValue("language"), "3");
    EXPECT_EQ(connection.paramValue("server name"), "host=x dbname=y");
    // A missing name yields an empty string.
    EXPECT_EQ(connection.paramValue("PASSWORD"), "");
}

// Inside a transaction a failed statement undoes only itself.
using StatementAtomicity = testsupport::ItemTable;

TEST_F(StatementAtomicity, AFailedStatementLeavesTheTransactionUsable) {
    connection.startTransaction();
    insertItem(1, "antes");
    try {
        insertItem(1, "duplicado");
        FAIL() << "a duplicate key must fail";
    } catch (const db::DatabaseError& error) {
        // The code PostgreSQL reports for a unique-key violation.
        EXPECT_EQ(error.sqlState(), "23505");
        // The error text is looked up on the same session right after the failure.
        db::Query lookup(connection);
        lookup.setSql("select pkg_erro.mensagem_erro(:1) mensagem");
        lookup.param("1").setText(QString::fromStdString(error.what()));
        lookup.open();
        EXPECT_FALSE(lookup.fieldByName("MENSAGEM").asString().isEmpty());
    }
    EXPECT_TRUE(connection.inTransaction());
    insertItem(2, "depois");
    EXPECT_TRUE(committedNames().empty()); // nothing is visible outside before the commit
    connection.commit();
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_EQ(committedNames(), (std::vector<std::string>{"antes", "depois"}));
}

TEST_F(StatementAtomicity, RollbackAfterAFailureUndoesTheWholeTransaction) {
    connection.startTransaction();
    insertItem(1, "antes");
    EXPECT_THROW(insertItem(1, "duplicado"), db::DatabaseError);
    insertItem(2, "depois");
    connection.rollback();
    // The rollback also discards the rows inserted before and after the failure.
    EXPECT_TRUE(committedNames().empty());
}

TEST_F(StatementAtomicity, OutsideATransactionEachStatementCommitsOnItsOwn) {
    insertItem(1, "um");
    EXPECT_THROW(insertItem(1, "de novo"), db::DatabaseError);
    EXPECT_FALSE(connection.inTransaction());
    // The first insert stays committed even though the second one failed.
    EXPECT_EQ(committedNames(), (std::vector<std::string>{"um"}));
}

} // namespace
