#pragma once

#include <QStringList>

// The statements of the quota screens. Parameters are bound by name (`:NAME`); the column
// aliases are the names the screens and the detail window read.
namespace quota {

// The days of one company in a period (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL), with the
// weekday name and the day's campaign; EXISTE_CAMPANHA counts the listed days whose
// campaign covers them. Wrapped in an outer select so sorting and filtering can follow.
// The weekday names are those of the language active when the statement is built.
QStringList calendarList();

// The cached writes of the calendar's day rows (`:Código`, `:Data`, `:EMPRESA`, `:OLD_Código`).
QString insertDay();
QString updateDayDate();
QString deleteDay();

// The companies the user may work with (codigo_empresa, razao_social, tipo_validacao_cota).
QStringList companiesOfUser();

// The latest other ordinary day of a company (codigo_empresa, id_disponibilidade_venda)
// whose validation type is not 'D'; no row otherwise.
QStringList latestOtherOrdinaryDay();

// The latest ordinary day of a company over all dates (CODIGO_EMPRESA).
QStringList latestOrdinaryDay();

// The company's segmentation mode and validation type (codigo_empresa).
QStringList companyParameters();

// One row when a quota day can no longer change (id_disponibilidade_venda): a later ordinary
// day exists (validation type other than 'D'), or the day is before the server's current day
// (type 'D'), as the server judges it.
QStringList dayLockTest();

// The active product lines.
QStringList activeProductLines();

// Every active finished product with its quota, campaign reservation, sales and
// availability for one quota day (ID_DISPONIBILIDADE_VENDA, ID_CAMPANHA_FIFO,
// VIGENCIA_FINAL, CODIGO_EMPRESA, TIPO_COTACAO, SEQUENCIAL_LINHA). Four branches, at most
// one of which yields rows: ordinary day by product, campaign day by product, sums over
// regions, sums over sectors.
QStringList productQuotas();

// The condition that keeps products (PR) of one line (SEQUENCIAL_LINHA, 0 = every line).
QString productLineFilter();

// The company's sales regions (CODIGO_EMPRESA) the database user may see, each with its
// quota row for one product quota row (ID_DISPONIBILIDADE_PRODUTO); empty quantities where
// it has none.
QStringList regionQuotas();

// The sales sectors of the company's regions the user may see (CODIGO_EMPRESA), each with
// its quota row for one product quota row (ID_DISPONIBILIDADE_PRODUTO).
QStringList sectorQuotas();

// The regions, or the sectors, of a company (CODIGO_EMPRESA) that the login may see: KEY, NOME.
QStringList visibleRegions();
QStringList visibleSectors();

// The weight of a quantity of a product (QUANTIDADE, SEQUENCIAL_PRODUTO).
QStringList productWeight();

// A quota day's row as the engine reads it (ID_DISPONIBILIDADE_VENDA): "Código", "Data",
// "Empresa", ID_CAMPANHA_FIFO; for those who open a day without the calendar.
QStringList dayRecord();

// The save's server routines. Each takes a whole pass as one set, in one call: the rows'
// values as parallel lists (V_PRODUTOS and, as the routine needs them, V_PARTES,
// V_QUANTIDADES, V_PESOS), with the day's parameters named as the screen binds them
// (V_ID_DISPONIBILIDADE_VENDA, V_CODIGO_EMPRESA, DATA_COTA). V_QUANTIDADES_LIDAS lists the
// quotas the screen read, null to write over whatever is stored. V_TIPO_PARTE names the
// breakdown: 'R' regions, 'S' sectors.
QStringList clearProductQuotas(); // V_ID_DISPONIBILIDADE_VENDA, V_PRODUTOS, V_QUANTIDADES_LIDAS
QStringList writeProductQuotas(); // + V_CODIGO_EMPRESA, DATA_COTA, V_QUANTIDADES, V_PESOS
QStringList writePartQuotas();    // + V_TIPO_PARTE, V_CODIGO_EMPRESA, DATA_COTA, V_PARTES, V_QUANTIDADES
// The quotas the writes of this transaction found changed by another session, taken off
// their list (TIPO_COTA names the breakdown): SEQUENCIAL_PRODUTO, SEQUENCIAL_PARTE (0 for a
// product row), QUANTIDADE_LIDA, QUANTIDADE_GRAVADA, USUARIO_GRAVACAO, QUANTIDADE_DIGITADA,
// CODIGO_PRODUTO, DESCRICAO_PRODUTO, NOME_PARTE.
QStringList takeConflicts();
QStringList deleteUnlistedByRegion();
QStringList deleteUnlistedBySector();
QStringList fillSoldFromOrders();
// The empty-quota fill of a breakdown import: V_TIPO_PARTE, V_CODIGO_EMPRESA, DATA_COTA,
// V_ID_DISPONIBILIDADE_VENDA.
QStringList fillEmptyParts();

// One region's or sector's quota row of a product on a day, as the breakdown grid shows it
// (V_ID_DISPONIBILIDADE_VENDA, V_SEQUENCIAL_PRODUTO and V_SEQUENCIAL_REGIAO_VENDA or
// V_SEQUENCIAL_SETOR_VENDA).
QStringList regionRow();
QStringList sectorRow();

// The sums of a product's region or sector rows on a day (ID_DISPONIBILIDADE_VENDA,
// SEQUENCIAL_PRODUTO); no row when it has none.
QStringList regionTotals();
QStringList sectorTotals();

// The open order items behind a sold figure (CODIGO_EMPRESA, DATA: the sold figures'
// reference date, SEQUENCIAL_PRODUTO, SEQUENCIAL_REGIAO_VENDA and SEQUENCIAL_SETOR_VENDA, 0
// for every one): NUMERO_PEDIDO, CLIENTE, DATA_PEDIDO, DATA_ENTREGA, QUANTIDADE, PESO, REGIAO,
// SETOR, by order; every row carries the list's TOTAL_QUANTIDADE and TOTAL_PESO.
QStringList soldOrders();

// The campaigns behind a product's campaign figure on a quota day (CODIGO_EMPRESA, DATA: the
// day's date, SEQUENCIAL_PRODUTO, ID_CAMPANHA_FIFO: the day's campaign, 0 on an ordinary day):
// ID_CAMPANHA_FIFO, DESCRICAO, DATA_VIGENCIA_INICIAL, DATA_VIGENCIA_FINAL, QUANTIDADE, PESO,
// by campaign (units of an ordinary day's row, held for no campaign, first); every row carries
// TOTAL_QUANTIDADE and TOTAL_PESO.
QStringList reservingCampaigns();

} // namespace quota
