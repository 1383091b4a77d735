#pragma once

#include <QStringList>

// The statements of the quota day's spreadsheet import. Product codes are kept as text in
// the product table; a statement given the code as a number compares it as a number.
namespace quota {

// One row per product quota row of a day (V_ID_DISPONIBILIDADE_VENDA): whether the import
// would overwrite quotas already typed.
QStringList dayProductRows();

// The products of a list of codes (:CODIGOS, separated by commas), compared as text when
// byText, as numbers otherwise: CODIGO (as given), SEQUENCIAL_PRODUTO, PESO_LIQUIDO (0 when
// none), ATIVO (1 for an active finished product), and what the day's quota row of the
// product has sold when it has sold anything (QUANTIDADE_VENDA, PESO_VENDA; null otherwise)
// for :V_ID_DISPONIBILIDADE_VENDA. Unknown codes give no row.
QStringList productsByCode(bool byText);

// What each region or sector of the day's products has sold, for the products that have sold
// anything (V_ID_DISPONIBILIDADE_VENDA): SEQUENCIAL_PRODUTO, PARTE, VENDIDO, PESO_VENDIDO.
QStringList soldByRegion();
QStringList soldBySector();

// The region or sector quotas other than 0 of the day's unsold product rows, but those of
// :SEQUENCIAL_PRODUTO_MANTIDO: what the rebuild before a region or sector import removes
// (V_ID_DISPONIBILIDADE_VENDA). SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PARTE,
// NOME_PARTE, QUANTIDADE, in the product grid's order.
QStringList regionQuotasCleared();
QStringList sectorQuotasCleared();

} // namespace quota
