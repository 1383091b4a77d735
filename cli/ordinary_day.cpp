/*
 * Finds a company's ordinary quota day on a date and hands that day's row to the quota engine,
 * then checks that the day may be written. The constructor runs the lookup into record_, refuses
 * when no row matches and only then gives the engine the record, which must stay open as long as
 * day_ lives. requireWritableDay opens the day through the engine, refuses a locked or campaign
 * day, and then asks the session whether the login may update.
 */
#include "ordinary_day.h"

#include "database_session.h"
#include "exit_status.h"

namespace cli {

// The null id_campanha_fifo test keeps a campaign day on the same date out of the lookup.
OrdinaryDay::OrdinaryDay(db::Connection& connection, int company, const QDate& date)
    : record_(connection), day_(connection), company_(company), date_(date) {
    // One ordinary day per company and date at most (a unique index holds it).
    record_.setSql({QStringLiteral("select id_disponibilidade_venda \"Código\", data \"Data\","
                                   " codigo_empresa \"Empresa\", id_campanha_fifo"
                                   "  from vorta_ven.disponibilidade_venda"
                                   " where codigo_empresa = :EMPRESA and data = :DATA"
                                   "   and id_campanha_fifo is null")});
    record_.param(QStringLiteral("EMPRESA")).setInteger(company);
    record_.param(QStringLiteral("DATA")).setDate(date);
    record_.open();
    // Construction stops here, so day_ is never given a record without a row.
    if (record_.isEmpty())
        throw Failure(kRefused, QStringLiteral("não há %1").arg(name()).toStdString());
    day_.setDayRecord(record_);
}

QString OrdinaryDay::name() const {
    // The date is written in ISO form, year-month-day, whatever the session's locale.
    return QStringLiteral("dia de cota %1 da empresa %2").arg(date_.toString(Qt::ISODate)).arg(company_);
}

void requireWritableDay(OrdinaryDay& day, DatabaseSession& session) {
    // The day's state is checked before the rights query, so a locked or campaign day is reported
    // even to a login that also lacks the right.
    switch (day.quota().open()) {
    case quota::DayState::Open:
        break;
    case quota::DayState::Locked:
        throw Failure(kRefused, QStringLiteral("o %1 está bloqueado: há um dia posterior ou a data já passou")
                                    .arg(day.name())
                                    .toStdString());
    case quota::DayState::Campaign:
        throw Failure(kRefused, QStringLiteral("o %1 é de campanha").arg(day.name()).toStdString());
    }
    // The login's name is queried only to word the refusal.
    if (session.lacksUpdateRight())
        throw Failure(
            kRefused,
            QStringLiteral("o usuário %1 não tem direito de alteração").arg(session.login()).toStdString());
}

} // namespace cli
