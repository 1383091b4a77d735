// cota-sheet FILE: shows what the workbook reader sees of a file's first worksheet, for users
// checking a workbook before importing it and for outside checks of the reader.
// cota-sheet --write FILE: writes tab-separated lines from standard input as a workbook.
#include "spreadsheet/tab_separated_sheet.h"
#include "spreadsheet/workbook.h"

#include <array>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string_view>

namespace {

using spreadsheet::CellValue;

constexpr int kFailure = 2;

template <class... Visitors> struct Overloaded : Visitors... { using Visitors::operator()...; };

// Tabs and line breaks are escaped so that every cell stays on one line of three tab-separated
// fields; the backslash is escaped too, so that a text holding "\t" is not taken for a tab.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The shortest text that reads back as the same double, always with a '.' decimal point;
// plain digits (1000000, 0.001) over the range a sheet's figures live in, an exponent
// outside it.
std::string roundTrip(double value) {
    std::array<char, 400> buffer;
    const double magnitude = std::abs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto result =
        plain ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed)
              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::string kindAndValue(const CellValue& value) {
    return std::visit(
        Overloaded{[](std::monostate) { return std::string(); },
                   [](double number) { return "number\t" + roundTrip(number); },
                   [](const std::string& text) { return "text\t" + escaped(text); },
                   [](bool flag) { return std::string("bool\t") + (flag ? "TRUE" : "FALSE"); },
                   [](const spreadsheet::CellError& error) { return "error\t" + escaped(error.text); }},
        value);
}

void list(const spreadsheet::Worksheet& sheet, std::ostream& out) {
    if (const auto range = sheet.usedRange())
        out << "used " << spreadsheet::a1(range->topLeft) << ':' << spreadsheet::a1(range->bottomRight)
            << '\n';
    else
        out << "used none\n";
    for (const auto& cell : sheet.cells())
        out << spreadsheet::a1(cell.address) << '\t' << kindAndValue(cell.value) << '\n';
}

// --write FILE: tab-separated lines on standard input become the first worksheet of a new
// .xlsx or .xls file, so that the writers can be checked from outside.
int writeFromStandardInput(const char* file) {
    try {
        spreadsheet::writeTabSeparatedSheet(std::cin, file);
    } catch (const std::exception& error) {
        std::cerr << "cota-sheet: " << error.what() << '\n';
        return kFailure;
    }
    return 0;
}

int usage() {
    std::cerr << "uso: cota-sheet ARQUIVO | cota-sheet --write ARQUIVO.xlsx|ARQUIVO.xls < linhas\n";
    return kFailure;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--write")
        return writeFromStandardInput(argv[2]);
    if (argc != 2 || std::string_view(argv[1]).starts_with('-'))
        return usage();
    try {
        list(spreadsheet::Workbook::open(argv[1]).firstSheet(), std::cout);
    } catch (const std::exception& error) {
        std::cerr << "cota-sheet: " << error.what() << '\n';
        return kFailure;
    }
    return std::cout.flush() ? 0 : kFailure;
}
