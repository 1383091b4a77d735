// Exports a 20,000-row product grid (the quota grid's shape: code, description, then
// quantities and weights under bands) to .xlsx and .xls through the export command, and
// reports time and peak memory; the .xlsx time as a ratio to Python's xlsxwriter writing
// the same cells (constant memory) in the same run.
#include "bench_support.h"
#include "data/grid_export.h"
#include "scripted_prompts.h"
#include "ui/data_grid.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kRows = 20000;

// Eight fields in a fixed order: code, description, then three quantity/weight pairs. columns()
// relies on this order to assign bands and formats by index.
std::vector<db::FieldDef> fields() {
    std::vector<db::FieldDef> definitions = {{"CODIGO_PRODUTO", db::FieldKind::Number},
                                             {"DESCRICAO", db::FieldKind::String}};
    for (const char* name :
         {"QUANTIDADE", "PESO", "QUANTIDADE_VENDA", "PESO_VENDA", "QUANTIDADE_DISPO", "PESO_DISPO"})
        definitions.push_back({QString::fromLatin1(name), db::FieldKind::Number});
    return definitions;
}

QList<ui::GridColumn> columns(const std::vector<db::FieldDef>& definitions) {
    QList<ui::GridColumn> list;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        ui::GridColumn column;
        column.fieldName = column.caption = definitions[i].name;
        // The first two columns get no band. From index 2, each pair shares a band: i=2,3 give
        // band 0, i=4,5 give band 1 and i=6,7 give band 2, matching the three captions set on the
        // grid. Even indexes are quantities and get whole-number formats; odd indexes are weights
        // and get three decimals. For example, i=5 gives band (5-2)/2=1 with "###,###,##0.000".
        if (i >= 2) {
            column.band = static_cast<int>((i - 2) / 2);
            column.displayFormat =
                i % 2 == 0 ? QStringLiteral("###,###,##0") : QStringLiteral("###,###,##0.000");
        }
        list.append(column);
    }
    return list;
}

// The same cells written by Python's xlsxwriter in constant-memory mode.
const char* const kPythonWriter = R"(
import sys, xlsxwriter
rows = int(sys.argv[2])
book = xlsxwriter.Workbook(sys.argv[1], {'constant_memory': True})
sheet = book.add_worksheet()
whole = book.add_format({'num_format': '#,##0'})
three = book.add_format({'num_format': '#,##0.000'})
sheet.write_row(0, 2, ['Cota Estoque', '', 'Vendido', '', 'Disponível', ''])
sheet.write_row(1, 0, ['CODIGO_PRODUTO', 'DESCRICAO', 'QUANTIDADE', 'PESO', 'QUANTIDADE_VENDA', 'PESO_VENDA',
                       'QUANTIDADE_DISPO', 'PESO_DISPO'])
for r in range(rows):
    q = (r * 7) % 500
    sheet.write_number(r + 2, 0, 1000000 + r)
    sheet.write_string(r + 2, 1, 'Produto Gerado %06d' % r)
    for c in range(6):
        sheet.write_number(r + 2, 2 + c, q * (c + 1) * (1 if c % 2 == 0 else 0.125), whole if c % 2 == 0 else three)
book.close()
)";

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::vector<db::FieldDef> definitions = fields();
    db::Dataset products;
    products.setFieldDefs(definitions);
    products.open();
    // These values use the same formulas as kPythonWriter, so both sides write identical cells. q
    // steps by 7 modulo 500; for r=100, q=700%500=200, so field 3 (c=1) is 200*2*0.125=50.
    for (int r = 0; r < kRows; ++r) {
        const int q = (r * 7) % 500;
        products.append();
        products.field(0).setFloat(1000000 + r);
        products.field(1).setString(QStringLiteral("Produto Gerado %1").arg(r, 6, 10, QLatin1Char('0')));
        for (int c = 0; c < 6; ++c)
            products.field(2 + c).setFloat(q * (c + 1) * (c % 2 == 0 ? 1 : 0.125));
        products.post();
    }
    ui::DataGrid grid;
    grid.setBands({QStringLiteral("Cota Estoque"), QStringLiteral("Vendido"), QStringLiteral("Disponível")});
    // The columns' band numbers 0 to 2 point into the three captions set just above.
    grid.bind(products, columns(definitions));

    QTemporaryDir folder;
    bench::ScriptedPrompts prompts;
    double xlsxSeconds = 0;
    for (const char* extension : {"xlsx", "xls"}) {
        const QString file = folder.filePath(QStringLiteral("grade.") + QLatin1String(extension));
        // The export receives only the grid, so the target path reaches it solely through the
        // scripted prompts.
        prompts.setFile(file);
        const double seconds = bench::medianSeconds(3, [&] {
            // The file is removed before every run, so the existence check below shows whether the
            // last export actually wrote it.
            QFile::remove(file);
            ExportaGrid(grid);
        });
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "bench: the export wrote no %s file\n", extension);
            return 1;
        }
        bench::printFigure(std::string("export_grid_") + extension, seconds, "s");
        // Only the .xlsx time is kept, because the Python baseline writes only .xlsx.
        if (QLatin1String(extension) == QLatin1String("xlsx"))
            xlsxSeconds = seconds;
    }
    // This is read after the dataset build and both exports, so it covers the heavier of the two
    // formats.
    bench::printFigure("export_grid_peak_memory", bench::peakMegabytes(), "MB");

    const QString pythonFile = folder.filePath(QStringLiteral("python.xlsx"));
    // The timing wraps the whole process, so Python's start-up counts against the baseline.
    const double pythonSeconds = bench::medianSeconds(3, [&] {
        QProcess python;
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromLatin1(kPythonWriter), pythonFile, QString::number(kRows)});
        python.waitForFinished(-1);
        // A failure is only reported; its time still goes into the median.
        if (python.exitCode() != 0)
            std::fprintf(stderr, "bench: python failed: %s\n", python.readAllStandardError().constData());
    });
    bench::printFigure("export_grid_python_xlsxwriter", pythonSeconds, "s");
    // A ratio above 1 means the export took longer than xlsxwriter.
    bench::printRatio("export_grid_xlsx", xlsxSeconds / pythonSeconds, "python_xlsxwriter");
    return 0;
}
