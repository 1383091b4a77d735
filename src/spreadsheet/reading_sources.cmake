# The reading side of the workbook library (libzip and expat only), shared by the library's
# build and the reader's fuzzer, which builds it apart with clang.
set(COTA_SPREADSHEET_READING_SOURCES
    biff_reader.cpp byte_reading.cpp cell_address.cpp cell_reading.cpp compound_file_reader.cpp
    sheet_cells.cpp workbook.cpp worksheet.cpp xlsx_reader.cpp xml_part.cpp xml_scanner.cpp zip_archive.cpp)
