/*
 * Helpers for common lookups and session chores on a given connection. Most build a db::Query,
 * bind parameters, open or execute it and read one field; InsereClausulaIn instead sends a
 * parameterised statement straight through connection.execute. The IN-list calls work as a pair:
 * LimpaClausulaIn empties a key, InsereClausulaIn adds values under it, and clauseColumn picks the
 * typed column each value lands in.
 */
#include "common_routines.h"

#include "db/connection.h"
#include "db/database_error.h"
#include "db/field.h"
#include "db/query.h"
#include "db/record_changes.h"

#include <stdexcept>

namespace {

// The IN-list column a value of this type goes to; empty for a type the list refuses.
QString clauseColumn(const QVariant& value) {
    // A null variant yields empty, so InsereClausulaIn rejects it with the type error; types
    // absent from the switch, such as 64-bit integers, are rejected the same way.
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return QStringLiteral("NUMERO");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QStringLiteral("DATA");
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return QStringLiteral("CARACTER");
    default:
        return {};
    }
}

} // namespace

QString NomeEmpresa(db::Connection& connection, double codigoEmpresa) {
    // Returns before building any query.
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query query(connection);
    query.setSql(
        QStringLiteral("select RAZAO_SOCIAL NOME from VORTA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    query.param(QStringLiteral("empresa")).setFloat(codigoEmpresa);
    query.open();
    // A missing company gives an empty string, otherwise the legal name upper-cased.
    return query.isEmpty() ? QString() : query.fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QVariant BuscaValor(db::Connection& connection, const QString& tabela, const QString& campo,
                    const QString& campoChave, const QString& condicao, const QVariant& valor) {
    db::Query query(connection);
    // Table, column, key and condition are joined into the statement text; only the key value is
    // bound, as the text db::valueText makes of it.
    query.addLine(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
                  QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1"));
    if (!condicao.isEmpty())
        query.addLine(QStringLiteral("AND (") + condicao + u')');
    query.param(QStringLiteral("1")).setText(db::valueText(valor));
    query.open();
    // No row gives a null QVariant; otherwise the first selected column of the first row.
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

QVariant EmpresaAtual(db::Connection& connection) {
    db::Query query(connection);
    query.setSql(QStringLiteral("select PKG_VORTA.Get_Empresa() EMPRESA"));
    query.open();
    return QVariant(static_cast<int>(query.fieldByName(QStringLiteral("EMPRESA")).asInteger()));
}

double ProximoSequencial(db::Connection& connection, const QString& sequencia) {
    const QString name = sequencia.trimmed();
    try {
        // The name goes as a value, so no text of it can change the statement.
        db::Query query(connection);
        query.setSql(QStringLiteral("SELECT nextval(:sequencia::regclass) SEQUENCIAL"));
        query.param(QStringLiteral("sequencia")).setText(name.toLower());
        query.open();
        return query.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception&) {
        // Any std::exception from preparing, running or reading the query is replaced by this one,
        // so the caller never sees the database's own message.
        throw std::runtime_error(QStringLiteral("Sequence %1 não existe!").arg(name).toStdString());
    }
}

QDateTime DataServidor(db::Connection& connection) {
    db::Query query(connection);
    query.setSql(QStringLiteral("SELECT vorta.data_servidor() \"Data\""));
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

bool RegistroAlterado(const db::Dataset* query) {
    return db::currentRowChanged(query);
}

void LimpaClausulaIn(db::Connection& connection, int chave) {
    db::Query query(connection);
    query.setSql(QStringLiteral("CALL VORTA.LIMPA_CLAUSULA_IN(:Chave)"));
    query.param(QStringLiteral("Chave")).setInteger(chave);
    query.execSql();
}

void InsereClausulaIn(db::Connection& connection, int chave, const QVariant& valor) {
    const QString column = clauseColumn(valor);
    if (column.isEmpty())
        throw std::runtime_error("Tipo de dado inválido!");
    // The column name is one of three literals from clauseColumn, so only that part is formatted
    // into the text; key and value travel as $1 and $2, the value as text from db::valueText.
    connection.execute(
        QStringLiteral("INSERT INTO VORTA.CLAUSULA_IN ( CHAVE , %1) VALUES ( $1 , $2 )").arg(column).toUtf8(),
        {db::ParamValue::ofInteger(chave), db::ParamValue::ofText(db::valueText(valor))});
}

QString LeParametrosSessao(db::Connection& connection) {
    db::Query query(connection);
    query.setSql(
        QStringLiteral("select * from vorta.vorta_session where name like '*BDE*%' order by n_value"));
    query.open();
    QString lines;
    // Each row adds "NAME=value" and CR LF, with every "*BDE*" occurrence removed from the name;
    // rows come in n_value order.
    for (query.first(); !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines +=
            name + u'=' + query.fieldByName(QStringLiteral("c_value")).asString() + QStringLiteral("\r\n");
    }
    // The SELECT is closed before the same query object runs the procedure that deletes the
    // session's parameters, so a second call finds none.
    query.close();
    query.setSql(QStringLiteral("call vorta.apaga_parametros_sessao()"));
    query.execSql();
    return lines;
}

QVariant ValorCondicional(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso) {
    return condicao.toBool() ? seVerdadeiro : seFalso;
}
