#include "spreadsheet/zip_archive.h"

#include <array>
#include <string>
#include <zip.h>

namespace spreadsheet {

namespace {

[[noreturn]] void damaged(const std::string& detail) {
    throw WorkbookError("o arquivo do Excel está corrompido ou incompleto (" + detail + ")");
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

zip_int64_t locate(zip_t* archive, std::string_view name) {
    return zip_name_locate(archive, std::string(name).c_str(), ZIP_FL_NOCASE);
}

} // namespace

void ZipArchive::Closer::operator()(zip* archive) const {
    zip_discard(archive);
}

ZipArchive::ZipArchive(Bytes bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw WorkbookError("sem memória para abrir a planilha");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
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

void ZipArchive::read(std::string_view name, std::uint64_t maximumSize,
                      const std::function<void(std::string_view)>& sink) const {
    const zip_int64_t index = locate(archive_.get(), name);
    if (index < 0)
        damaged("falta a parte " + std::string(name));
    std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file)
        damaged(std::string(name) + ": " + zip_strerror(archive_.get()));
    std::array<char, 64 * 1024> buffer;
    std::uint64_t total = 0;
    for (;;) {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count < 0)
            damaged(std::string(name) + ": " + zip_file_strerror(file.get()));
        if (count == 0)
            return;
        total += static_cast<std::uint64_t>(count);
        if (total > maximumSize)
            throw WorkbookError("a parte " + std::string(name) + " da planilha é grande demais");
        sink(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
}

} // namespace spreadsheet
