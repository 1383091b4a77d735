// cota-screenshots: writes pictures of the quota calendar and of the quota detail screen in
// each layout (modes 'P', 'R' and 'S'; open, locked and campaign days), of the change history,
// of a column filter in use, of what a sold and a campaign figure are made of, of the day's
// copy and split previews, of the period screen and of the charts of a day, of the calendar's
// period and of the period screen's by product line, from the
// demo data, for the README and for reviewing the screens without a display.
//
//   cota-screenshots --conninfo "dbname=cota_demo user=demo_gerente" --saida docs/screenshots
//
// With --tela the pictures are of the whole screen, as a window manager shows the windows
// (the detail window maximised by it, title bars and all), rather than of each window alone.
#include "db/connection.h"
#include "screens/quota_day_window.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "screens/tf_cota_estoque_comercial_pedidos.h"
#include "screens/tf_cota_estoque_comercial_periodo.h"
#include "screens/tf_cota_estoque_comercial_previa_plano.h"
#include "screens/tf_grafico_cota_comercial.h"
#include "screens/tf_historico_alteracao_cota_comercial.h"
#include "ui/column_filter_popup.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <iostream>
#include <libpq-fe.h>
#include <memory>

namespace {

// Answers every question with No and keeps quiet: nothing is saved while pictures are taken.
class SilentPrompts : public ui::Prompts {
public:
    ui::Answer answer(const ui::Message& message) override {
        std::cerr << "cota-screenshots: " << message.text.toStdString() << '\n';
        return ui::Answer::No;
    }
    QString chooseSaveFile(const ui::FileDialogRequest&) override { return {}; }
    QString chooseOpenFile(const ui::FileDialogRequest&) override { return {}; }
    void copyToClipboard(const QString&) override {}
    QString clipboardText() override { return {}; }
    bool confirm(QDialog&) override { return true; }
};

// What a picture shows of the day's detail screen.
enum class View {
    Detail,
    History,
    ColumnFilter,
    SoldOrders,
    Campaigns,
    DayChart,
    CopyPreview,
    SplitPreview,
    LiveWarning
};

struct Shot {
    const char* file;
    int company;
    const char* day; // condition on vorta_ven.disponibilidade_venda
    View view = View::Detail;
    // The drill-downs: the figure of the day's product row (vorta_ven.disponibilidade_produto
    // dp) by which the product shown is the one with the largest.
    const char* largest = nullptr;
};

const Shot kShots[] = {
    {"detalhe-P-aberto.png", 1, "data = current_date and id_campanha_fifo is null"},
    {"detalhe-P-bloqueado.png", 1, "data < current_date and id_campanha_fifo is null"},
    {"detalhe-P-campanha.png", 1, "id_campanha_fifo is not null"},
    {"detalhe-R.png", 2, "data = current_date and id_campanha_fifo is null"},
    {"detalhe-S.png", 3, "data = current_date and id_campanha_fifo is null"},
    {"filtro-coluna.png", 1, "data = current_date and id_campanha_fifo is null", View::ColumnFilter},
    {"historico-P.png", 1, "data < current_date and id_campanha_fifo is null", View::History},
    {"historico-R.png", 2, "data < current_date and id_campanha_fifo is null", View::History},
    {"pedidos-vendido.png", 1, "data = current_date and id_campanha_fifo is null", View::SoldOrders,
     "dp.quantidade_venda"},
    {"pedidos-campanha.png", 1, "data = current_date and id_campanha_fifo is null", View::Campaigns,
     "(select sum(c.quantidade) from pkg_disponibilidade_produto.campanhas_reserva(1, current_date,"
     " dp.sequencial_produto, 0) c)"},
    {"grafico-dia-P.png", 1, "data = current_date and id_campanha_fifo is null", View::DayChart},
    {"grafico-dia-R.png", 2, "data = current_date and id_campanha_fifo is null", View::DayChart},
    {"copiar-dia.png", 1, "data = current_date and id_campanha_fifo is null", View::CopyPreview},
    {"ratear-regioes.png", 2, "data = current_date and id_campanha_fifo is null", View::SplitPreview},
    {"aviso-cota.png", 1, "data = current_date and id_campanha_fifo is null", View::LiveWarning,
     "dp.quantidade_venda"},
};

std::optional<double> dayOf(PGconn* connection, const Shot& shot) {
    const std::string sql = "select min(id_disponibilidade_venda) from vorta_ven.disponibilidade_venda where "
                            "codigo_empresa = " +
                            std::to_string(shot.company) + " and " + shot.day;
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQgetisnull(result.get(), 0, 0))
        return std::nullopt;
    return std::stod(PQgetvalue(result.get(), 0, 0));
}

// The product of the day's row whose figure is the largest.
double productWithLargest(PGconn* connection, double day, const char* figure) {
    const std::string sql = "select dp.sequencial_produto from vorta_ven.disponibilidade_produto dp"
                            " where dp.id_disponibilidade_venda = " +
                            std::to_string(static_cast<long long>(day)) + " order by " + figure +
                            " desc nulls last, dp.sequencial_produto limit 1";
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
    return PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) == 1
               ? std::stod(PQgetvalue(result.get(), 0, 0))
               : 0;
}

void setCompany(PGconn* connection, int company) {
    const std::string sql = "call pkg_vorta.set_empresa(" + std::to_string(company) + ")";
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), &PQclear);
}

// Lets the windows reach their size and paint (a window manager answers asynchronously).
void settle() {
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    loop.exec();
}

// The window as drawn, or the whole screen when asked; popups open over it are drawn in.
QPixmap picture(QWidget& window, bool wholeScreen) {
    settle();
    if (wholeScreen)
        return window.screen()->grabWindow(0);
    QPixmap shown = window.grab();
    QPainter painter(&shown);
    for (QWidget* popup : QApplication::topLevelWidgets()) {
        if (popup->isVisible() && popup->windowType() == Qt::Popup)
            painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    return shown;
}

// Types text into a widget key by key, as the keyboard does.
void typeKeys(QWidget& widget, const QString& text) {
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&widget, &release);
    }
}

bool save(QWidget& window, const QDir& folder, const char* file, bool wholeScreen) {
    const bool saved = picture(window, wholeScreen).save(folder.filePath(QString::fromLatin1(file)));
    std::cout << (saved ? "escrito " : "falhou ") << folder.filePath(QString::fromLatin1(file)).toStdString()
              << '\n';
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"conninfo", "Conexão libpq (sem senha: use PGPASSWORD ou ~/.pgpass).", "texto"});
    parser.addOption({"saida", "Pasta das imagens.", "pasta", "screenshots"});
    parser.addOption({"tela", "Imagens da tela inteira, como o gerenciador de janelas as mostra."});
    parser.process(application);
    const bool wholeScreen = parser.isSet("tela");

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
    const auto uninstall = qScopeGuard([] { ui::Prompts::install(nullptr); });
    db::Connection connection;
    connection.adopt(host.get());
    int failures = 0;
    ui::setUnhandledErrorHandler([&failures](const std::exception& error) {
        std::cerr << "cota-screenshots: " << error.what() << '\n';
        ++failures;
    });

    setCompany(host.get(), 1);
    {
        TF_CotaEstoqueComercial calendar(connection);
        calendar.resize(893, 523);
        calendar.show();
        failures += !save(calendar, folder, "calendario.png", wholeScreen);
        // The chart of the demo's week of days.
        calendar.DataInicial->setDate(QDate::currentDate().addDays(-2));
        calendar.DataFinal->setDate(QDate::currentDate().addDays(4));
        calendar.B_Localiza->click();
        failures += !quota::onChartWindow(*calendar.B_Grafico, [&](TF_GraficoCotaComercial& chart) {
            failures += !save(chart, folder, "grafico-calendario.png", wholeScreen);
        });
        // The period screen over the same week (from the first day listed) and its chart.
        failures += !quota::onPeriodWindow(*calendar.B_Periodo, [&](TF_CotaEstoqueComercialPeriodo& period) {
            // The window manager maximises it; offscreen, a window as wide as a desktop's.
            if (!wholeScreen) {
                period.setWindowState(Qt::WindowNoState);
                period.resize(1800, 760);
            }
            failures += !save(period, folder, "periodo-P.png", wholeScreen);
            failures += !quota::onChartWindow(*period.btnGrafico, [&](TF_GraficoCotaComercial& chart) {
                chart.pgGraficos->setCurrentIndex(1);
                failures += !save(chart, folder, "grafico-periodo-P.png", wholeScreen);
            });
        });
    }
    for (const Shot& shot : kShots) {
        const std::optional<double> day = dayOf(host.get(), shot);
        if (!day) {
            std::cerr << "cota-screenshots: sem dia para " << shot.file << '\n';
            ++failures;
            continue;
        }
        setCompany(host.get(), shot.company);
        TF_CotaEstoqueComercial calendar(connection);
        calendar.show();
        quota::openDayForEditing(calendar, *day, [&](TF_CotaEstoqueComercialDetalhe& detail) {
            // Offscreen no one maximises the window: it is given a screen's size.
            if (!wholeScreen)
                detail.resize(1400, 760);

            switch (shot.view) {
            case View::Detail:
                failures += !save(detail, folder, shot.file, wholeScreen);
                break;
            case View::History: {
                TF_HistoricoAlteracaoCotaComercial history(connection, *day, detail.modoSegmentacao(),
                                                           &detail);
                history.show();
                failures += !save(history, folder, shot.file, wholeScreen);
                break;
            }
            case View::ColumnFilter: {
                // The dynamic filters on, the products narrowed by a search in their description,
                // and the description's filter popup open over the grid.
                detail.ckbFiltrosDinamicos->setChecked(true);
                ui::DataGrid& grid = *detail.grdProdutos;
                const int description = grid.model()->columnOfField(QStringLiteral("DESCRICAO"));
                grid.setColumnFilter(description, {{}, QStringLiteral("a")});
                if (ui::ColumnFilterPopup* popup = grid.openColumnFilter(description))
                    popup->searchEdit()->setText(QStringLiteral("a"));
                failures += !save(detail, folder, shot.file, wholeScreen);
                for (QWidget* popup : QApplication::topLevelWidgets()) {
                    if (popup->windowType() == Qt::Popup)
                        popup->close();
                }
                break;
            }
            case View::SoldOrders:
            case View::Campaigns: {
                db::Query& products = detail.day().Q_Produto;
                products.locate(QStringLiteral("SEQUENCIAL_PRODUTO"),
                                {productWithLargest(host.get(), *day, shot.largest)});
                TF_CotaEstoqueComercialPedidos drillDown(
                    connection,
                    quota::productDrillDown(detail.day(), shot.view == View::SoldOrders
                                                              ? quota::Figure::Sold
                                                              : quota::Figure::Campaign),
                    &detail);
                drillDown.show();
                failures += !save(drillDown, folder, shot.file, wholeScreen);
                break;
            }
            case View::CopyPreview:
            case View::SplitPreview: {
                // What a copy of the previous day at 110 %, or a split of every product's total
                // by the last 28 days' sales, would write; nothing is written.
                quota::QuotaDay& engine = detail.day();
                const std::optional<quota::SourceDay> source =
                    quota::QuotaDay::proposedSource(engine.copySources(), QDate::currentDate());
                const quota::QuotaPlan plan = shot.view == View::CopyPreview
                                                  ? engine.planCopy({source ? source->id : 0, 0, 110})
                                                  : engine.planSplit({});
                TF_CotaEstoqueComercialPreviaPlano preview(
                    plan,
                    shot.view == View::CopyPreview
                        ? QStringLiteral("Copiar as cotas do dia %1")
                              .arg(QLocale().toString(source ? source->date : QDate(),
                                                      QStringLiteral("dd/MM/yyyy")))
                        : QStringLiteral("Ratear entre as Regiões"),
                    &detail);
                preview.show();
                failures += !save(preview, folder, shot.file, wholeScreen);
                break;
            }
            case View::LiveWarning: {
                // A quota being typed below what the product has sold.
                const int position =
                    detail.day().Q_Produto.locate(QStringLiteral("SEQUENCIAL_PRODUTO"),
                                                  {productWithLargest(host.get(), *day, shot.largest)})
                        ? detail.day().Q_Produto.recNo()
                        : 0;
                ui::DataGrid& grid = *detail.grdProdutos;
                const QModelIndex cell =
                    grid.model()->index(grid.model()->displayRow(position),
                                        grid.model()->columnOfField(QStringLiteral("QUANTIDADE")));
                grid.view()->setCurrentIndex(cell);
                grid.view()->edit(cell);
                if (QWidget* editor = grid.view()->indexWidget(cell)) {
                    QWidget* text = editor->focusProxy() ? editor->focusProxy() : editor;
                    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
                    QApplication::sendEvent(text, &selectAll);
                    typeKeys(*text, QStringLiteral("5"));
                }
                failures += !save(detail, folder, shot.file, wholeScreen);
                break;
            }
            case View::DayChart:
                // The last tab: by line in mode 'P', by region or sector in the others.
                failures += !quota::onChartWindow(*detail.btnGrafico, [&](TF_GraficoCotaComercial& chart) {
                    chart.pgGraficos->setCurrentIndex(chart.pgGraficos->count() - 1);
                    failures += !save(chart, folder, shot.file, wholeScreen);
                });
                break;
            }
            detail.B_Sair->click();
        });
        if (connection.inTransaction())
            connection.rollback();
    }
    connection.close();
    return failures == 0 ? 0 : 1;
}
