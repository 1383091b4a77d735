// Opens the quota detail screen on the generated quota day (one row per catalogue product):
// the time until its first rows are shown, the time of a reload with the dynamic filters on
// (every row fetched), and the process's peak memory. The baseline is the screen's product
// statement run by psql in the same run, with the same values, every row read.
#include "bench_support.h"
#include "db/connection.h"
#include "engine/quota_statements.h"
#include "screens/quota_day_window.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <memory>

namespace {

// Answers every question No, returns empty paths from both file dialogs, ignores clipboard writes,
// reads an empty clipboard and accepts every dialog passed to confirm, so no prompt can stop the
// unattended run.
class QuietPrompts : public ui::Prompts {
public:
    ui::Answer answer(const ui::Message&) override { return ui::Answer::No; }
    QString chooseSaveFile(const ui::FileDialogRequest&) override { return {}; }
    QString chooseOpenFile(const ui::FileDialogRequest&) override { return {}; }
    void copyToClipboard(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool confirm(QDialog&) override { return true; }
};

// The product statement with the values the screen binds written in as literals.
QString literalProductStatement(double day, double company, const QString& mode) {
    // The statement's lines are joined with newlines so that each named placeholder can be swapped
    // for its literal by plain text replacement.
    QString statement = quota::productQuotas().join(u'\n');
    // Day and company are printed with no decimals (a day of 1234.0 becomes 1234), and the mode is
    // wrapped in single quotes as an SQL string.
    const std::pair<const char*, QString> values[] = {
        {":ID_DISPONIBILIDADE_VENDA", QString::number(day, 'f', 0)},
        {":ID_CAMPANHA_FIFO", QStringLiteral("0")},
        {":VIGENCIA_FINAL", QStringLiteral("current_date::timestamp")},
        {":CODIGO_EMPRESA", QString::number(company, 'f', 0)},
        {":TIPO_COTACAO", "'" + mode + "'"},
        {":SEQUENCIAL_LINHA", QStringLiteral("0")}};
    for (const auto& [name, value] : values)
        statement.replace(QString::fromLatin1(name), value);
    return statement;
}

} // namespace

int main(int argc, char** argv) {
    // Offscreen rendering is set only when the environment names no platform, so the screens show
    // without a display while an explicit choice still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const double company = bench::setting("COTA_BENCH_EMPRESA");
    const double day = bench::setting("COTA_BENCH_DIA");
    const std::unique_ptr<PGconn, decltype(&PQfinish)> host(bench::connectAsManager(), &PQfinish);
    std::unique_ptr<PGresult, decltype(&PQclear)> mode(
        PQexec(host.get(),
               ("select cota_estoque_segmentar from vorta_ven.parametros where codigo_empresa = " +
                std::to_string(static_cast<long long>(company)))
                   .c_str()),
        &PQclear);
    // The first row's value of the company's parameters is the mode bound as :TIPO_COTACAO in the
    // psql baseline.
    const QString segmentation = QString::fromUtf8(PQgetvalue(mode.get(), 0, 0));

    const QString statement = literalProductStatement(day, company, segmentation);
    // Each of the three runs starts a new psql process, so process start and connection setup are
    // inside the baseline; -o /dev/null discards the output, but every row is still read.
    const double psqlSeconds = bench::medianSeconds(3, [&] {
        QProcess psql;
        psql.start(QStringLiteral("psql"), {"-X", "-q", "-o", "/dev/null", "-d",
                                            QString::fromStdString(bench::conninfo()), "-c", statement});
        psql.waitForFinished(-1);
        // A failure is only reported, and its time still enters the median.
        if (psql.exitCode() != 0)
            std::fprintf(stderr, "bench: psql failed: %s\n", psql.readAllStandardError().constData());
    });
    bench::printFigure("open_products_psql", psqlSeconds, "s");

    QuietPrompts prompts;
    ui::Prompts::install(&prompts);
    // The guard removes the prompts on every exit from main, including the early return when the
    // day is not listed.
    const auto uninstall = qScopeGuard([] { ui::Prompts::install(nullptr); });
    db::Connection connection;
    // The screens run in the same session that read the mode.
    connection.adopt(host.get());
    double firstRows = 0;
    double withFilters = 0;
    int rows = 0;
    {
        TF_CotaEstoqueComercial calendar(connection);
        calendar.show();
        QElapsedTimer clock;
        // Started before the day is opened, so firstRows covers listing the day, opening the
        // detail screen and painting its grid.
        clock.start();
        const bool listed =
            quota::openDayForEditing(calendar, day, [&](TF_CotaEstoqueComercialDetalhe& detail) {
                // Painting forces the grid to draw its first rows now, before the time is taken.
                detail.grdProdutos->view()->viewport()->repaint();
                firstRows = clock.nsecsElapsed() / 1e9;
                // Restarted so that withFilters covers only the reload and its repaint.
                clock.restart();
                detail.ckbFiltrosDinamicos->setChecked(true); // reloads fetching every row
                detail.grdProdutos->view()->viewport()->repaint();
                withFilters = clock.nsecsElapsed() / 1e9;
                // Counted after the reload, so this is the number of rows with every row fetched.
                rows = detail.day().Q_Produto.recordCount();
                detail.B_Sair->click();
            });
        // When the day is not listed the callback never ran and every figure would still be zero.
        if (!listed) {
            std::fprintf(stderr, "bench: the generated day is not listed\n");
            return 1;
        }
        // Rolling back discards whatever the screens left open in the transaction.
        if (connection.inTransaction())
            connection.rollback();
    }
    connection.close();
    bench::printFigure("open_products_rows", rows, "rows");
    bench::printFigure("open_products_first_rows", firstRows, "s");
    bench::printFigure("open_products_dynamic_filters", withFilters, "s");
    bench::printFigure("open_products_peak_memory", bench::peakMegabytes(), "MB");
    // Each ratio divides by the psql median; first rows in 0.6 s against 0.2 s for psql prints 3.
    bench::printRatio("open_products_first_rows", firstRows / psqlSeconds, "psql");
    bench::printRatio("open_products_dynamic_filters", withFilters / psqlSeconds, "psql");
    return 0;
}
