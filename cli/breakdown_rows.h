#pragma once

#include <QStringList>

namespace cli {

// Every region row (regions true) or sector row of the products of a quota day (:DIA), in one
// statement, for the regions or sectors of the company (:EMPRESA) that the login may see and
// the products the day's product grid lists (active finished ones), by product description and
// then by name: CODIGO_PRODUTO, DESCRICAO, PARTE (the region or sector key), NOME, and the
// figures of the breakdown grid: QUANTIDADE_INICIAL, PESO_INICIAL, VENDIDO, PESO_VENDIDO,
// QUANTIDADE_DISPONIVEL, PESO_DISPONIVEL.
QStringList breakdownRows(bool regions);

} // namespace cli
