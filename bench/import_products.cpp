// Imports a generated 20,000-row product workbook (plain product layout, written as .xlsx by
// Python's openpyxl and as .xls by xlwt) into the generated quota day of mode 'P'. Reports the
// reader's time alone (the workbook opened and every cell the import reads walked), as a ratio
// to openpyxl's read-only mode reading every row of the same .xlsx in the same run, the whole
// import through the screen with its database writes, and the process's peak memory.
#include "bench_support.h"
#include "db/connection.h"
#include "quota/quota_day_window.h"
#include "quota/quota_workbook.h"
#include "quota/tf_cota_estoque_comercial.h"
#include "quota/tf_cota_estoque_comercial_detalhe.h"
#include "scripted_prompts.h"
#include "spreadsheet/workbook.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

constexpr int kRows = 20000;

// Median of three timed reads, measured inside Python so that its start-up is not counted.
const char* const kOpenpyxlReader = R"(
import statistics, sys, time, openpyxl
def read():
    start = time.perf_counter()
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    for row in book.worksheets[0].iter_rows(values_only=True):
        pass
    book.close()
    return time.perf_counter() - start
print(statistics.median(read() for _ in range(3)))
)";

// Debian's Python with the given arguments: its standard output, nullopt when it fails.
std::optional<QByteArray> runPython(const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), arguments);
    python.waitForFinished(-1);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        std::fprintf(stderr, "bench: python3 failed: %s\n", python.readAllStandardError().constData());
        return std::nullopt;
    }
    return python.readAllStandardOutput();
}

// What the product import reads of a workbook: the product rows it would write.
std::size_t productRowsRead(const QString& file) {
    const spreadsheet::Workbook workbook =
        spreadsheet::Workbook::open(std::filesystem::path(QFile::encodeName(file).toStdString()));
    return quota::productQuotaRows(workbook.firstSheet(), quota::workstationNumberFormat()).size();
}

// Answers as ScriptedPrompts does and keeps the last error shown, so that a failed import is
// not reported as a fast one.
class ImportPrompts : public bench::ScriptedPrompts {
public:
    using ScriptedPrompts::ScriptedPrompts;
    ui::Answer ask(ui::MessageKind kind, const QString& text, const QList<ui::Answer>& buttons) override {
        if (kind == ui::MessageKind::Error)
            lastError = text;
        return ScriptedPrompts::ask(kind, text, buttons);
    }

    QString lastError;
};

// Runs one statement on the benchmark's own connection; its first value, empty on failure.
std::string scalar(PGconn* connection, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "bench: %s\n", PQerrorMessage(connection));
        return {};
    }
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double company = bench::setting("COTA_BENCH_EMPRESA");
    const double day = bench::setting("COTA_BENCH_DIA");
    const std::string companyText = std::to_string(static_cast<long long>(company));
    const std::string dayText = std::to_string(static_cast<long long>(day));

    QTemporaryDir folder;
    if (!runPython({QStringLiteral(COTA_PRODUCT_WORKBOOK_SCRIPT), folder.path(),
                    QString::fromStdString(companyText), QString::number(kRows)}))
        return 1;
    const QStringList extensions = {QStringLiteral("xlsx"), QStringLiteral("xls")};
    const auto workbookFile = [&](const QString& extension) {
        return folder.filePath(QStringLiteral("produtos.") + extension);
    };

    double xlsxReadSeconds = 0;
    for (const QString& extension : extensions) {
        std::size_t rows = 0;
        const double seconds =
            bench::medianSeconds(3, [&] { rows = productRowsRead(workbookFile(extension)); });
        if (rows != kRows) {
            std::fprintf(stderr, "bench: the reader found %zu product rows in the .%s workbook\n", rows,
                         qPrintable(extension));
            return 1;
        }
        bench::printFigure("import_products_read_" + extension.toStdString(), seconds, "s");
        if (extension == QLatin1String("xlsx"))
            xlsxReadSeconds = seconds;
    }
    bench::printFigure("import_products_read_peak_memory", bench::peakMegabytes(), "MB");

    const std::optional<QByteArray> openpyxlOutput = runPython(
        {QStringLiteral("-c"), QString::fromLatin1(kOpenpyxlReader), workbookFile(QStringLiteral("xlsx"))});
    if (!openpyxlOutput)
        return 1;
    const double openpyxlSeconds = openpyxlOutput->trimmed().toDouble();
    bench::printFigure("import_products_openpyxl_xlsx", openpyxlSeconds, "s");
    bench::printRatio("import_products_read", xlsxReadSeconds / openpyxlSeconds, "openpyxl read-only");

    const std::unique_ptr<PGconn, decltype(&PQfinish)> host(bench::connectAsManager(), &PQfinish);
    db::Connection connection;
    connection.adopt(host.get());
    // Every product's quantity as the workbook gives it: counts the rows the import wrote.
    const std::string writtenRows =
        "select count(*) from vorta_ven.disponibilidade_produto dp join vorta_ven.produto p using "
        "(sequencial_produto) where dp.id_disponibilidade_venda = " +
        dayText + " and dp.quantidade = 10 * (1 + (p.codigo_produto::numeric - " + companyText +
        " * 1000000) % 30)";
    ImportPrompts prompts;
    for (const QString& extension : extensions) {
        // Quantities no workbook row holds, so that only what this import writes is counted.
        scalar(host.get(), "update vorta_ven.disponibilidade_produto set quantidade = 0"
                           " where id_disponibilidade_venda = " +
                               dayText);
        prompts.setFile(workbookFile(extension));
        prompts.lastError.clear();
        double seconds = 0;
        {
            TF_CotaEstoqueComercial calendar(connection);
            calendar.show();
            const bool listed =
                quota::openDayForEditing(calendar, day, [&](TF_CotaEstoqueComercialDetalhe& detail) {
                    QElapsedTimer clock;
                    clock.start();
                    detail.btnImportar->click();
                    seconds = clock.nsecsElapsed() / 1e9;
                    detail.B_Sair->click();
                });
            if (!listed) {
                std::fprintf(stderr, "bench: the generated day is not listed\n");
                return 1;
            }
        }
        if (!prompts.lastError.isEmpty()) {
            std::fprintf(stderr, "bench: the import of the .%s workbook failed: %s\n", qPrintable(extension),
                         qPrintable(prompts.lastError));
            return 1;
        }
        bench::printFigure("import_products_whole_" + extension.toStdString(), seconds, "s");
        bench::printFigure("import_products_whole_" + extension.toStdString() + "_rows_written",
                           std::atof(scalar(host.get(), writtenRows).c_str()), "rows");
        if (connection.inTransaction())
            connection.rollback();
    }
    connection.close();
    bench::printFigure("import_products_peak_memory", bench::peakMegabytes(), "MB");
    return 0;
}
