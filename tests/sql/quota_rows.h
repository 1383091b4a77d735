#pragma once

#include "test_database.h"

#include <string>
#include <vector>

// Whole quota days as text, so that the write tests compare a day with what it must hold.
namespace sqltest {

using Rows = std::vector<std::string>;

// The set routines of the save as the library calls them, with its typed binds: numbers as
// numeric, lists of numbers as numeric[], the quota date as timestamp.
inline constexpr const char* kZeraProdutos =
    "call pkg_cota_estoque_comercial.zera_produtos($1::numeric, $2::numeric[], $3::numeric[])";
// Day, company, date, products, quantities, weights, quantities read.
inline constexpr const char* kAtualizaProdutos =
    "call pkg_cota_estoque_comercial.atualiza_produtos($1::numeric, $2::numeric, $3::timestamp, "
    "$4::numeric[],"
    " $5::numeric[], $6::numeric[], $7::numeric[])";
// Kind ('R' regions, 'S' sectors), day, company, date, products, parts, quantities, quantities read.
inline constexpr const char* kAtualizaPartes = "call pkg_cota_estoque_comercial.atualiza_partes($1, "
                                               "$2::numeric, $3::numeric, $4::timestamp, $5::numeric[],"
                                               " $6::numeric[], $7::numeric[], $8::numeric[])";
// Kind, company, date, day.
inline constexpr const char* kAtualizaCotaVaziaPartes =
    "call pkg_cota_estoque_comercial.atualiza_cota_vazia_partes($1, $2::numeric, $3::timestamp, $4::numeric)";

// Values as the literal of a numeric[] parameter: {"1", "2"} gives "{1,2}".
std::string list(const std::vector<std::string>& values);

// "product quantidade/peso sold quantidade_venda/peso_venda" per product row of the day, by
// product; a null shows as "-".
Rows productRows(const testsupport::PgConnection& admin, const std::string& day);

// "product R region quantidade_inicial/quantidade_realocada/vendido" per region row and
// "product S sector ..." per sector row of the day, by product, then regions before sectors.
Rows breakdownRows(const testsupport::PgConnection& admin, const std::string& day);

} // namespace sqltest
