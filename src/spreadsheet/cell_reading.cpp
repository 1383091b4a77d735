/*
 * Converts cells to text, numbers or variants using caller-supplied decimal and thousands
 * separators. parseNumber rewrites user-formatted text as plain digits with '.' as the decimal
 * point and hands it to std::from_chars. formatNumber works the other way, replacing '.' in
 * std::to_chars output with the decimal separator. readText and readNumber dispatch on the
 * CellValue alternative, and readNumber uses parseNumber for text cells.
 */
#include "spreadsheet/cell_reading.h"

#include "spreadsheet/workbook_error.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace spreadsheet {

namespace {

// Lets std::visit take one lambda per CellValue alternative.
template <class... Visitors> struct Overloaded : Visitors... { using Visitors::operator()...; };
// Spelled out for compilers without deduction for aggregates (clang before 17 builds the fuzzer).
template <class... Visitors> Overloaded(Visitors...) -> Overloaded<Visitors...>;

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// An empty prefix never matches, so an empty separator in the format is simply never found.
bool consume(std::string_view& text, std::string_view prefix) {
    if (prefix.empty() || !text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::size_t digitCount(std::string_view text) {
    std::size_t count = 0;
    while (count < text.size() && isDigit(text[count]))
        ++count;
    return count;
}

// Moves the leading digits of `text` to `out`; returns how many there were.
std::size_t takeDigits(std::string_view& text, std::string& out) {
    const std::size_t count = digitCount(text);
    out += text.substr(0, count);
    text.remove_prefix(count);
    return count;
}

} // namespace

std::optional<double> parseNumber(std::string_view text, const NumberFormat& format) {
    text = trimmed(text);
    std::string plain; // the number rewritten for from_chars: '.' decimal point, no grouping
    if (consume(text, "-"))
        plain += '-';
    else
        consume(text, "+");

    std::size_t integerDigits = takeDigits(text, plain);
    // Grouping is off when no thousands separator is set, or when it equals the decimal separator,
    // since "1,5" could then be read either way.
    const bool grouping =
        !format.thousandsSeparator.empty() && format.thousandsSeparator != format.decimalSeparator;
    // Groups are tried only after one to three leading digits. With '.' for groups and ',' for
    // decimals, "1.234.567" reads 1234567. "12345.678" skips grouping, and it is then rejected
    // because ".678" is left over.
    if (grouping && integerDigits > 0 && integerDigits <= 3) {
        std::string_view rest = text;
        // A separator not followed by exactly three digits ends the loop without committing
        // `rest`. The separator then stays in text and the number is refused at the end. For
        // example, "1.23" with '.' for groups and ',' for decimals gives nullopt.
        while (consume(rest, format.thousandsSeparator) && digitCount(rest) == 3) {
            integerDigits += takeDigits(rest, plain);
            text = rest;
        }
    }
    std::size_t fractionDigits = 0;
    if (consume(text, format.decimalSeparator)) {
        plain += '.';
        fractionDigits = takeDigits(text, plain);
    }
    // A lone sign or separator has no digits and is not a number.
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;
    // The exponent is taken only if it has digits, so "1e" is refused rather than read as 1.
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        std::string_view exponent = text.substr(1);
        std::string written = "e";
        if (consume(exponent, "-"))
            written += '-';
        else
            consume(exponent, "+");
        if (takeDigits(exponent, written) == 0)
            return std::nullopt;
        plain += written;
        text = exponent;
    }
    if (!text.empty())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // An overflow such as "1e400" makes from_chars report out of range, which is refused.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatNumber(double value, const NumberFormat& format) {
    std::array<char, 64> buffer;
    // Uses general format with 15 significant digits. For example, 0.1 + 0.2 prints as "0.3", and
    // very large or small values get an exponent.
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
    std::string text;
    for (const char* c = buffer.data(); c != result.ptr; ++c)
        if (*c == '.')
            text += format.decimalSeparator;
        else
            text += *c;
    return text;
}

CellValue readVariant(const Worksheet& sheet, CellAddress address) {
    const CellValue& value = sheet.cell(address);
    return isEmpty(value) ? CellValue(0.0) : value;
}

std::string readText(const Worksheet& sheet, CellAddress address, const NumberFormat& format) {
    return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                                 [&](double number) { return formatNumber(number, format); },
                                 [](const std::string& text) { return text; },
                                 [](bool flag) { return std::string(flag ? "TRUE" : "FALSE"); },
                                 [](const CellError& error) { return error.text; }},
                      sheet.cell(address));
}

double readNumber(const Worksheet& sheet, CellAddress address, const NumberFormat& format) {
    const CellValue& value = sheet.cell(address);
    if (const auto* number = std::get_if<double>(&value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&value))
        return parseNumber(*text, format).value_or(0);
    // The message names the cell in A1 form and tells an empty cell apart from a Boolean or error
    // value.
    throw WorkbookError("a célula " + a1(address) +
                        (isEmpty(value) ? " está vazia" : " não contém um número"));
}

} // namespace spreadsheet
