/*
 * Exports what a data grid shows to a workbook file. ExportaGrid asks for a file through
 * EscolheArquivoExportacao, picks the format from the extension and creates a sheet writer.
 * GridSheet then writes an optional band row, a caption row and one row per displayed record; the
 * writer is finished and success reported. GridSheet fixes the visible columns and their number
 * formats at construction, so it reflects the grid as it was then. ExportaGridComLinhas is the
 * guarded entry that skips grids with nothing to export.
 */
#include "grid_export.h"

#include "db/display_format.h"
#include "export_cell.h"
#include "spreadsheet/number_format.h"
#include "spreadsheet/sheet_writer.h"
#include "ui/data_grid.h"
#include "ui/prompts.h"
#include "ui/wait_cursor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <stdexcept>
#include <vector>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("GridExport", text);
}

// logical is the header's logical section, field the dataset field index or -1 when the column's
// field name is not found, band the column's band, pattern its display format and numberFormat the
// writer's id for the workbook form of that pattern.
struct ExportColumn {
    int logical;
    int field;
    int band;
    QString pattern;
    spreadsheet::NumberFormatId numberFormat;
};

// Writes what a grid shows, row after row, to a sheet writer.
class GridSheet {
public:
    GridSheet(const ui::DataGrid& grid, spreadsheet::SheetWriter& writer) : grid_(grid), writer_(writer) {
        const ui::DatasetModel& model = *grid.model();
        const QHeaderView& header = *grid.header();
        // Walks sections in visual order, so moved columns export where the user placed them, and
        // skips hidden ones.
        for (int visual = 0; visual < header.count(); ++visual) {
            const int logical = header.logicalIndex(visual);
            if (header.isSectionHidden(logical))
                continue;
            const ui::GridColumn& column = model.column(logical);
            const db::Field* field = model.dataset().findField(column.fieldName);
            columns_.push_back(
                {logical, field ? field->index() : -1, column.band, column.displayFormat,
                 writer.numberFormat(spreadsheet::excelNumberFormat(column.displayFormat.toStdString()))});
        }
    }

    // Two rows when the header has bands (band captions, then column captions), otherwise one;
    // ExportaGrid adds this to the record count in its row-limit check.
    int headerRows() const { return grid_.header()->hasBands() ? 2 : 1; }

    void write() {
        std::vector<spreadsheet::OutputCell> cells(columns_.size());
        const ui::DatasetModel& model = *grid_.model();
        if (grid_.header()->hasBands()) {
            // A band's caption stands over the first of its columns.
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                // With bands A, A, B the captions go in cells 0 and 2 and cell 1 stays empty.
                const bool startsBand = i == 0 || columns_[i].band != columns_[i - 1].band;
                cells[i] = startsBand ? grid_.header()->bandCaption(columns_[i].logical).toStdString()
                                      : std::string();
            }
            writer_.addRow(cells);
        }
        for (std::size_t i = 0; i < columns_.size(); ++i)
            cells[i] = model.column(columns_[i].logical).caption.toStdString();
        writer_.addRow(cells);

        const db::Dataset& rows = model.dataset();
        // Rows follow the grid's display order rather than their position in the dataset.
        grid_.forEachRowInDisplayOrder([&](int position) {
            for (std::size_t i = 0; i < columns_.size(); ++i)
                cells[i] =
                    cellOf(columns_[i].field < 0 ? QVariant() : rows.valueAt(position, columns_[i].field),
                           columns_[i]);
            writer_.addRow(cells);
        });
    }

private:
    spreadsheet::OutputCell cellOf(const QVariant& value, const ExportColumn& column) {
        return exportCell(value, column.pattern, column.numberFormat, writer_);
    }

    const ui::DataGrid& grid_;
    spreadsheet::SheetWriter& writer_;
    // The visible columns, in the order the grid shows them.
    std::vector<ExportColumn> columns_;
};

} // namespace

QString EscolheArquivoExportacao() {
    ui::FileDialogRequest request;
    request.title = tr("Exportar dados do grid");
    request.filters = {QStringLiteral("Excel XLSX (*.xlsx)"), QStringLiteral("Excel XLS (*.xls)")};
    request.defaultSuffix = QStringLiteral("Null");
    const QString file = ui::Prompts::current().chooseSaveFile(request);
    if (file.isEmpty())
        return {};
    // An existing file is replaced only on an explicit Yes; any other answer returns empty, which
    // ExportaGrid treats as cancel.
    if (QFileInfo::exists(file) &&
        ui::Prompts::current().ask(ui::MessageKind::Confirmation,
                                   tr("Arquivo já existe. Deseja substituí-lo?"),
                                   {ui::Answer::Yes, ui::Answer::No}) != ui::Answer::Yes)
        return {};
    return file;
}

void ExportaGrid(ui::DataGrid& grid) {
    const QString fileName = EscolheArquivoExportacao();
    if (fileName.isEmpty())
        return;
    const std::filesystem::path file(QFile::encodeName(fileName).toStdString());
    const auto format = spreadsheet::workbookFormatOf(file);
    // An unrecognised extension raises the error before any writer is created.
    if (!format)
        throw std::runtime_error(tr("Extensão de arquivo não suportada!").toStdString());
    {
        // The wait cursor lasts only for this block, so it is gone before the completion message.
        const ui::WaitCursor waiting;
        const auto writer = spreadsheet::createSheetWriter(file, *format);
        GridSheet sheet(grid, *writer);
        const int limit = spreadsheet::sheetLimitsOf(*format).rows;
        // With a format limit of L rows, a banded grid fits at most L − 2 records and an unbanded
        // one L − 1.
        if (sheet.headerRows() + grid.model()->rowCount() > limit)
            throw std::runtime_error(tr("O formato escolhido comporta no máximo %1 linhas por planilha.")
                                         .arg(QLocale().toString(limit))
                                         .toStdString());
        sheet.write();
        // finish runs only after every row was written; an exception skips it and the completion
        // message.
        writer->finish();
    }
    ui::Prompts::current().show(ui::MessageKind::Information, tr("Exportação do grid concluída."));
}

void ExportaGridComLinhas(ui::DataGrid& grid) {
    const ui::DatasetModel* rows = grid.model();
    // A missing or unbound model, a closed dataset or an empty one ends silently, without asking
    // for a file.
    if (rows && rows->isBound() && rows->dataset().isActive() && !rows->dataset().isEmpty())
        ExportaGrid(grid);
}
