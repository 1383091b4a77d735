#pragma once

#include <string>
#include <string_view>

namespace spreadsheet {

// The Excel number format code that shows a number as a grid's display pattern does
// ("###,###,##0" -> "#,##0", "###,###,##0.000" -> "#,##0.000", "Total:,0" ->
// "\"Total:\"#,##0"). A pattern's '0's and '#'s after the '.' give the always-written and the
// optional decimals, a ',' before it thousands separators; the integer part always shows
// at least one digit. Text before the first placeholder is kept as a literal. An empty
// pattern gives "" (General).
std::string excelNumberFormat(std::string_view displayPattern);

} // namespace spreadsheet
