#pragma once

#include <QStringList>

// The statements of a quota period: each reads the whole period at once. Parameters are bound
// by name; DIA is a date's position in the period (0 for its first date, DATA_INICIAL).
namespace quota {

// The company's segmentation mode and carry-over rule (CODIGO_EMPRESA):
// COTA_ESTOQUE_SEGMENTAR, TIPO_VALIDACAO_COTA, REGRA_TRANSPORTE_COTA; no row without parameters.
QStringList periodParameters();

// Every date of the period (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL): DATA,
// ID_DISPONIBILIDADE_VENDA (null without a day), ID_CAMPANHA_FIFO, BLOQUEADA (1 or 0).
QStringList periodDates();

// The period's rows: every active finished product (CODIGO_EMPRESA), by line description,
// product description and product: SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,
// SEQUENCIAL_LINHA, LINHA_DESCRICAO, PESO_LIQUIDO, and SEQUENCIAL_PARTE, NOME_PARTE (0 and
// null by product; in the region and sector forms each region or sector the login may see,
// by name).
QStringList periodProductRows();
QStringList periodRegionRows();
QStringList periodSectorRows();

// The stored figures of the period's quota days (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL):
// DIA, SEQUENCIAL_PRODUTO, SEQUENCIAL_PARTE, QUANTIDADE, VENDIDO, RESERVADO, GRAVADA (1 for a
// stored quota row, 0 for a campaign reservation alone). By product: the product rows, with
// what the campaigns valid on the date reserve when the company discounts them (on a campaign
// day the other campaigns). By region or sector: the rows of the regions or sectors the login
// may see.
QStringList periodProductCells();
QStringList periodRegionCells();
QStringList periodSectorCells();

// What each product (V_PRODUTOS), or each of its regions or sectors, sold on each weekday
// (DIA_SEMANA, 0 = Sunday) in the company's orders (CODIGO_EMPRESA) delivered from
// DATA_INICIAL to DATA_FINAL, cancelled ones aside: SEQUENCIAL_PRODUTO, SEQUENCIAL_PARTE (0 by
// product), DIA_SEMANA, QUANTIDADE.
QStringList weekdayProductSales();
QStringList weekdayRegionSales();
QStringList weekdaySectorSales();

} // namespace quota
