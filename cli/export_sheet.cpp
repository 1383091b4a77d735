/*
 * Writes datasets as the worksheets of one new spreadsheet file, in the layout the grids export.
 * writeWorkbook checks the extension, that there is a sheet, every sheet's row count and each
 * column's field before any file is created. It then opens one writer, starts each sheet after the
 * first by name and fills it through writeRows. Faults become Failure with kWorkbookFault and the
 * file name in front; running out of memory passes through unchanged.
 */
#include "export_sheet.h"

#include "data/export_cell.h"
#include "exit_status.h"
#include "spreadsheet/number_format.h"
#include "spreadsheet/sheet_writer.h"

#include <QFile>
#include <QLocale>
#include <filesystem>

namespace cli {

namespace {

// The band-caption row and the column-caption row above each sheet's values; both count against
// the format's row limit.
constexpr int kHeaderRows = 2;

[[noreturn]] void cannotWrite(const QString& file, const QString& reason) {
    throw Failure(kWorkbookFault, QStringLiteral("%1: %2").arg(file, reason).toStdString());
}

// The columns' fields in a sheet's dataset.
std::vector<int> fieldsOf(const ExportedSheet& sheet) {
    // Field indexes are found once per sheet, so the row loop reads each value by position.
    std::vector<int> fields;
    for (const SheetColumn& column : sheet.layout.columns)
        fields.push_back(sheet.rows->fieldByName(column.field).index());
    return fields;
}

// A sheet's rows from the writer's next one: band captions, column captions, values.
void writeRows(spreadsheet::SheetWriter& writer, const ExportedSheet& sheet, const std::vector<int>& fields) {
    const SheetLayout& layout = sheet.layout;
    const db::Dataset& rows = *sheet.rows;
    // One number format per column, registered with the writer before any row, so formats[i]
    // belongs to columns[i].
    std::vector<spreadsheet::NumberFormatId> formats;
    for (const SheetColumn& column : layout.columns)
        formats.push_back(writer.numberFormat(spreadsheet::excelNumberFormat(column.format.toStdString())));

    const std::size_t count = layout.columns.size();
    std::vector<spreadsheet::OutputCell> cells(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int band = layout.columns[i].band;
        // A caption goes only over the first of a run of columns sharing a band. Example: bands
        // -1, -1, 0, 0, 1, 1 give captions in columns 2 and 4 and empty cells elsewhere.
        const bool startsBand = band >= 0 && (i == 0 || layout.columns[i - 1].band != band);
        // QStringList::value gives an empty caption for a band index past the list's end.
        cells[i] = startsBand ? layout.bands.value(band).toStdString() : std::string();
    }
    writer.addRow(cells);
    for (std::size_t i = 0; i < count; ++i)
        cells[i] = layout.columns[i].caption.toStdString();
    writer.addRow(cells);
    // One spreadsheet row per record, in the dataset's order; exportCell chooses number or text
    // from the column's format.
    for (int position = 0; position < rows.recordCount(); ++position) {
        for (std::size_t i = 0; i < count; ++i)
            cells[i] =
                exportCell(rows.valueAt(position, fields[i]), layout.columns[i].format, formats[i], writer);
        writer.addRow(cells);
    }
}

} // namespace

void writeWorkbook(const QString& file, const std::vector<ExportedSheet>& sheets) {
    // encodeName gives the file name in the local file-system encoding, so the path names the same
    // file QFile would open.
    const std::filesystem::path path(QFile::encodeName(file).toStdString());
    const auto format = spreadsheet::workbookFormatOf(path);
    if (!format)
        cannotWrite(file, QStringLiteral("extensão de arquivo não suportada"));
    if (sheets.empty())
        cannotWrite(file, QStringLiteral("nenhuma planilha a gravar"));
    // Every sheet is measured before the file is begun.
    const int limit = spreadsheet::sheetLimitsOf(*format).rows;
    std::vector<std::vector<int>> fields;
    for (const ExportedSheet& sheet : sheets) {
        if (kHeaderRows + sheet.rows->recordCount() > limit)
            cannotWrite(file,
                        QStringLiteral("o formato escolhido comporta no máximo %1 linhas por planilha, e "
                                       "a planilha %2 teria %3")
                            .arg(QLocale().toString(limit), sheet.name,
                                 QLocale().toString(kHeaderRows + sheet.rows->recordCount())));
        fields.push_back(fieldsOf(sheet));
    }

    try {
        // The writer is created under the first sheet's name, so only the later sheets need
        // startSheet.
        const auto writer = spreadsheet::createSheetWriter(path, *format, sheets.front().name.toStdString());
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            if (i > 0)
                writer->startSheet(sheets[i].name.toStdString());
            writeRows(*writer, sheets[i], fields[i]);
        }
        writer->finish();
    } catch (const spreadsheet::WriteError&) {
        // The writers' own texts are in English and name the file again.
        cannotWrite(file, QStringLiteral("não foi possível gravar o arquivo (a pasta não existe, falta "
                                         "permissão de escrita ou o disco está cheio)"));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // Any other failure keeps only the first line of its message.
        cannotWrite(file, QString::fromStdString(primaryLine(error.what())));
    }
}

} // namespace cli
