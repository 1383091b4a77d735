#pragma once

#include <QString>

namespace ui {
class DataGrid;
} // namespace ui

// Asks where to export a grid: a save dialog for .xlsx and .xls files, then, for a file that
// exists, whether to replace it. Empty when the user cancels or will not replace the file.
QString EscolheArquivoExportacao();

// Writes a grid to a workbook file the user chooses (EscolheArquivoExportacao), .xlsx or .xls
// by its extension in any letter case, and says when it is done. Every row of the grid goes,
// in the order the grid shows them, with its visible columns in their order: a row of band
// captions first when the grid has bands, then the column captions. Numbers stay numbers with
// the columns' display formats, dates become date numbers shown as dd/mm/yyyy (with the time
// when they have one), the rest is text. Another extension, or more rows than the format
// holds, fails before anything is written.
void ExportaGrid(ui::DataGrid& grid);

// ExportaGrid for a grid whose rows are open and not empty; otherwise nothing, no file asked for.
void ExportaGridComLinhas(ui::DataGrid& grid);
