#include "after_connect.h"

#include "connection.h"
#include "query.h"

#include <QLocale>

namespace db {

double defaultCompanyOf(const QString& value) {
    bool ok = false;
    double company = QLocale::system().toDouble(value.trimmed(), &ok);
    if (!ok)
        company = QLocale::c().toDouble(value.trimmed(), &ok);
    return ok ? company : 1;
}

void setCurrentCompany(Query& query, double company) {
    query.setSql(QStringLiteral("CALL pkg_vorta.set_empresa(:empresa)"));
    query.param(QStringLiteral("empresa")).setFloat(company);
    query.execSql();
}

void settleSession(Connection& connection) {
    // A session that already waits less (set by its login or its connection options) keeps
    // its own bound; none (0) or a longer one becomes ours.
    Query query(connection);
    query.setSql({QStringLiteral("SELECT set_config(s.name, (CASE WHEN s.setting::bigint = 0"
                                 " OR s.setting::bigint > b.limite THEN b.limite"
                                 " ELSE s.setting::bigint END)::text, false)"),
                  QStringLiteral("  FROM pg_settings s"),
                  QStringLiteral("  JOIN (VALUES ('lock_timeout', 15000), ('statement_timeout', 120000))"
                                 " b (nome, limite) ON b.nome = s.name")});
    query.open();
    query.close();
    query.setSql(QStringLiteral("SET jit = off"));
    query.execSql();
}

void runAfterConnectStep(Connection& connection) {
    settleSession(connection);
    Query query(connection);
    query.setSql(QStringLiteral("SET ROLE vorta_user"));
    query.execSql();
    // Texts typed into filters are quoted into statements: a backslash in them must stay a
    // character, whatever the database's default for this setting.
    query.setSql(QStringLiteral("SET standard_conforming_strings = on"));
    query.execSql();
    // Rows of sessions that have ended are gone before this one adds its own.
    query.setSql(QStringLiteral("SELECT vorta.limpa_sessoes_encerradas()"));
    query.open();
    query.close();
    query.setSql(QStringLiteral("CALL vorta.set_nls_parameters()"));
    query.execSql();
    setCurrentCompany(query, defaultCompanyOf(connection.paramValue(QStringLiteral("DEFAULT COMPANY"))));
}

} // namespace db
