/*
 * Builds one bar chart per set of quota figures, each on its own tab, and prints the chart on the
 * tab shown or saves it as a PNG. The constructor turns each ChartFigures into a QChart through
 * barChart and keeps the views in views_ in the same order as charts_ and the tabs, so index i of
 * each names the same chart. retranslateUi relies on that pairing to set titles, tab texts, axis
 * titles and bar set labels, so it can only run once the views exist. onChartWindow lets code with
 * no user click the command that opens the window and act on it once it is the active modal
 * widget.
 */
#include "screens/tf_grafico_cota_comercial.h"

#include "db/display_format.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

namespace {

using Chart = TF_GraficoCotaComercial;

// Available ends at the final return after the switch, as does any value outside the enumeration.
QString figureName(quota::ChartFigure figure) {
    switch (figure) {
    case quota::ChartFigure::Quota:
        return Chart::tr("Cota");
    case quota::ChartFigure::Sold:
        return Chart::tr("Vendido");
    case quota::ChartFigure::SoldAndReserved:
        return Chart::tr("Vendido + Reservado");
    case quota::ChartFigure::Available:
        break;
    }
    return Chart::tr("Disponível");
}

// Date ends at the final return after the switch, as does any value outside the enumeration.
QString groupingName(quota::ChartGrouping grouping) {
    switch (grouping) {
    case quota::ChartGrouping::ProductLine:
        return Chart::tr("Linha de Produto");
    case quota::ChartGrouping::Region:
        return Chart::tr("Região de Venda");
    case quota::ChartGrouping::Sector:
        return Chart::tr("Setor de Venda");
    case quota::ChartGrouping::Date:
        break;
    }
    return Chart::tr("Data");
}

// Many categories (the days of a long period) lean their names so they do not overlap.
constexpr int kUprightCategories = 10;

// A bar set per figure over the categories, with a value axis from 0 (or the lowest figure,
// an availability below 0) to a round number above the largest. Names are set by
// retranslateUi.
QChart* barChart(const quota::ChartFigures& figures) {
    // The new chart goes to the caller, and the QChartView built in the constructor takes
    // ownership of it.
    auto* chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    QFont title = chart->titleFont();
    title.setBold(true);
    // The chart title is drawn a quarter larger than the default title font, and bold.
    title.setPointSizeF(title.pointSizeF() * 1.25);
    chart->setTitleFont(title);
    auto* bars = new QBarSeries(chart);
    // Both bounds start at 0, so the axis always takes in zero: values 3 and 8 give 0..8, and
    // values -2 and 5 give -2..5.
    double bottom = 0;
    double top = 0;
    for (const auto& [figure, values] : figures.series) {
        // Each bar set is parented to the series and has no label yet; retranslateUi labels the
        // sets in the order of figures.series, which is the order they are appended here.
        auto* set = new QBarSet(QString(), bars);
        set->append(values);
        bars->append(set);
        for (double value : values) {
            bottom = std::min(bottom, value);
            top = std::max(top, value);
        }
    }
    chart->addSeries(bars);
    auto* categories = new QBarCategoryAxis(chart);
    categories->append(figures.categories);
    // With 11 or more categories the labels lean at -60 degrees; with 10 or fewer they stay
    // upright.
    if (figures.categories.size() > kUprightCategories)
        categories->setLabelsAngle(-60);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* amounts = new QValueAxis(chart);
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    // When every value is 0, or there are no values, top equals bottom, so the range becomes
    // bottom..bottom+1 instead of an empty range.
    amounts->setRange(bottom, top > bottom ? top : bottom + 1);
    // Widens the range so the ticks fall on round values; with a maximum of 8, for example, the
    // top can move above 8.
    amounts->applyNiceNumbers();
    chart->addAxis(amounts, Qt::AlignLeft);
    bars->attachAxis(amounts);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

} // namespace

TF_GraficoCotaComercial::TF_GraficoCotaComercial(std::vector<quota::ChartFigures> charts, const QDate& first,
                                                 const QDate& last, QWidget* AOwner)
    : TF_Single_Form5(AOwner), btnImprimir(new TSpeedButton(ToolBar1, QStringLiteral("btnImprimir"), 75)),
      btnSalvarPng(new TSpeedButton(ToolBar1, QStringLiteral("btnSalvarPng"), 110)),
      pgGraficos(new QTabWidget(content())), charts_(std::move(charts)), first_(first), last_(last) {
    setObjectName(QStringLiteral("F_GraficoCotaComercial"));
    pgGraficos->setObjectName(QStringLiteral("pgGraficos"));
    resize(960, 600);
    // The chart's commands before the close command.
    ToolBar1->layout()->removeWidget(B_Sair);
    for (QWidget* button : std::initializer_list<QWidget*>{btnImprimir, btnSalvarPng, B_Sair})
        addToolButton(button);
    connect(btnImprimir, &QToolButton::clicked, this, ui::guard([this] { btnImprimirClick(); }));
    connect(btnSalvarPng, &QToolButton::clicked, this, ui::guard([this] { btnSalvarPngClick(); }));

    // views_ and the tabs are filled in the same order as charts_, which chart(), currentView and
    // retranslateUi depend on.
    for (const quota::ChartFigures& figures : charts_) {
        auto* view = new QChartView(barChart(figures), pgGraficos);
        view->setRenderHint(QPainter::Antialiasing);
        views_.push_back(view);
        pgGraficos->addTab(view, QString());
    }
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pgGraficos);
    // Titles, tab texts and bar set labels are empty until this call.
    retranslateUi();
}

QChartView* TF_GraficoCotaComercial::currentView() const {
    // Null when there are no tabs, which happens when the charts vector was empty.
    return qobject_cast<QChartView*>(pgGraficos->currentWidget());
}

// index follows the tab order. A negative index becomes a huge size_t, so at() throws
// std::out_of_range for it just as it does for an index past the end.
QChart* TF_GraficoCotaComercial::chart(int index) const {
    return views_.at(static_cast<std::size_t>(index))->chart();
}

QString TF_GraficoCotaComercial::title() const {
    const QString first = db::displayText(first_, {});
    // Equal dates give the single-day title; otherwise the title names the period, with both dates
    // formatted by db::displayText.
    return first_ == last_ ? tr("Cota Estoque Comercial do dia %1").arg(first)
                           : tr("Cota Estoque Comercial de %1 a %2").arg(first, db::displayText(last_, {}));
}

void TF_GraficoCotaComercial::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Gráfico Cota Estoque Comercial"));
    btnImprimir->setText(tr("&Imprimir"));
    btnImprimir->setToolTip(tr("Imprimir o gráfico"));
    btnSalvarPng->setText(tr("Salvar como PNG"));
    btnSalvarPng->setToolTip(tr("Salvar o gráfico como imagem PNG"));
    // charts_[index] and views_[index] describe the same chart because the constructor fills them
    // together.
    for (std::size_t index = 0; index < views_.size(); ++index) {
        const quota::ChartFigures& figures = charts_[index];
        QChart* shown = views_[index]->chart();
        shown->setTitle(figures.subject.isEmpty() ? title()
                                                  : QStringLiteral("%1 - %2").arg(title(), figures.subject));
        pgGraficos->setTabText(static_cast<int>(index),
                               figures.subject.isEmpty() ? groupingName(figures.grouping) : figures.subject);
        // constFirst relies on each chart having exactly the one horizontal and one vertical axis
        // that barChart adds.
        shown->axes(Qt::Horizontal).constFirst()->setTitleText(groupingName(figures.grouping));
        shown->axes(Qt::Vertical).constFirst()->setTitleText(tr("Quantidade"));
        // The cast holds because the only series barChart adds is a QBarSeries, and its sets
        // follow figures.series, so set number `figure` gets the name of the figure at that index.
        const QList<QBarSet*> sets = static_cast<QBarSeries*>(shown->series().constFirst())->barSets();
        for (std::size_t figure = 0; figure < figures.series.size(); ++figure)
            sets.at(static_cast<int>(figure))->setLabel(figureName(figures.series[figure].first));
    }
}

void TF_GraficoCotaComercial::btnImprimirClick() {
    QPrinter printer(QPrinter::HighResolution);
    // Landscape pages suit the wide bar charts.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(title());
    // With no printer installed, output goes to a PDF named after the title. Any '/' in the title
    // becomes '-' so the name is not read as a directory path.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // No printer installed: a PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(title().replace(u'/', u'-') + QStringLiteral(".pdf"));
    }
    QPrintDialog dialog(&printer, this);
    // Nothing is printed unless the prompt confirms the dialog.
    if (!ui::Prompts::current().confirm(dialog))
        return;
    QPainter painter(&printer);
    // The view is scaled to fill the whole printable page in device pixels, so the printed chart
    // follows the page size at high resolution rather than the size on screen.
    currentView()->render(&painter, QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
}

void TF_GraficoCotaComercial::btnSalvarPngClick() {
    ui::FileDialogRequest request;
    request.title = tr("Salvar como PNG");
    request.filters = {tr("Imagem PNG (*.png)")};
    request.defaultSuffix = QStringLiteral("png");
    const QString file = ui::Prompts::current().chooseSaveFile(request);
    // An empty name ends the command and nothing is written.
    if (file.isEmpty())
        return;
    // An existing file is replaced only on an explicit Yes; any other answer leaves it as it is.
    if (QFileInfo::exists(file) &&
        ui::Prompts::current().ask(ui::MessageKind::Confirmation,
                                   tr("Arquivo já existe. Deseja substituí-lo?"),
                                   {ui::Answer::Yes, ui::Answer::No}) != ui::Answer::Yes)
        return;
    // grab captures the view at its current on-screen size; a failed save is reported in a
    // message, not thrown.
    if (!currentView()->grab().save(file, "PNG"))
        ui::Prompts::current().show(ui::MessageKind::Error,
                                    tr("Não foi possível gravar a imagem em %1.").arg(file));
}

namespace quota {

bool onChartWindow(QAbstractButton& command, const std::function<void(TF_GraficoCotaComercial&)>& whileOpen) {
    bool shown = false;
    // The timer lives in this stack frame, and the lambda captures it, shown and whileOpen by
    // reference. The timer fires from inside the modal loop that click() enters, so it can find
    // the window while the window is open.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* chart = qobject_cast<TF_GraficoCotaComercial*>(QApplication::activeModalWidget());
        if (!chart)
            return;
        // The timer stops before whileOpen runs, so the callback runs only once even when
        // whileOpen itself spins the event loop.
        poll.stop();
        shown = true;
        whileOpen(*chart);
        // Closing the window ends its modal loop, which lets click() return.
        chart->close();
    });
    poll.start(1);
    command.click();
    // This stays false if click() returned without a TF_GraficoCotaComercial ever being the active
    // modal widget.
    return shown;
}

} // namespace quota
