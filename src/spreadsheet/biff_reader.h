#pragma once

#include "spreadsheet/byte_reading.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet {

// The first worksheet of an Excel 97-2003 (BIFF8) workbook stream: strings, numbers, booleans,
// errors and the values last calculated for formulas. Throws WorkbookError for an older format,
// a protected workbook or a damaged stream.
Worksheet readBiffFirstWorksheet(Bytes workbookStream);

} // namespace spreadsheet
