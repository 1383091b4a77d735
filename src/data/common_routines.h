#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Connection;
class Dataset;
} // namespace db

// Small routines shared by every screen. Each one that reads or writes the database runs
// its own temporary query on the given connection (the library's shared one), inside
// whatever transaction is open; none starts or ends a transaction.

// The company's legal name in upper case; "<Todas>" for 0 or less, without a query; empty
// when the company does not exist.
QString NomeEmpresa(db::Connection& connection, double codigoEmpresa);

// The first column of "SELECT campo FROM tabela WHERE campoChave = valor [AND (condicao)]",
// null when no row comes back. Table, columns and condition are written by the calling
// code, never taken from the user; the key value is bound as text.
QVariant BuscaValor(db::Connection& connection, const QString& tabela, const QString& campo,
                    const QString& campoChave, const QString& condicao, const QVariant& valor);

// The session's current company as an integer (0 when none).
QVariant EmpresaAtual(db::Connection& connection);

// The next value of a sequence ("VORTA_VEN.SQ_DISPONIBILIDADE_VENDA"); any failure becomes
// the error "Sequence <name> não existe!".
double ProximoSequencial(db::Connection& connection, const QString& sequencia);

// The database server's clock, to the second.
QDateTime DataServidor(db::Connection& connection);

// Whether the current row of a dataset being edited or inserted holds changes.
bool RegistroAlterado(const db::Dataset* query);

// Empties the session's IN-list under a key.
void LimpaClausulaIn(db::Connection& connection, int chave);

// Adds a value under a key of the session's IN-list: numbers (small integer, integer,
// single, double, byte) go to NUMERO, dates to DATA, texts to CARACTER; any other type
// fails with "Tipo de dado inválido!" and writes nothing.
void InsereClausulaIn(db::Connection& connection, int chave, const QVariant& valor);

// The parameters the host left in its session ("*BDE*NAME" rows), as "NAME=value" lines
// each ended by CR LF, in their order; the rows are deleted (consumed).
QString LeParametrosSessao(db::Connection& connection);

// A copy of `seVerdadeiro` when the condition reads as true (a number: not zero), else of
// `seFalso`.
QVariant ValorCondicional(const QVariant& condicao, const QVariant& seVerdadeiro, const QVariant& seFalso);
