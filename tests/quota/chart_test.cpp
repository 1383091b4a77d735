// The charts of a quota day and of the calendar's period, against what the screens show of
// the same days: the product grid summed by line, the region or sector grid summed over the
// products, and each day's product grid totalled by date.
#include "db/query.h"
#include "detail_session.h"
#include "engine/quota_day.h"
#include "engine/quota_statements.h"
#include "gui_support.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_grafico_cota_comercial.h"
#include "ui/language.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using quotatest::Detail;
using quotatest::Session;
using Chart = TF_GraficoCotaComercial;

// Figures by category, by series name.
using Figures = std::map<QString, std::map<QString, double>>;

// What a chart draws: its categories in order and each bar set's value per category.
struct Drawn {
    // These are the category labels in axis order. `figures` loses that order, because it is keyed
    // by label.
    QStringList categories;
    Figures figures;
};

// Takes the first horizontal axis as the category axis and the first series as a bar series. It
// keys each set's values by category and then by set label, the same layout `sumRows` builds, so
// the two compare directly.
Drawn drawn(QChart& chart) {
    Drawn shown;
    shown.categories = static_cast<QBarCategoryAxis*>(chart.axes(Qt::Horizontal).constFirst())->categories();
    for (QBarSet* set : static_cast<QBarSeries*>(chart.series().constFirst())->barSets()) {
        // A set with more or fewer values than categories is reported, but reading still goes on.
        // Any index beyond the labels maps to an empty category name.
        EXPECT_EQ(set->count(), shown.categories.size()) << set->label().toStdString();
        for (int category = 0; category < set->count(); ++category)
            shown.figures[shown.categories.value(category)][set->label()] = set->at(category);
    }
    return shown;
}

// Sums the rows of a dataset by the text of one field, each series from a field (empty as 0).
Figures sumRows(const db::Dataset& rows, const QString& category,
                const std::vector<std::pair<QString, QString>>& seriesFields, Figures figures = {}) {
    // Passing earlier figures in adds to them. For example, rows with LINHA_DESCRICAO "A" and
    // QUANTIDADE 3, then 5, give figures["A"]["Cota"] = 8.
    for (int position = 0; position < rows.recordCount(); ++position) {
        const QString name = rows.valueAt(position, rows.fieldByName(category).index()).toString();
        for (const auto& [series, field] : seriesFields)
            figures[name][series] += rows.valueAt(position, rows.fieldByName(field).index()).toDouble();
    }
    return figures;
}

// Adds one field over every row of the dataset, with no grouping.
double columnSum(const db::Dataset& rows, const QString& field) {
    double sum = 0;
    for (int position = 0; position < rows.recordCount(); ++position)
        sum += rows.valueAt(position, rows.fieldByName(field).index()).toDouble();
    return sum;
}

// Adds one series across all categories. `at` throws if any category lacks that series.
double total(const Figures& figures, const QString& series) {
    double sum = 0;
    for (const auto& [category, values] : figures)
        sum += values.at(series);
    return sum;
}

// Clicks a command and hands the chart window it opens to `look`; the window is closed after.
void onChart(QAbstractButton& command, const std::function<void(Chart&)>& look) {
    // When no chart window opens, a failure is recorded, but the test goes on without running
    // `look`.
    EXPECT_TRUE(quota::onChartWindow(command, look)) << "no chart window";
}

// `name` becomes the test's suffix, `company` and `login` choose the session, and `day` is an SQL
// condition that picks the day to open.
struct DayCase {
    const char* name;
    int company;
    const char* login;
    const char* day; // condition on vorta_ven.disponibilidade_venda
};

// Names the case in the test's name rather than its bytes.
void PrintTo(const DayCase& given, std::ostream* out) {
    *out << given.name;
}

// Each parameter gets its own database and prompts.
class DayChart : public testing::TestWithParam<DayCase> {
protected:
    testsupport::TestDatabase database;
    testsupport::ScriptedPrompts prompts;
};

// The expected figures come from the grids themselves: the product grid summed by line and, in
// breakdown mode, every product's region or sector rows summed by name. Both are compared with the
// chart's tabs.
TEST_P(DayChart, DrawsTheGridsFiguresByLineAndByRegionOrSector) {
    const DayCase& given = GetParam();
    Session session(database, given.login);
    const double day = quotatest::dayOf(database.connect(), given.company, given.day);
    quotatest::onDetailScreen(session, given.company, day, [&](Detail& detail) {
        db::Query& products = detail.day().Q_Produto;
        const Figures byLine = sumRows(products, QStringLiteral("LINHA_DESCRICAO"),
                                       {{QStringLiteral("Cota"), QStringLiteral("QUANTIDADE")},
                                        {QStringLiteral("Vendido"), QStringLiteral("QUANTIDADE_VENDA")},
                                        {QStringLiteral("Disponível"), QStringLiteral("QUANTIDADE_DISPO")}});
        // Without quotas both sides would be empty and match trivially, so this guards against a
        // vacuous pass.
        ASSERT_GT(total(byLine, QStringLiteral("Cota")), 0) << "a day without quotas shows nothing";

        // The region or sector grid of every product, as the user sees it moving down the rows.
        Figures byPart;
        // Region mode uses the region grid; otherwise the sector grid is used.
        db::Query& parts = detail.day().regionMode() ? detail.day().Q_RegiaoVenda : detail.day().Q_SetorVenda;
        if (detail.day().breakdownMode()) {
            for (int position = 0; position < products.recordCount(); ++position) {
                // Moving to each product row before reading `parts` sums the parts of every
                // product, not just of the focused one.
                products.moveTo(position);
                byPart = sumRows(parts, QStringLiteral("NOME"),
                                 {{QStringLiteral("Cota"), QStringLiteral("QUANTIDADE_INICIAL")},
                                  {QStringLiteral("Vendido"), QStringLiteral("VENDIDO")},
                                  {QStringLiteral("Disponível"), QStringLiteral("QUANTIDADE_DISPONIVEL")}},
                                 byPart);
            }
            ASSERT_GT(total(byPart, QStringLiteral("Cota")), 0);
        }

        onChart(*detail.btnGrafico, [&](Chart& chart) {
            // There is one tab by product line, plus a second one only in breakdown mode.
            ASSERT_EQ(chart.pgGraficos->count(), detail.day().breakdownMode() ? 2 : 1);
            EXPECT_EQ(drawn(*chart.chart(0)).figures, byLine);
            EXPECT_EQ(chart.pgGraficos->tabText(0), "Linha de Produto");
            if (detail.day().breakdownMode()) {
                EXPECT_EQ(drawn(*chart.chart(1)).figures, byPart);
                EXPECT_EQ(chart.pgGraficos->tabText(1),
                          detail.day().regionMode() ? "Região de Venda" : "Setor de Venda");
            }
        });
    });
}

// Four days cover an open day, a campaign day, regions and a seller's sectors. The lambda names
// each instance after the case.
INSTANTIATE_TEST_SUITE_P(
    Days, DayChart,
    testing::Values(DayCase{"ProductsOpenDay", 1, "demo_gerente",
                            "data = current_date and id_campanha_fifo is null"},
                    DayCase{"ProductsCampaignDay", 1, "demo_gerente", "id_campanha_fifo is not null"},
                    DayCase{"RegionsEveryRegion", 2, "demo_gerente", "data = current_date"},
                    // Sees only the sectors of the regions assigned to him.
                    DayCase{"SectorsOfTheSellersRegions", 3, "demo_vendedor", "data = current_date"}),
    [](const testing::TestParamInfo<DayCase>& tested) { return tested.param.name; });

TEST(DayChartVisibility, ASellerSeesOnlyTheSectorsOfHisRegions) {
    // The case above compares with the grid; here the grid's rule itself is held to: fewer
    // sectors than the company has.
    testsupport::TestDatabase database;
    testsupport::ScriptedPrompts prompts;
    Session seller(database, "demo_vendedor");
    const double day = quotatest::dayOf(database.connect(), 3, "data = current_date");
    // Counts the distinct sectors in company 3's sales regions. `scalar` returns text, which is
    // converted with `toInt` for the comparison.
    const QString all = QString::fromStdString(
        database.connect().scalar("select count(distinct sequencial_setor_venda) from vorta_fin.regiao_venda"
                                  " where codigo_empresa = 3"));
    quotatest::onDetailScreen(seller, 3, day, [&](Detail& detail) {
        onChart(*detail.btnGrafico, [&](Chart& chart) {
            // Tab 1 is the sector chart; company 3's day breaks down by sector, as the
            // parameterised case above shows.
            const qsizetype shown = drawn(*chart.chart(1)).categories.size();
            EXPECT_GT(shown, 0);
            EXPECT_LT(shown, all.toInt());
        });
    });
}

// The calendar of a company over a period, with its chart.
class PeriodChart : public testing::Test {
protected:
    // The company is set on the host session before the screen adopts it. The period is then
    // listed at once, so `MainTable` is filled on return.
    void open(int company, const QDate& first, const QDate& last) {
        host.exec("call pkg_vorta.set_empresa(" + std::to_string(company) + ")");
        connection.adopt(host.handle());
        calendar = std::make_unique<TF_CotaEstoqueComercial>(connection);
        calendar->show();
        calendar->DataInicial->setDate(first);
        calendar->DataFinal->setDate(last);
        calendar->B_Localiza->click();
    }

    // Each listed day's product grid, as the detail screen loads it, totalled by date.
    Figures gridTotalsByDate() {
        Figures totals;
        db::Dataset& days = calendar->MainTable;
        for (int position = 0; position < days.recordCount(); ++position) {
            db::Query record(connection);
            record.setSql(quota::dayRecord());
            record.param(QStringLiteral("ID_DISPONIBILIDADE_VENDA"))
                .setFloat(
                    days.valueAt(position, days.fieldByName(QStringLiteral("Código")).index()).toDouble());
            record.open();
            quota::QuotaDay day(connection);
            day.setDayRecord(record);
            day.open();
            day.load({0, true});
            const QString date =
                record.fieldByName(QStringLiteral("Data")).asDateTime().toString("dd/MM/yyyy");
            for (const auto& [series, field] :
                 {std::pair{"Cota", "QUANTIDADE"}, {"Vendido", "QUANTIDADE_VENDA"}})
                totals[date][QString::fromUtf8(series)] += columnSum(day.Q_Produto, QString::fromUtf8(field));
        }
        return totals;
    }

    testsupport::TestDatabase database;
    testsupport::PgConnection host = database.connect("demo_gerente");
    db::Connection connection;
    testsupport::ScriptedPrompts prompts;
    std::unique_ptr<TF_CotaEstoqueComercial> calendar;
};

TEST_F(PeriodChart, OnePointPerDateWithAQuotaDayTotallingItsDaysGrids) {
    const QDate today = QDate::currentDate();
    struct Period {
        int company;
        QDate first, last;
    };
    // Company 1 has an ordinary and a campaign day tomorrow and no day five days on; company
    // 2 splits its quotas over regions.
    for (const Period& period :
         {Period{1, today.addDays(-1), today.addDays(6)}, Period{2, today.addDays(-10), today}}) {
        SCOPED_TRACE(period.company);
        open(period.company, period.first, period.last);
        const Figures expected = gridTotalsByDate();
        // At least two dates are needed so that the date-order check below compares something.
        ASSERT_GE(expected.size(), 2u);
        ASSERT_GT(total(expected, QStringLiteral("Cota")), 0);
        onChart(*calendar->B_Grafico, [&](Chart& chart) {
            ASSERT_EQ(chart.pgGraficos->count(), 1);
            const Drawn shown = drawn(*chart.chart(0));
            EXPECT_EQ(shown.figures, expected);
            // In date order.
            for (qsizetype point = 1; point < shown.categories.size(); ++point)
                EXPECT_LT(QDate::fromString(shown.categories[point - 1], "dd/MM/yyyy"),
                          QDate::fromString(shown.categories[point], "dd/MM/yyyy"));
        });
    }
}

TEST_F(PeriodChart, SavesThePictureShownAsPng) {
    open(1, QDate::currentDate(), QDate::currentDate().addDays(3));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("grafico.png"));
    // `prompts.files` answers the save dialog with this path.
    prompts.files = {file};
    onChart(*calendar->B_Grafico, [&](Chart& chart) {
        chart.resize(800, 500);
        chart.btnSalvarPng->click();
        const QImage saved(file);
        ASSERT_FALSE(saved.isNull()) << "no readable PNG at " << file.toStdString();
        // The saved image must match the current view's size. A centre pixel that differs from a
        // corner pixel shows the chart was drawn, not left blank.
        EXPECT_EQ(saved.size(), chart.currentView()->size());
        // Drawn, not blank: more than one colour.
        EXPECT_NE(saved.pixelColor(saved.width() / 2, saved.height() / 2), saved.pixelColor(1, 1));
        // Exactly one file request was made, and it asked for a png suffix.
        ASSERT_EQ(prompts.fileRequests.size(), 1);
        EXPECT_EQ(prompts.fileRequests[0].defaultSuffix, "png");
    });
}

TEST_F(PeriodChart, PrintsTheChartShown) {
    open(1, QDate::currentDate(), QDate::currentDate().addDays(3));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("grafico.pdf"));
    // When the print dialog is confirmed, its printer is redirected to a PDF file, so the output
    // can be read back.
    prompts.onConfirm = [&](QDialog& dialog) {
        QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    };
    QString title;
    onChart(*calendar->B_Grafico, [&](Chart& chart) {
        // The title is read while the window is open, since `onChart` closes it afterwards.
        title = chart.chart(0)->title();
        chart.btnImprimir->click();
    });
    QProcess text;
    // `pdftotext` with `-` writes the PDF's text to standard output, which is then searched for
    // the title and both series labels.
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& expected : {title, QStringLiteral("Cota"), QStringLiteral("Vendido")})
        EXPECT_TRUE(printed.contains(expected))
            << expected.toStdString() << " not in " << printed.toStdString();
}

TEST_F(PeriodChart, TitlesFollowTheLanguage) {
    const QDate first = QDate::currentDate();
    const QDate last = first.addDays(3);
    // Holds both dates with `%1` left for each language's joining word: "to", "al" or "a".
    const QString period = first.toString("dd/MM/yyyy") + " %1 " + last.toString("dd/MM/yyyy");
    open(1, first, last);
    struct Texts {
        ui::Language::Number language;
        QString window, title, axis, quota, sold;
    };
    const Texts languages[] = {
        {ui::Language::English, "Commercial Stock Quota Chart",
         "Commercial Stock Quota from " + period.arg("to"), "Date", "Quota", "Sold"},
        {ui::Language::Spanish, "Gráfico de Cuota de Stock Comercial",
         "Cuota de Stock Comercial del " + period.arg("al"), "Fecha", "Cuota", "Vendido"},
        {ui::Language::Portuguese, "Gráfico Cota Estoque Comercial",
         "Cota Estoque Comercial de " + period.arg("a"), "Data", "Cota", "Vendido"},
    };
    ui::Language language;
    onChart(*calendar->B_Grafico, [&](Chart& chart) {
        for (const Texts& texts : languages) {
            // The language is switched while the chart is open, so each pass checks that the open
            // window's texts follow it.
            language.setActive(texts.language);
            QChart& shown = *chart.chart(0);
            EXPECT_EQ(chart.windowTitle(), texts.window);
            EXPECT_EQ(shown.title(), texts.title);
            EXPECT_EQ(shown.axes(Qt::Horizontal).constFirst()->titleText(), texts.axis);
            EXPECT_EQ(chart.pgGraficos->tabText(0), texts.axis);
            const QList<QBarSet*> sets = static_cast<QBarSeries*>(shown.series().constFirst())->barSets();
            ASSERT_EQ(sets.size(), 2);
            EXPECT_EQ(sets[0]->label(), texts.quota);
            EXPECT_EQ(sets[1]->label(), texts.sold);
        }
    });
}

} // namespace
