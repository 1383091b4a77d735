#pragma once

#include <QStringList>

// The statements that read what a copy or a split of the open day would write. Each lists,
// in the product grid's order (description, then product; then the part's name),
// SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_PARTE (0 for product quotas),
// NOME_PARTE, PESO_LIQUIDO, QUANTIDADE_ATUAL (the open day's stored quota), QUANTIDADE_ORIGEM
// (the copied one), VENDIDO, RESERVADO and VENDAS_PERIODO (the part's sales over the split's
// period).
namespace quota {

// The other ordinary days of the company (CODIGO_EMPRESA) than the open one
// (ID_DISPONIBILIDADE_VENDA): ID_DISPONIBILIDADE_VENDA, DATA, latest first.
QStringList copySourceDays();

// Product quotas above 0 of a day (ID_ORIGEM) of the company (CODIGO_EMPRESA) beside the
// open day's figures as its product grid shows them (the parameters of productQuotas()).
QStringList copyProductQuotas();

// Region or sector quotas above 0 of a day (ID_ORIGEM) of the company, of the parts the login
// may see, beside the open day's (ID_DISPONIBILIDADE_VENDA) for the same part; products of a
// line (SEQUENCIAL_LINHA, 0 = all).
QStringList copyRegionQuotas();
QStringList copySectorQuotas();

// Every region or sector the login may see of each product to split: the product given
// (SEQUENCIAL_PRODUTO), or when 0 the products of the line (SEQUENCIAL_LINHA) with a part
// quota above 0 on the open day; with what each part sold in the company's orders delivered
// in the DIAS days up to the quota date (DATA_COTA), its own orders included, cancelled
// orders aside.
QStringList splitRegionQuotas();
QStringList splitSectorQuotas();

} // namespace quota
