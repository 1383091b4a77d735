#pragma once

#include <QStringList>

// The statements of the quota day's spreadsheet import. Product codes are kept as text in
// the product table; a statement given the code as a number compares it as a number.
namespace quota {

// One row per product quota row of a day (V_ID_DISPONIBILIDADE_VENDA): whether the import
// would overwrite quotas already typed.
QStringList dayProductRows();

// What is already sold of one product of a day, only when the product's quota row has sold
// units (QUANTIDADE_VENDA, PESO_VENDA); no row otherwise. The product comes by code:
// V_CODIGO_PRODUTO as text for the product workbook, as a number for the other two.
QStringList soldOfProduct();       // V_ID_DISPONIBILIDADE_VENDA, V_CODIGO_PRODUTO
QStringList soldOfProductRegion(); // ... and V_SEQUENCIAL_REGIAO_VENDA: the region's sold units
QStringList soldOfProductSector(); // ... and V_SEQUENCIAL_SETOR_VENDA: the sector's sold units

// The weight of a quantity of a product found by its code (QUANTIDADE, CODIGO_PRODUTO, both
// numbers); no row for an unknown code.
QStringList productWeightByCode();

} // namespace quota
