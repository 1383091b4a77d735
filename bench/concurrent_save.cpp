// Eight users saving at once: eight sessions, each a process of its own with its own
// connection and quota engine, save eight quota days of the generated company (the generated
// day and the seven after it, made from it at set-up with a row for every product). Each
// session loads its day, types one unit more into every product's quota and, once all are
// ready, saves with the dynamic filters off. The figure is the wall time from the common
// start to the last save done; then one session saves alone, measured the same way, and the
// ratio is the eight sessions' time over eight times the lone one's. Any error in a session,
// a deadlock among them included, fails the program with the session's message.
#include "bench_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSessions = 8;
// How long a session may take to load its day or to save it before it counts as stuck.
constexpr int kStepTimeoutMs = 10 * 60 * 1000;
// Run with this argument and a day id, the program is one session.
const QString kSessionArgument = QStringLiteral("--sessao");

// The generated day and the seven days after it, created once from it: the same rows, quotas
// and weights, no sales (no orders are delivered on those dates).
std::vector<double> daysToSave(PGconn* admin, double generatedDay) {
    const std::string day = std::to_string(static_cast<long long>(generatedDay));
    const char* values[] = {day.c_str()};
    // Every statement but the analyze takes the generated day as $1.
    const auto run = [&](const char* statement, ExecStatusType expected, int parameters = 1) {
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(admin, statement, parameters, nullptr, values, nullptr, nullptr, 0), &PQclear);
        if (PQresultStatus(result.get()) != expected)
            bench::die(std::string("setting up the days failed: ") + PQerrorMessage(admin));
        return result;
    };
    run("with base as (select codigo_empresa, data from vorta_ven.disponibilidade_venda"
        "               where id_disponibilidade_venda = $1::numeric),"
        "     novos as (insert into vorta_ven.disponibilidade_venda"
        "                   (id_disponibilidade_venda, codigo_empresa, data)"
        "               select nextval('vorta_ven.sq_disponibilidade_venda'), b.codigo_empresa, b.data + n"
        "                 from base b cross join generate_series(1, 7) n"
        "                where not exists (select 1 from vorta_ven.disponibilidade_venda d"
        "                                   where d.codigo_empresa = b.codigo_empresa"
        "                                     and d.data = b.data + n and d.id_campanha_fifo is null)"
        "               returning id_disponibilidade_venda)"
        " insert into vorta_ven.disponibilidade_produto"
        "     (id_disponibilidade_produto, id_disponibilidade_venda, sequencial_produto, quantidade, peso)"
        " select nextval('vorta_ven.sq_disponibilidade_produto'), n.id_disponibilidade_venda,"
        "        dp.sequencial_produto, dp.quantidade, dp.peso"
        "   from novos n cross join vorta_ven.disponibilidade_produto dp"
        "  where dp.id_disponibilidade_venda = $1::numeric",
        PGRES_COMMAND_OK);
    run("analyze vorta_ven.disponibilidade_venda, vorta_ven.disponibilidade_produto", PGRES_COMMAND_OK, 0);
    const auto found =
        run("select d.id_disponibilidade_venda from vorta_ven.disponibilidade_venda d"
            "  join vorta_ven.disponibilidade_venda b on b.id_disponibilidade_venda = $1::numeric"
            " where d.codigo_empresa = b.codigo_empresa and d.id_campanha_fifo is null"
            "   and d.data between b.data and b.data + 7"
            " order by d.data",
            PGRES_TUPLES_OK);
    std::vector<double> days;
    for (int row = 0; row < PQntuples(found.get()); ++row)
        days.push_back(std::stod(PQgetvalue(found.get(), row, 0)));
    if (days.size() != kSessions)
        bench::die("expected " + std::to_string(kSessions) + " quota days, found " +
                   std::to_string(days.size()));
    return days;
}

// One session as a child process: it says "ready" once its day is loaded and typed, saves
// when a line comes on its standard input, says "done", and ends.
class SessionProcess {
public:
    explicit SessionProcess(double day) : day_(QString::number(day, 'f', 0)) {
        process_.start(QCoreApplication::applicationFilePath(), {kSessionArgument, day_});
        if (!process_.waitForStarted())
            fail(QStringLiteral("could not be started (%1)").arg(process_.errorString()));
    }

    void expect(const QByteArray& word) {
        const QDeadlineTimer deadline(kStepTimeoutMs);
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(static_cast<int>(deadline.remainingTime())) &&
                !process_.canReadLine())
                fail(process_.state() == QProcess::NotRunning
                         ? QStringLiteral("ended without saying \"%1\"").arg(QString::fromUtf8(word))
                         : QStringLiteral("said nothing for %1 minutes").arg(kStepTimeoutMs / 60000));
        }
        const QByteArray line = process_.readLine().trimmed();
        if (line != word)
            fail(QStringLiteral("said \"%1\" instead of \"%2\"")
                     .arg(QString::fromUtf8(line), QString::fromUtf8(word)));
    }

    void go() {
        process_.write("go\n");
        process_.waitForBytesWritten();
    }

    void finish() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kStepTimeoutMs) || process_.exitStatus() != QProcess::NormalExit ||
            process_.exitCode() != 0)
            fail(QStringLiteral("did not end well"));
    }

private:
    // Thrown, not exited: unwinding ends every session still running (~QProcess kills it).
    [[noreturn]] void fail(const QString& what) {
        throw std::runtime_error(
            QStringLiteral("the session saving day %1 %2: %3")
                .arg(day_, what, QString::fromUtf8(process_.readAllStandardError()).trimmed())
                .toStdString());
    }

    QString day_;
    QProcess process_;
};

// Starts a session per day, lets them all load and type, then starts their saves together:
// the seconds from that start until the last says it is done.
double saveTogether(const std::vector<double>& days) {
    std::vector<std::unique_ptr<SessionProcess>> sessions;
    for (const double day : days)
        sessions.push_back(std::make_unique<SessionProcess>(day));
    for (const auto& session : sessions)
        session->expect("ready");
    QElapsedTimer clock;
    clock.start();
    for (const auto& session : sessions)
        session->go();
    for (const auto& session : sessions)
        session->expect("done");
    const double seconds = clock.nsecsElapsed() / 1e9;
    for (const auto& session : sessions)
        session->finish();
    return seconds;
}

int runSession(double day) {
    try {
        bench::EngineDay session(bench::databaseName(), day);
        session.open();
        session.typeEveryQuota();
        std::printf("ready\n");
        std::fflush(stdout);
        std::string start;
        if (!std::getline(std::cin, start))
            return 1;
        session.save();
        std::printf("done\n");
        std::fflush(stdout);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == kSessionArgument)
        return runSession(arguments.at(2).toDouble());

    const double generatedDay = bench::setting("COTA_BENCH_DIA");
    std::vector<double> days;
    {
        const std::unique_ptr<PGconn, decltype(&PQfinish)> admin(bench::connectOrDie(), &PQfinish);
        days = daysToSave(admin.get(), generatedDay);
    }
    double together = 0;
    double alone = 0;
    try {
        together = saveTogether(days);
        alone = saveTogether({generatedDay});
    } catch (const std::exception& error) {
        bench::die(error.what());
    }
    bench::printFigure("concurrent_save_8", together, "s");
    bench::printFigure("concurrent_save_1", alone, "s");
    bench::printRatio("concurrent_save", together / (kSessions * alone), "one_session");
    return 0;
}
