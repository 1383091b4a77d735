#pragma once

#include <QStringList>

// The statements of the quota charts. Each gives one row per category of its chart, in the
// chart's order: CATEGORIA (a name or a date) and the figures COTA, VENDIDO and, for a day,
// DISPONIVEL.
namespace quota {

// A quota day's figures by product line, as the product grid shows them summed over the
// line's products: quota, sold, and available after sales and campaign reservations. The
// parameters are those of productQuotas().
QStringList dayQuotasByLine();

// A quota day's region rows (ID_DISPONIBILIDADE_VENDA) summed by sales region, for every
// region of the company (CODIGO_EMPRESA) the login may see, as the region grid lists them;
// available is quota less sold.
QStringList dayQuotasByRegion();
// The same by sales sector.
QStringList dayQuotasBySector();

// The quota and sold of a company (CODIGO_EMPRESA) on each date of a period (DATA_INICIAL,
// DATA_FINAL) that has a quota day, summed over that date's days (an ordinary day and its
// campaign days): the product rows in mode 'P', the region or sector rows in modes 'R' and
// 'S', as the product grid totals them.
QStringList quotasByDate();

} // namespace quota
