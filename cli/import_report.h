#pragma once

#include "engine/quota_import_check.h"

#include <QString>

// What the import prints on standard output: one line per refused or warned entry, in sheet
// order, then one summary line.
namespace cli {

// How the import ended, for the summary.
enum class ImportEnd {
    Written,   // every accepted and warned entry was written
    Validated, // --validar: checked only
    Refused,   // refused entries: nothing written
    Failed     // the database refused the write: nothing written
};

// "row<TAB>cell<TAB>reason" lines, each ended by a line break; the reason starts with
// "recusada: " or "aviso: ". Tabs and line breaks inside a reason become blanks. The rows of a
// product the workbook repeats are one line, on the first of them.
QString reportLines(const quota::ImportCheck& check);

// "<outcome>; aceitas: N, com aviso: N, recusadas: N." where the accepted include the warned.
QString summaryLine(const quota::ImportCheck& check, ImportEnd end);

} // namespace cli
