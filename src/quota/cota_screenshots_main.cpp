// cota-screenshots: writes pictures of the quota calendar and of the quota detail screen in
// each layout (modes 'P', 'R' and 'S'; open, locked and campaign days) from the demo data,
// for the README and for reviewing the screens without a display.
//
//   cota-screenshots --conninfo "dbname=cota_demo user=demo_gerente" --saida docs/screenshots
#include "db/connection.h"
#include "quota/quota_day_window.h"
#include "quota/tf_cota_estoque_comercial.h"
#include "quota/tf_cota_estoque_comercial_detalhe.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScopeGuard>
#include <iostream>
#include <libpq-fe.h>
#include <memory>

namespace {

// Answers every question with No and keeps quiet: nothing is saved while pictures are taken.
class SilentPrompts : public ui::Prompts {
public:
    // Each message goes to standard error so the run's output shows what the screens asked;
    // answering No makes any flow that waits for a Yes stop there.
    ui::Answer answer(const ui::Message& message) override {
        std::cerr << "cota-screenshots: " << message.text.toStdString() << '\n';
        return ui::Answer::No;
    }
    // An empty name counts as a cancelled file dialog, so no export or import runs.
    QString chooseSaveFile(const ui::FileDialogRequest&) override { return {}; }
    QString chooseOpenFile(const ui::FileDialogRequest&) override { return {}; }
    void copyToClipboard(const QString&) override {}
    // Each dialog handed over for confirmation counts as accepted without waiting for a user.
    bool confirm(QDialog&) override { return true; }
};

// One picture of the detail screen: the file it is saved to, the company whose data it shows, and
// the condition that picks the day.
struct Shot {
    const char* file;
    int company;
    const char* day; // condition on vorta_ven.disponibilidade_venda
};

// The conditions are pasted into the statement of dayOf as they stand, so each must be valid SQL
// over the columns of that table.
const Shot kShots[] = {
    {"detalhe-P-aberto.png", 1, "data = current_date and id_campanha_fifo is null"},
    {"detalhe-P-bloqueado.png", 1, "data < current_date and id_campanha_fifo is null"},
    {"detalhe-P-campanha.png", 1, "id_campanha_fifo is not null"},
    {"detalhe-R.png", 2, "data = current_date and id_campanha_fifo is null"},
    {"detalhe-S.png", 3, "data = current_date and id_campanha_fifo is null"},
};

// Picks the smallest day id that matches. For example, the second shot runs "select
// min(id_disponibilidade_venda) from ... where codigo_empresa = 2 and data = current_date and
// id_campanha_fifo is null".
std::optional<double> dayOf(PGconn* connection, const Shot& shot) {
    const std::string sql = "select min(id_disponibilidade_venda) from vorta_ven.disponibilidade_venda where "
                            "codigo_empresa = " +
                            std::to_string(shot.company) + " and " + shot.day;
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    // min over no rows still returns one row holding null, so the null check is what catches "no
    // such day"; a failed statement is caught before any value is read.
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQgetisnull(result.get(), 0, 0))
        return std::nullopt;
    return std::stod(PQgetvalue(result.get(), 0, 0));
}

void setCompany(PGconn* connection, int company) {
    const std::string sql = "call pkg_vorta.set_empresa(" + std::to_string(company) + ")";
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
}

// Pending events run first so the grab shows the laid-out, painted window; the path is printed
// with "escrito" or "falhou".
bool save(QWidget& window, const QDir& folder, const char* file) {
    QApplication::processEvents();
    const bool saved = window.grab().save(folder.filePath(QString::fromLatin1(file)));
    std::cout << (saved ? "escrito " : "falhou ") << folder.filePath(QString::fromLatin1(file)).toStdString()
              << '\n';
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    // A platform the caller already set is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"conninfo", "Conexão libpq (sem senha: use PGPASSWORD ou ~/.pgpass).", "texto"});
    parser.addOption({"saida", "Pasta das imagens.", "pasta", "screenshots"});
    parser.process(application);

    // PQfinish closes the session on every return, including the early exit with code 2.
    std::unique_ptr<PGconn, decltype(&PQfinish)> host(
        PQconnectdb(parser.value("conninfo").toUtf8().constData()), &PQfinish);
    if (PQstatus(host.get()) != CONNECTION_OK) {
        std::cerr << "cota-screenshots: sem conexão: " << PQerrorMessage(host.get());
        return 2;
    }
    const QDir folder(parser.value("saida"));
    QDir().mkpath(folder.path());
    SilentPrompts prompts;
    ui::Prompts::install(&prompts);
    // Declared after prompts, so it runs first at exit and leaves no pointer to the destroyed
    // object installed.
    const auto uninstall = qScopeGuard([] { ui::Prompts::install(nullptr); });
    db::Connection connection;
    // The windows work on the same session that setCompany uses, so the chosen company reaches
    // their queries.
    connection.adopt(host.get());
    int failures = 0;
    // Errors from the windows are counted instead of shown; any failure makes the exit code 1.
    ui::setUnhandledErrorHandler([&failures](const std::exception& error) {
        std::cerr << "cota-screenshots: " << error.what() << '\n';
        ++failures;
    });

    setCompany(host.get(), 1);
    {
        TF_CotaEstoqueComercial calendar(connection);
        calendar.resize(893, 523);
        calendar.show();
        // A failed save adds 1.
        failures += !save(calendar, folder, "calendario.png");
    }
    for (const Shot& shot : kShots) {
        const std::optional<double> day = dayOf(host.get(), shot);
        if (!day) {
            std::cerr << "cota-screenshots: sem dia para " << shot.file << '\n';
            ++failures;
            continue;
        }
        // dayOf filters by company itself; the session's company is set only for the windows
        // opened below.
        setCompany(host.get(), shot.company);
        TF_CotaEstoqueComercial calendar(connection);
        calendar.show();
        quota::openDayForEditing(calendar, *day, [&](TF_CotaEstoqueComercialDetalhe& detail) {
            detail.resize(1400, 760);
            failures += !save(detail, folder, shot.file);
            detail.B_Sair->click();
        });
        // Whatever the detail screen left open is rolled back, so every shot starts from the same
        // demo data.
        if (connection.inTransaction())
            connection.rollback();
    }
    connection.close();
    return failures == 0 ? 0 : 1;
}
