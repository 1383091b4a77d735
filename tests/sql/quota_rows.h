#pragma once

#include "test_database.h"

#include <string>
#include <vector>

// Whole quota days as text, so that the write tests compare a day with what it must hold.
namespace sqltest {

using Rows = std::vector<std::string>;

// "product quantidade/peso sold quantidade_venda/peso_venda" per product row of the day, by
// product; a null shows as "-".
Rows productRows(const testsupport::PgConnection& admin, const std::string& day);

// "product R region quantidade_inicial/quantidade_realocada/vendido" per region row and
// "product S sector ..." per sector row of the day, by product, then regions before sectors.
Rows breakdownRows(const testsupport::PgConnection& admin, const std::string& day);

} // namespace sqltest
