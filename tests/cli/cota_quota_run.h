#pragma once

#include "test_database.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <map>
#include <string>

// Running the built cota-quota against the test's own database, and what the tests compare.
namespace testsupport {

struct QuotaRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs cota-quota with the arguments; `environment` entries ("NAME=value") are added to the
// test's own environment, and PG* variables of the test run are removed first so that the
// connection comes from --conninfo unless the entries give it. A `dataLimit` above 0 bounds
// the program's heap (RLIMIT_DATA, in bytes), to make it run out of memory.
QuotaRun runCotaQuota(const QStringList& arguments, const QStringList& environment = {},
                      std::size_t dataLimit = 0);

// The connection string option for a login on a test database.
QStringList connectionOf(const TestDatabase& database, const std::string& login);

// Writes a workbook with Debian's Python (openpyxl, or xlwt for .xls): rows from A1, a null
// value leaves the cell empty.
void writeWorkbook(const QString& file, const QJsonArray& rows);

// The key of the company's ordinary quota day today.
std::string todayOf(const PgConnection& admin, int company);

// Every quota row of a day (products, and their regions and sectors) as one text.
std::string rowsOf(const PgConnection& admin, const std::string& day);

// Cells as the independent reader lists them: "C3" -> "number\t40.0\t#,##0".
std::map<std::string, std::string> cellsOf(const std::string& readBack);

} // namespace testsupport
