#include "spreadsheet/workbook.h"

#include "spreadsheet/biff_reader.h"
#include "spreadsheet/compound_file_reader.h"
#include "spreadsheet/xlsx_reader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace spreadsheet {

namespace {

constexpr std::array<unsigned char, 4> kZipSignature{'P', 'K', 3, 4};
// Larger than any workbook the imports are meant for; a bigger file is refused before it is read.
constexpr std::uintmax_t kMaximumFileSize = std::uintmax_t{1} << 30;

std::vector<unsigned char> fileBytes(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throw WorkbookError("não foi possível abrir o arquivo: " + error.message());
    if (size > kMaximumFileSize)
        throw WorkbookError("o arquivo é grande demais para uma planilha");
    std::ifstream stream(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!stream ||
        !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw WorkbookError("não foi possível ler o arquivo");
    return bytes;
}

} // namespace

Workbook Workbook::fromBytes(std::span<const unsigned char> bytes) {
    if (isCompoundFile(bytes))
        return Workbook(readBiffFirstWorksheet(readCompoundStream(bytes, "Workbook")));
    if (bytes.size() >= kZipSignature.size() &&
        std::equal(kZipSignature.begin(), kZipSignature.end(), bytes.begin()))
        return Workbook(readXlsxFirstWorksheet(bytes));
    throw WorkbookError("o arquivo não é uma planilha do Excel");
}

Workbook Workbook::open(const std::filesystem::path& file) {
    try {
        return fromBytes(fileBytes(file));
    } catch (const WorkbookError& error) {
        throw WorkbookError("Planilha \"" + file.string() + "\": " + error.what());
    }
}

} // namespace spreadsheet
