// A week of quotas planned over the generated catalogue through the quota period engine: the
// seven quota days from the generated one copied onto the next week at 110 % (the period read,
// the plan made and written, seven new days of every product), against seven bare set-based
// inserts of the same rows with every trigger off (RATIO plan_week ... bare). And the period
// screen's first showing of those seven days (the window shown offscreen with its rows in the
// grid) against one psql read of the same rows (RATIO open_period ... psql), with the engine's
// read alone as a figure and the process's peak memory.
//
// The six days after the generated one are made, as the superuser with the triggers off, from
// its rows before anything is measured; every day made here is removed at the end.
#include "bench_support.h"
#include "db/connection.h"
#include "engine/quota_period.h"
#include "screens/tf_cota_estoque_comercial_periodo.h"

#include <QApplication>
#include <QDate>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

void run(PGconn* connection, const std::string& statement) {
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, statement.c_str()),
                                                               &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        bench::die("statement failed: " + statement + "\n" + PQerrorMessage(connection));
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string company = std::to_string(static_cast<long long>(bench::setting("COTA_BENCH_EMPRESA")));
    const std::string day = std::to_string(static_cast<long long>(bench::setting("COTA_BENCH_DIA")));
    const Connection admin(bench::connectOrDie(), &PQfinish);
    const int rows = bench::productRowArrays(admin.get()).rows;
    const double bareSeconds = 7 * bench::bareProductWrites(rows).insertSeconds;

    const std::string generatedDays = "(select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                                      " where codigo_empresa = " +
                                      company + " and id_disponibilidade_venda <> " + day + ")";
    const auto removeMadeDays = [&] {
        run(admin.get(),
            "begin; set local session_replication_role = replica;"
            " delete from vorta_ven.disponibilidade_produto where id_disponibilidade_venda in " +
                generatedDays +
                "; delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda in " +
                generatedDays + "; commit");
    };
    removeMadeDays();
    run(admin.get(),
        "begin; set local session_replication_role = replica;"
        " insert into vorta_ven.disponibilidade_venda (id_disponibilidade_venda, codigo_empresa, data)"
        " select nextval('vorta_ven.sq_disponibilidade_venda'), codigo_empresa, data + d"
        "   from vorta_ven.disponibilidade_venda, generate_series(1, 6) d where id_disponibilidade_venda = " +
            day +
            ";"
            " insert into vorta_ven.disponibilidade_produto (id_disponibilidade_produto, "
            "id_disponibilidade_venda,"
            "   sequencial_produto, quantidade, peso, quantidade_venda, peso_venda, quantidade_campanha, "
            "peso_campanha)"
            " select nextval('vorta_ven.sq_disponibilidade_produto'), o.id_disponibilidade_venda, "
            "dp.sequencial_produto,"
            "   dp.quantidade, dp.peso, dp.quantidade_venda, dp.peso_venda, dp.quantidade_campanha, "
            "dp.peso_campanha"
            "   from vorta_ven.disponibilidade_produto dp cross join " +
            generatedDays + " o where dp.id_disponibilidade_venda = " + day + "; commit; analyze");

    const QDate first = QDate::currentDate();
    const QDate last = first.addDays(6);
    const QString psqlStatement =
        QStringLiteral("select dv.data, pr.sequencial_produto, pr.codigo_produto, pr.descricao, l.descricao,"
                       " dp.quantidade, dp.quantidade_venda, dp.quantidade_campanha"
                       " from vorta_ven.disponibilidade_venda dv"
                       " join vorta_ven.disponibilidade_produto dp using (id_disponibilidade_venda)"
                       " join vorta_ven.produto pr using (sequencial_produto)"
                       " join vorta_ven.linha l using (sequencial_linha)"
                       " where dv.codigo_empresa = %1 and dv.data between '%2' and '%3'"
                       " order by l.descricao, pr.descricao, dv.data")
            .arg(QString::fromStdString(company), first.toString(Qt::ISODate), last.toString(Qt::ISODate));
    const double psqlSeconds = bench::medianSeconds(3, [&] {
        QProcess psql;
        psql.start(QStringLiteral("psql"), {"-X", "-q", "-o", "/dev/null", "-d",
                                            QString::fromStdString(bench::conninfo()), "-c", psqlStatement});
        psql.waitForFinished(-1);
        if (psql.exitCode() != 0)
            bench::die("psql failed: " + psql.readAllStandardError().toStdString());
    });

    const Connection manager(bench::connectAsManager(), &PQfinish);
    db::Connection connection;
    connection.adopt(manager.get());
    const double companyCode = bench::setting("COTA_BENCH_EMPRESA");
    double engineSeconds = 0;
    {
        quota::QuotaPeriod period(connection);
        engineSeconds = bench::medianSeconds(3, [&] { period.load(companyCode, first, last); });
        if (period.rows().size() < static_cast<std::size_t>(rows))
            bench::die("the period shows fewer rows than the generated day has");
    }
    // The screen reads its period as it is shown; its first rows are painted once the events
    // that showing posted have run.
    const double openSeconds = bench::medianSeconds(3, [&] {
        TF_CotaEstoqueComercialPeriodo window(connection, companyCode, QStringLiteral("Empresa"), first,
                                              last);
        window.show();
        QApplication::processEvents();
        if (!window.grdPeriodo->model() || window.grdPeriodo->model()->rowCount() == 0 ||
            window.period().rows().size() < static_cast<std::size_t>(rows))
            bench::die("the period screen shows fewer rows than the generated day has");
    });

    // The copy onto the next week, which has no days yet: each run starts from none.
    std::vector<double> planSeconds;
    std::size_t planned = 0;
    const std::string nextWeek = "(select id_disponibilidade_venda from vorta_ven.disponibilidade_venda"
                                 " where codigo_empresa = " +
                                 company + " and data > current_date + 6)";
    for (int attempt = 0; attempt <= 3; ++attempt) {
        run(admin.get(),
            "begin; set local session_replication_role = replica;"
            " delete from vorta_ven.disponibilidade_produto where id_disponibilidade_venda in " +
                nextWeek +
                "; delete from vorta_ven.disponibilidade_venda where id_disponibilidade_venda in " +
                nextWeek + "; commit");
        quota::QuotaPeriod period(connection);
        const double seconds = secondsOf([&] {
            period.load(companyCode, first.addDays(7), last.addDays(7));
            const quota::PeriodPlan plan = period.planWeekCopy(first, 110);
            planned = plan.cells.size();
            period.write(plan);
        });
        if (attempt > 0)
            planSeconds.push_back(seconds);
    }
    std::sort(planSeconds.begin(), planSeconds.end());
    const double planWeekSeconds = planSeconds[planSeconds.size() / 2];
    removeMadeDays();

    bench::printFigure("plan_week_quotas", static_cast<double>(planned), "quotas");
    bench::printFigure("plan_week", planWeekSeconds, "s");
    bench::printFigure("plan_week_bare", bareSeconds, "s");
    bench::printFigure("open_period", openSeconds, "s");
    bench::printFigure("open_period_engine", engineSeconds, "s");
    bench::printFigure("open_period_psql", psqlSeconds, "s");
    bench::printFigure("plan_week_peak_memory", bench::peakMegabytes(), "MB");
    bench::printRatio("plan_week", planWeekSeconds / bareSeconds, "bare");
    bench::printRatio("open_period", openSeconds / psqlSeconds, "psql");
    return 0;
}
