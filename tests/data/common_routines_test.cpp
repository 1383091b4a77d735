/*
 * Tests the shared database routines through a db::Connection that adopts a demo_gerente session's
 * handle, so the fixture's host can prepare rows and read them back within that same session.
 * SetUp has to run the session setup by hand, because adopting a handle runs no after-connect
 * step. failureOf turns an exception into its message text, so a routine that should have refused
 * but did not shows up as the mismatch "(no error)". The routines covered are company lookup, the
 * IN-clause helper table, sequences, session parameters, record change detection, single-value
 * lookup, the logo, the server clock and the current company.
 */
#include "data/common_routines.h"
#include "data/company_logo.h"
#include "db/connection.h"
#include "db/query.h"
#include "test_database.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using testsupport::PgConnection;

// The routines on the library's connection, adopted from a session of a demo login.
class CommonRoutines : public testing::Test {
protected:
    void SetUp() override {
        // Runs on host before the handle is adopted, because adoption alone would leave the
        // session without this setup.
        host.exec("call vorta.set_nls_parameters()");
        connection.adopt(host.handle());
    }

    std::string failureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& error) {
            return error.what();
        }
        return "(no error)";
    }

    // Declared before host, which is initialised from it, so the members' declaration order is
    // needed.
    testsupport::TestDatabase database;
    PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
};

TEST_F(CommonRoutines, NomeEmpresaNamesTheCompanyOrAllOfThem) {
    // The state check below passes only if 0 and -1 are answered without any query.
    db::Connection unconnected; // a query would try to log in and fail
    EXPECT_EQ(NomeEmpresa(unconnected, 0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(unconnected, -1), "<Todas>");
    EXPECT_EQ(unconnected.state(), db::Connection::State::Unconnected);
    EXPECT_EQ(NomeEmpresa(connection, 1), "VORTA ALIMENTOS S.A.");
    // An unknown company yields an empty string rather than an error.
    EXPECT_EQ(NomeEmpresa(connection, 999), "");
}

// int, double and short go to numero, QDate and QDateTime to data, and QString to caracter. bool,
// qlonglong, an invalid QVariant and uint are refused.
TEST_F(CommonRoutines, InsereClausulaInChoosesTheColumnByTheValuesType) {
    LimpaClausulaIn(connection, 10);
    InsereClausulaIn(connection, 10, QVariant(int(5)));
    InsereClausulaIn(connection, 10, QVariant(2.5));
    InsereClausulaIn(connection, 10, QVariant(short(3)));
    InsereClausulaIn(connection, 10, QVariant(QDate(2026, 2, 1)));
    InsereClausulaIn(connection, 10, QVariant(QDateTime(QDate(2026, 2, 3), QTime(10, 20, 30))));
    InsereClausulaIn(connection, 10, QVariant(QString("l'água")));
    for (const QVariant& refused : {QVariant(true), QVariant(qlonglong(1)), QVariant(), QVariant(uint(4))})
        EXPECT_EQ(failureOf([&] { InsereClausulaIn(connection, 10, refused); }), "Tipo de dado inválido!")
            << refused.typeName();
    const auto rows =
        host.exec("select coalesce(numero::text, '-') || '|' || coalesce(data::text, '-') || '|' || "
                  "coalesce(caracter, '-') from vorta.clausula_in where chave = 10 order by numero, data")
            .column0();
    // numero then data ascending with nulls last: the numbers 2.5, 3 and 5 come first, then the
    // dates (a QDate stored at midnight), then the text row, whose two sort columns are both null.
    EXPECT_EQ(rows, (std::vector<std::string>{"2.5|-|-", "3|-|-", "5|-|-", "-|2026-02-01 00:00:00|-",
                                              "-|2026-02-03 10:20:30|-", "-|-|l'água"}));
    LimpaClausulaIn(connection, 10);
    // Counting the whole table, not only key 10, also shows that no other key was left behind.
    EXPECT_EQ(host.scalar("select count(*) from vorta.clausula_in"), "0");
}

TEST_F(CommonRoutines, ProximoSequencialGivesTheNextValueOrNamesTheMissingSequence) {
    // The padded name reaches the same sequence as the bare one in the next call, so the name is
    // trimmed. The error message below also shows the trimmed name.
    const double first = ProximoSequencial(connection, " VORTA_VEN.SQ_DISPONIBILIDADE_VENDA ");
    EXPECT_EQ(ProximoSequencial(connection, "VORTA_VEN.SQ_DISPONIBILIDADE_VENDA"), first + 1);
    EXPECT_EQ(failureOf([&] { ProximoSequencial(connection, " VORTA_VEN.SQ_NAO_EXISTE "); }),
              "Sequence VORTA_VEN.SQ_NAO_EXISTE não existe!");
    // Text that tries to change the statement is only ever a (missing) name.
    EXPECT_EQ(failureOf([&] { ProximoSequencial(connection, "x'); drop table vorta.clausula_in; --"); }),
              "Sequence x'); drop table vorta.clausula_in; -- não existe!");
}

TEST_F(CommonRoutines, LeParametrosSessaoReadsAndConsumesTheRows) {
    host.exec("insert into vorta.vorta_session (name, c_value, n_value) values "
              "('*BDE*LANGUAGE', '3', 2), ('*BDE*USER*BDE* NAME', 'demo_gerente', 1), ('OUTRO', 'x', 0)");
    // Only '*BDE*' rows are read, and every '*BDE*' is removed from the name. Lines follow n_value
    // (USER NAME 1, then LANGUAGE 2), not insertion order, and each ends in CRLF.
    EXPECT_EQ(LeParametrosSessao(connection), "USER NAME=demo_gerente\r\nLANGUAGE=3\r\n");
    // The rows that were read are deleted and others stay, so a second call returns nothing.
    EXPECT_EQ(host.scalar("select string_agg(name, ',') from vorta.vorta_session"), "OUTRO");
    EXPECT_EQ(LeParametrosSessao(connection), "");
}

TEST_F(CommonRoutines, RegistroAlteradoSeesChangesInInsertAndEdit) {
    db::Query query(connection);
    query.setSql("select codigo_empresa, razao_social from vorta_fis.empresa order by 1");
    // A null pointer and a closed query both count as unchanged.
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&query));
    query.open();
    query.append();
    // A freshly appended row with nothing assigned is not a change.
    EXPECT_FALSE(RegistroAlterado(&query));
    query.fieldByName("RAZAO_SOCIAL").setString("Nova");
    EXPECT_TRUE(RegistroAlterado(&query));
    query.cancel();
    query.edit();
    query.fieldByName("RAZAO_SOCIAL").setString(query.fieldByName("RAZAO_SOCIAL").asString());
    // Assigning a field its current value is not a change. Only a differing value is.
    EXPECT_FALSE(RegistroAlterado(&query));
    query.fieldByName("CODIGO_EMPRESA").setFloat(77);
    EXPECT_TRUE(RegistroAlterado(&query));
}

TEST_F(CommonRoutines, BuscaValorLooksUpOneValue) {
    const QVariant product =
        BuscaValor(connection, "VORTA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "",
                   QVariant(QString::fromStdString(
                       host.scalar("select codigo_produto from vorta_ven.produto order by 1 limit 1"))));
    EXPECT_FALSE(product.isNull());
    EXPECT_TRUE(BuscaValor(connection, "VORTA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO",
                           "SEQUENCIAL_PRODUTO < 0", QVariant(QString("1001")))
                    .isNull());
    // The quotes stay part of the searched code, so no product matches and the result is null.
    EXPECT_TRUE(BuscaValor(connection, "VORTA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "",
                           QVariant(QString("1' or '1'='1")))
                    .isNull());
}

TEST_F(CommonRoutines, LogotipoEmpresaGivesThePictureOrNothing) {
    host.exec("call pkg_vorta.set_empresa(2)");
    EXPECT_FALSE(LogotipoEmpresa(connection).has_value());
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // Written through another connection, which commits the update before the routine reads it on
    // the demo session.
    database.connect().exec(
        "update vorta_fis.empresa set logotipo = decode($1, 'hex') where codigo_empresa = 2",
        {png.toHex().toStdString()});
    const std::optional<QImage> logo = LogotipoEmpresa(connection);
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(8, 4));
    database.connect().exec(
        "update vorta_fis.empresa set logotipo = 'não é imagem' where codigo_empresa = 2");
    EXPECT_FALSE(LogotipoEmpresa(connection).has_value());
}

TEST_F(CommonRoutines, CompanyClockAndChoice) {
    host.exec("call pkg_vorta.set_empresa(3)");
    EXPECT_EQ(EmpresaAtual(connection), QVariant(3));
    const QDateTime server = DataServidor(connection);
    EXPECT_LT(std::abs(server.secsTo(QDateTime::currentDateTime())), 60);
    // Zero milliseconds shows that the server time arrives in whole seconds.
    EXPECT_EQ(server.time().msec(), 0);
    // The server's clock when asked, not when the open transaction began.
    connection.startTransaction();
    const QDateTime first = DataServidor(connection);
    // host runs the sleep on the very session that connection holds.
    host.exec("select pg_sleep(1.1)");
    EXPECT_GE(first.secsTo(DataServidor(connection)), 1);
    connection.rollback();
    // Any nonzero value selects the first alternative and zero selects the second.
    EXPECT_EQ(ValorCondicional(QVariant(2), "a", "b"), QVariant("a"));
    EXPECT_EQ(ValorCondicional(QVariant(0), "a", "b"), QVariant("b"));
}

} // namespace
