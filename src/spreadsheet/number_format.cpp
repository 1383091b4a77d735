/*
 * Turns a display pattern into an Excel format code. The text before the first placeholder becomes
 * a quoted literal, and the integer part becomes "0" or "#,##0" depending on whether it holds a
 * comma. The decimals keep only their counts of '0' and '#'.
 */
#include "spreadsheet/number_format.h"

#include <algorithm>

namespace spreadsheet {

namespace {

// Text shown as it is: quoted, with a quote of its own written escaped outside the quotes.
std::string literal(std::string_view text) {
    // Each quote closes the open run and is written as \", so a"b becomes "a"\""b".
    std::string out;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            if (quoted)
                out += '"';
            out += "\\\"";
            quoted = false;
            continue;
        }
        if (!quoted)
            out += '"';
        quoted = true;
        out += c;
    }
    if (quoted)
        out += '"';
    return out;
}

} // namespace

std::string excelNumberFormat(std::string_view displayPattern) {
    const std::size_t firstPlaceholder = displayPattern.find_first_of("#0,.");
    if (firstPlaceholder == std::string_view::npos)
        return literal(displayPattern);
    const std::string_view numberPart = displayPattern.substr(firstPlaceholder);
    const std::size_t point = numberPart.find('.');
    const std::string_view integerPart = numberPart.substr(0, point);
    const std::string_view decimalPart =
        point == std::string_view::npos ? std::string_view() : numberPart.substr(point + 1);
    // The zeros always come before the hashes: "0.#0" gives "0.0#".
    const auto always = static_cast<std::size_t>(std::count(decimalPart.begin(), decimalPart.end(), '0'));
    const auto optional = static_cast<std::size_t>(std::count(decimalPart.begin(), decimalPart.end(), '#'));

    std::string code = literal(displayPattern.substr(0, firstPlaceholder));
    // A comma anywhere in the integer part turns on grouping, wherever it stands.
    code += integerPart.find(',') == std::string_view::npos ? "0" : "#,##0";
    if (always + optional > 0)
        code += '.' + std::string(always, '0') + std::string(optional, '#');
    return code;
}

} // namespace spreadsheet
