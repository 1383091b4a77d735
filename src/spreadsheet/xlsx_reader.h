#pragma once

#include "spreadsheet/byte_reading.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet {

// The first worksheet of an Excel 2007 workbook (.xlsx, .xlsm) held in `zipBytes`: shared and
// inline strings, numbers, booleans, errors and the values last calculated for formulas.
// Throws WorkbookError for a zip that is not such a workbook or is damaged.
Worksheet readXlsxFirstWorksheet(Bytes zipBytes);

} // namespace spreadsheet
