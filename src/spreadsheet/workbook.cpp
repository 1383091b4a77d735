/*
 * Reads a workbook file down to its first worksheet. open() loads the whole file into memory after
 * checking that it is a readable non-directory within the size limit. fromBytes() then picks the
 * reader by the leading bytes: a compound file goes to the BIFF reader through its "Workbook"
 * stream, and a ZIP archive goes to the XLSX reader. Every WorkbookError raised along the way is
 * rethrown with the file's name in front.
 */
#include "spreadsheet/workbook.h"

#include "spreadsheet/biff_reader.h"
#include "spreadsheet/compound_file_reader.h"
#include "spreadsheet/reading_limits.h"
#include "spreadsheet/xlsx_reader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace spreadsheet {

namespace {

constexpr std::array<unsigned char, 4> kZipSignature{'P', 'K', 3, 4};
// The system's own words for why a file cannot be opened: the library's are in English.
std::string openFault(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory)
        return "o arquivo não existe";
    if (error == std::errc::permission_denied)
        return "sem permissão para ler o arquivo";
    if (error == std::errc::is_a_directory)
        return "o caminho é uma pasta, não um arquivo";
    // Errors without a message of their own keep their numeric code, so the user can still report
    // which one it was.
    return "não foi possível abrir o arquivo (erro " + std::to_string(error.value()) + ")";
}

// A bigger file is refused before it is read: see reading_limits.h.
std::vector<unsigned char> fileBytes(const std::filesystem::path& file) {
    std::error_code error;
    // A failure of is_directory itself only makes it return false; file_size then sets the error
    // code again and reports the problem.
    if (std::filesystem::is_directory(file, error))
        throw WorkbookError(openFault(std::make_error_code(std::errc::is_a_directory)));
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throw WorkbookError(openFault(error));
    if (size > limits::kFileBytes)
        throw WorkbookError("o arquivo tem mais de " + std::to_string(limits::kFileBytes >> 20) +
                            " MB, mais do que uma planilha de cotas comporta");
    std::ifstream stream(file, std::ios::binary);
    // The buffer is sized from file_size, so if the file shrank after it was measured, read()
    // comes up short and the read error below is thrown.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!stream ||
        !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw WorkbookError("não foi possível ler o arquivo");
    return bytes;
}

} // namespace

Workbook Workbook::fromBytes(std::span<const unsigned char> bytes) {
    // The compound-file signature is tested first, and that path reads only the stream named
    // "Workbook".
    if (isCompoundFile(bytes))
        return Workbook(readBiffFirstWorksheet(readCompoundStream(bytes, "Workbook")));
    // The length test keeps std::equal inside buffers shorter than the four signature bytes.
    if (bytes.size() >= kZipSignature.size() &&
        std::equal(kZipSignature.begin(), kZipSignature.end(), bytes.begin()))
        return Workbook(readXlsxFirstWorksheet(bytes));
    throw WorkbookError("o arquivo não é uma planilha do Excel");
}

Workbook Workbook::open(const std::filesystem::path& file) {
    try {
        // Errors from reading and from parsing both pass through here, so each message gets the
        // file's name exactly once.
        return fromBytes(fileBytes(file));
    } catch (const WorkbookError& error) {
        throw WorkbookError("Planilha \"" + file.string() + "\": " + error.what());
    }
}

} // namespace spreadsheet
