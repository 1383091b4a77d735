#pragma once

#include <QString>
#include <QStringList>

// The statements of the quota change history window. Parameters are bound by name
// (`:NAME`); the column aliases are the names the window's grids read.
namespace quota {

// Whether an audit row of a product quota row tells a quantity change: a change or a
// delete (not an insert) whose text lists "#quantidade:". Both arguments are SQL
// expressions: the audit text and the operation letter.
QString auditListsQuantity(const QString& text, const QString& operation);

// The old and the new quantity cut out of an audit text (an SQL expression) such as
// "#quantidade: 10 » 20 #peso: 5 » 10", trimmed; none where the text holds no value there.
// The old value is read up to the '»' within the ten characters after "quantidade: "; the
// new one from that '»' up to the next '#' within twenty characters, or, when the hundred
// characters after "quantidade: " hold no '#', up to a hundred characters after the first
// '»' of the text.
QString auditPreviousQuantity(const QString& text);
QString auditCurrentQuantity(const QString& text);

// Every logged change of the product quota rows of one quota day (ID_DISPONIBILIDADE_VENDA):
// the parameter log's changed columns and the audit log's quantity changes, each with the
// product (DESCRICAO), its line (LINHA_DESCRICAO) and the operation that made it (ID_OPERACAO,
// 0 for rows older than operations), by line, product and time of change.
QStringList productHistory();

// Every logged change of the region rows (TIPO_COTA 'R') or sector rows (TIPO_COTA 'S') of
// one quota day (ID_DISPONIBILIDADE_VENDA), by line, product, region or sector (DESCRICAO)
// and time of change; CAPTION_FIELD names what DESCRICAO holds, 'Região' or 'Setor';
// ID_OPERACAO as above.
QStringList regionSectorHistory();

} // namespace quota
