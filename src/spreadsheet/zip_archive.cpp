/*
 * Opens a zip archive held in memory through libzip and inflates single entries into strings, with
 * a cap on their size. The constructor wraps the caller's bytes in a buffer source and opens it
 * read-only. read finds an entry by name in any letter case, reserves memory from a bounded guess
 * of its size, then reads 64 KiB chunks until the data ends. It throws WorkbookError when the
 * archive won't open, when an entry is missing or unreadable, or when an entry inflates past the
 * cap. On destruction the handle is discarded, so nothing is ever written back.
 */
#include "spreadsheet/zip_archive.h"

#include <algorithm>
#include <array>
#include <string>
#include <zip.h>

namespace spreadsheet {

namespace {

// Every report of a damaged archive shares this message; the detail names the part or carries
// libzip's own error text.
[[noreturn]] void damaged(const std::string& detail) {
    throw WorkbookError("o arquivo do Excel está corrompido ou incompleto (" + detail + ")");
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// ZIP_FL_NOCASE makes the lookup ignore letter case. The name is copied because libzip needs a
// terminated string. The result is negative when no entry matches.
zip_int64_t locate(zip_t* archive, std::string_view name) {
    return zip_name_locate(archive, std::string(name).c_str(), ZIP_FL_NOCASE);
}

// The size an entry's header declares, believed only within what deflate can reach from the
// stored bytes (about 1032 to 1): a forged header must not make the reader reserve a gigabyte.
std::size_t expectedSize(zip_t* archive, zip_uint64_t index, std::uint64_t maximumSize) {
    // Worked number: 10 KiB stored gives 10240 × 1100 + 4096 = 11,268,096 bytes at most, even if
    // the header declares a gigabyte.
    constexpr std::uint64_t kDeflateRatio = 1100;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Returns 0, so nothing is reserved, when stat fails, when either size is unknown, or when the
    // stored size alone passes the cap. The reservation is only a hint; read still grows the
    // string as bytes arrive.
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_COMP_SIZE) || stat.comp_size > maximumSize)
        return 0;
    return static_cast<std::size_t>(
        std::min({stat.size, stat.comp_size * kDeflateRatio + 4096, maximumSize}));
}

} // namespace

void ZipArchive::Closer::operator()(zip* archive) const {
    zip_discard(archive);
}

ZipArchive::ZipArchive(Bytes bytes) {
    zip_error_t error;
    zip_error_init(&error);
    // The last 0 tells libzip not to free the bytes, which is why the caller's buffer must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw WorkbookError("sem memória para abrir a planilha");
    }
    // When the open fails, the source is still this function's to free. When it succeeds, the
    // archive owns it.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        // The text is copied before zip_error_fini releases the error's storage.
        const std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        damaged(text);
    }
    zip_error_fini(&error);
    archive_.reset(archive);
}

bool ZipArchive::contains(std::string_view name) const {
    return locate(archive_.get(), name) >= 0;
}

std::string ZipArchive::read(std::string_view name, std::uint64_t maximumSize) const {
    const zip_int64_t index = locate(archive_.get(), name);
    if (index < 0)
        damaged("falta a parte " + std::string(name));
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        damaged(std::string(name) + ": " + zip_strerror(archive_.get()));
    std::string content;
    content.reserve(expectedSize(archive_.get(), static_cast<zip_uint64_t>(index), maximumSize));
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        // A negative count is a read error and zero is the end of the entry.
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count < 0)
            damaged(std::string(name) + ": " + zip_file_strerror(file.get()));
        if (count == 0)
            return content;
        // The cap is checked before appending, so content never grows past maximumSize. The
        // message gives the cap in whole MiB: 32 MiB shows as 32.
        if (content.size() + static_cast<std::uint64_t>(count) > maximumSize)
            throw WorkbookError("a planilha tem a parte " + std::string(name) + " com mais de " +
                                std::to_string(maximumSize >> 20) +
                                " MB descompactada, mais do que uma planilha de cotas comporta");
        content.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

} // namespace spreadsheet
