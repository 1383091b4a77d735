#pragma once

#include "engine/quota_day_hooks.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace db {
class Connection;
class Query;
} // namespace db

// The one write path of a day's quotas: a pass's rows handed as one set to the server's set
// routines (pkg_cota_estoque_comercial.zera_produtos, atualiza_produtos, atualiza_partes),
// which decide and write the whole set in key order, with rights, the day lock, the history,
// conflicts and the sold units recounted. The detail screen's saves, imports and plans and
// the period's plans all write through it.
namespace quota {

// The rows of a pass as the server routines take them, one element per row in each list a
// routine reads. Without the quotas read, every row is written over whatever is stored.
struct QuotaSet {
    std::vector<double> products;
    std::vector<double> parts;
    std::vector<double> quantities;
    std::vector<double> weights;
    std::optional<std::vector<double>> read;

    bool empty() const { return products.empty(); }
};

// The quota day a set is written to, and the date the sold units are counted for.
struct SetDay {
    double id = 0;
    double company = 0;
    QDateTime quotaDate;
};

// The date a day's sold units are counted for: its own date in a company that judges every
// day by its date (validation type 'D'); the server's date in one judged by its latest day.
QDateTime salesReferenceDate(bool judgedByOwnDate, const QDate& dayDate, const QDate& serverDate);

// Hands the set to one of the set routines' statements (clearProductQuotas(),
// writeProductQuotas(), writePartQuotas() with V_TIPO_PARTE bound) for the day.
void writeQuotaSet(db::Query& statement, const SetDay& day, const QuotaSet& rows);

// The conflicts the writes of the transaction listed, taken off the list; `mode` ('P', 'R',
// 'S') names the parts.
std::vector<QuotaConflict> takeQuotaConflicts(db::Connection& connection, const QString& mode);

} // namespace quota
