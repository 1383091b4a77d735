#pragma once

#include <QString>
#include <QStringList>

// The statements of the operations and their undo. Parameters are bound by name (`:NAME`).
namespace quota {

// Names the kind (TIPO) of the current transaction's operation; OPERACAO is its id.
QString markOperationStatement();

// The operations that changed quotas of a day (ID_DISPONIBILIDADE_VENDA), latest first:
// ID_OPERACAO, TIPO, USUARIO, DATA, COTAS_ALTERADAS, ID_OPERACAO_DESFEITA.
QStringList dayOperations();

// The undo of an operation (ID_OPERACAO): every quota it changed with TIPO_LINHA, DATA,
// CODIGO_PRODUTO, DESCRICAO_PRODUTO, NOME_PARTE, QUANTIDADE_ANTES, QUANTIDADE_ESCRITA,
// QUANTIDADE_ATUAL, CONFLITO and DESFEITA (1 or 0); INCLUIR_CONFLITOS and VISUALIZAR are 1 or
// 0, and with VISUALIZAR 1 nothing is written.
QStringList undoOperation();

} // namespace quota
