/*
 * A calendar list of quota days for one company, built on TCF_Disponibilidade with two extra
 * toolbar buttons. MainTable lists the days between DataInicial and DataFinal for Q_Empresa's
 * current company; the B_Localiza search binds those parameters and reopens it. New, edit, delete
 * and double-click all go through runDetailAction, which opens a TF_CotaEstoqueComercialDetalhe on
 * MainTable and searches again when it is done. MainTable's afterInsert proposes a code and date;
 * beforePost refuses a date on or before Q_VerificaCotaPosterior's MAIOR_DATA, or, for some
 * companies, before the server's day. The chart and period buttons open dialogs over the company
 * and dates on screen.
 */
#include "screens/tf_cota_estoque_comercial.h"

#include "data/common_routines.h"
#include "engine/quota_chart_data.h"
#include "engine/quota_statements.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "screens/tf_cota_estoque_comercial_periodo.h"
#include "screens/tf_cota_estoque_comercial_periodo_intervalo.h"
#include "screens/tf_grafico_cota_comercial.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QShowEvent>

namespace {

// Captions are set by retranslateUi.
ui::GridColumn listColumn(const QString& field, int width) {
    ui::GridColumn column;
    column.name = field;
    column.fieldName = field;
    column.width = width;
    column.alignment = Qt::AlignCenter;
    return column;
}

QDate dateOnly(const QVariant& value) {
    // A DATE value is taken as it is; anything else is read as a date-time and only its date is
    // kept, so a time of day drops out.
    return value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
}

} // namespace

TF_CotaEstoqueComercial::TF_CotaEstoqueComercial(db::Connection& connection, QWidget* parent)
    : TCF_Disponibilidade(connection, parent),
      B_Grafico(new TSpeedButton(ToolBar1, QStringLiteral("B_Grafico"), 65)),
      B_Periodo(new TSpeedButton(ToolBar1, QStringLiteral("B_Periodo"), 65)), Q_Empresa(connection),
      Q_VerificaCotaPosterior(connection), connection_(connection) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercial"));
    resize(893, 523);
    // Printing and import are hidden on this list.
    B_Print->hide();
    B_ImportDataFlex->hide();
    connect(B_Novo, &QToolButton::clicked, this, ui::guard([this] { B_NovoClick(); }));
    // The cast expects ToolBar1's layout to be a box layout; B_Grafico goes just after B_Print,
    // and B_Periodo just after B_Grafico.
    auto* toolBar = static_cast<QBoxLayout*>(ToolBar1->layout());
    toolBar->insertWidget(toolBar->indexOf(B_Print) + 1, B_Grafico);
    connect(B_Grafico, &QToolButton::clicked, this, ui::guard([this] { B_GraficoClick(); }));
    toolBar->insertWidget(toolBar->indexOf(B_Grafico) + 1, B_Periodo);
    connect(B_Periodo, &QToolButton::clicked, this, ui::guard([this] { B_PeriodoClick(); }));

    MainTable.setSql(quota::calendarList());
    // Unset until the first search: the list starts empty.
    MainTable.param("CODIGO_EMPRESA").setNull();
    MainTable.param("DATA_INICIAL").setNull();
    MainTable.param("DATA_FINAL").setNull();
    UPD_MainTable.insertSql = quota::insertDay();
    UPD_MainTable.modifySql = quota::updateDayDate();
    UPD_MainTable.deleteSql = quota::deleteDay();
    MainTable.afterOpen = [this](db::Dataset&) { MainTableAfterOpen(); };
    MainTable.afterInsert = [this](db::Dataset&) { MainTableAfterInsert(); };
    MainTable.beforePost = [this](db::Dataset&) { MainTableBeforePost(); };

    Q_Empresa.setSql(quota::companiesOfUser());
    Q_VerificaCotaPosterior.setSql(quota::latestOtherOrdinaryDay());

    DBGrid1->bind(MainTable, {listColumn("Código", 64), listColumn("Data", 159),
                              listColumn("Dia_Semana", 372), listColumn("Campanha", 233)});
    DBGrid1->setReadOnly(true);
    DBGrid1->setSortOnHeaderClick(false);
    connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this,
            ui::guard([this] { runDetailAction(DBGrid1); }));
    // A header click passes the column's field name, not its index, to CliqueTitulo.
    connect(DBGrid1->view()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        ui::guarded([&] { CliqueTitulo(DBGrid1->model()->column(column).fieldName); });
    });
    // The combo's items are Q_Empresa's rows in order, so the index is a record number; an index
    // outside the open query is ignored.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this](int index) {
        ui::guarded([&] {
            if (Q_Empresa.isActive() && index >= 0 && index < Q_Empresa.recordCount())
                Q_Empresa.moveTo(index);
        });
    });
    retranslateUi();
}

TF_CotaEstoqueComercial::~TF_CotaEstoqueComercial() {
    // Unhooked first so the lambdas capturing this cannot fire on MainTable during the rest of
    // destruction.
    MainTable.afterInsert = nullptr;
    MainTable.beforePost = nullptr;
}

void TF_CotaEstoqueComercial::retranslateUi() {
    TCF_Disponibilidade::retranslateUi();
    setWindowTitle(tr("Cota Estoque Comercial"));
    B_Grafico->setText(tr("Gráfico"));
    B_Grafico->setToolTip(tr("Gráfico da cota e do vendido por dia do período"));
    B_Periodo->setText(tr("Pe&ríodo"));
    B_Periodo->setToolTip(tr("Planejar as cotas de um período a partir do dia selecionado"));
    // Before the grid is bound there are no columns to caption.
    if (!DBGrid1->model())
        return;
    QList<ui::GridColumn> columns = DBGrid1->model()->columns();
    const QString captions[] = {tr("Código"), tr("Data"), tr("Dia da Semana"), tr("Campanha")};
    // Captions go by position, over the four columns bound in the constructor.
    for (int column = 0; column < 4; ++column)
        columns[column].caption = captions[column];
    DBGrid1->setColumns(columns);
}

void TF_CotaEstoqueComercial::showEvent(QShowEvent* event) {
    TCF_Disponibilidade::showEvent(event); // the list base's show
    // Restored from minimised: company and period stay as the user chose them.
    if (event->spontaneous())
        return;
    ui::guarded([this] { FormShow(); });
}

void TF_CotaEstoqueComercial::fillCompanyCombo() {
    // Items follow Q_Empresa's row order, which the combo's activation and selectCompany rely on.
    DBLookupComboBox1->clear();
    for (int row = 0; row < Q_Empresa.recordCount(); ++row)
        DBLookupComboBox1->addItem(
            Q_Empresa.valueAt(row, Q_Empresa.fieldByName("razao_social").index()).toString());
}

void TF_CotaEstoqueComercial::selectCompany(double codigoEmpresa) {
    const bool found = Q_Empresa.locate(QStringLiteral("codigo_empresa"), {codigoEmpresa});
    // An unknown company leaves the combo unselected, but Q_Empresa is on its first row, so
    // searches still use that company.
    if (!found)
        Q_Empresa.first();
    DBLookupComboBox1->setCurrentIndex(found ? Q_Empresa.recNo() : -1);
}

void TF_CotaEstoqueComercial::FormShow() {
    // Reopened on each show that is not spontaneous, so the companies come from the database as it
    // is then.
    Q_Empresa.close();
    Q_Empresa.open();
    fillCompanyCombo();
    const QVariant current = EmpresaAtual(connection_);
    selectCompany(current.isNull() ? -1 : current.toDouble());
    const QDate today = QDate::currentDate();
    DataInicial->setDate(today);
    // The default range is one week: today and the six days after it.
    DataFinal->setDate(today.addDays(6));
    B_Localiza->click();
}

void TF_CotaEstoqueComercial::B_LocalizaClick() {
    TCF_Disponibilidade::B_LocalizaClick();
    MainTable.close();
    // Without a company the parameter is null, as before the first search.
    if (Q_Empresa.isActive() && !Q_Empresa.isEmpty())
        MainTable.param("Codigo_Empresa").setFloat(Q_Empresa.fieldByName("codigo_empresa").asFloat());
    else
        MainTable.param("Codigo_Empresa").setNull();
    MainTable.param("data_inicial").setDate(DataInicial->date());
    MainTable.param("data_final").setDate(DataFinal->date());
    MainTable.open();
}

void TF_CotaEstoqueComercial::B_NovoClick() {
    runDetailAction(B_Novo);
}

void TF_CotaEstoqueComercial::B_AlteraClick() {
    TCF_Disponibilidade::B_AlteraClick();
    runDetailAction(B_Altera);
}

void TF_CotaEstoqueComercial::B_ExcluiClick() {
    TCF_Disponibilidade::B_ExcluiClick();
    runDetailAction(B_Exclui);
}

void TF_CotaEstoqueComercial::runDetailAction(QObject* sender) {
    // Whatever happens, the window goes and the list shows what the database holds.
    const auto requery = qScopeGuard([this] {
        F_CotaEstoqueComercialDetalhe.reset();
        B_Localiza->click();
    });
    F_CotaEstoqueComercialDetalhe = std::make_unique<TF_CotaEstoqueComercialDetalhe>(*this);
    // The sender picks the action; a double-click on DBGrid1 edits like B_Altera.
    if (sender == B_Novo)
        F_CotaEstoqueComercialDetalhe->NovoRegistro(MainTable);
    else if (sender == B_Altera || sender == DBGrid1)
        F_CotaEstoqueComercialDetalhe->AlteraRegistro(MainTable);
    else if (sender == B_Exclui)
        F_CotaEstoqueComercialDetalhe->ExcluiRegistro(MainTable, true, 0);
}

void TF_CotaEstoqueComercial::MainTableAfterOpen() {
    TCF_Disponibilidade::MainTableAfterOpen();
    // EXISTE_CAMPANHA is read from the row current after opening; an empty list counts as no
    // campaign.
    const int campaigns =
        MainTable.isEmpty() ? 0 : static_cast<int>(MainTable.fieldByName("EXISTE_CAMPANHA").asInteger());
    QList<ui::GridColumn> columns = DBGrid1->model()->columns();
    const bool withCampaign = campaigns > 0;
    // Row 0 holds the widths without campaigns and row 1 those with them, indexed by the bool;
    // with campaigns Data narrows from 159 to 120 and Campanha shows at 233.
    const int widths[2][4] = {{64, 159, 372, 233}, {60, 120, 220, 233}};
    for (int column = 0; column < 4; ++column)
        columns[column].width = widths[withCampaign][column];
    columns[3].visible = withCampaign;
    DBGrid1->setColumns(columns);
}

void TF_CotaEstoqueComercial::MainTableAfterInsert() {
    // The code comes from ProximoSequencial on the named sequence, the company from Q_Empresa's
    // current row.
    MainTable.fieldByName("Código").setFloat(
        ProximoSequencial(connection_, QStringLiteral("VORTA_VEN.SQ_DISPONIBILIDADE_VENDA")));
    const double company = Q_Empresa.fieldByName("codigo_empresa").asFloat();
    MainTable.fieldByName("Empresa").setFloat(company);
    db::Query latest(connection_);
    latest.setSql(quota::latestOrdinaryDay());
    latest.param("CODIGO_EMPRESA").setFloat(company);
    latest.open();
    const QVariant last = latest.fieldByName("DATA").value();
    // The proposed date is the day after the company's latest day from latestOrdinaryDay, e.g. a
    // latest day D gives D + 1; with no day yet it is today.
    const QDate proposed = last.isNull() ? QDate::currentDate() : dateOnly(last).addDays(1);
    MainTable.fieldByName("Data").setValue(proposed);
}

void TF_CotaEstoqueComercial::MainTableBeforePost() {
    const QDate day = dateOnly(MainTable.fieldByName("Data").value());
    Q_VerificaCotaPosterior.close();
    Q_VerificaCotaPosterior.param("CODIGO_EMPRESA").setFloat(MainTable.fieldByName("Empresa").asFloat());
    Q_VerificaCotaPosterior.param("ID_DISPONIBILIDADE_VENDA")
        .setFloat(MainTable.fieldByName("Código").asFloat());
    Q_VerificaCotaPosterior.open();
    // The query gets the company and this record's code; a MAIOR_DATA on or after the date refuses
    // the post, so the date must come after it.
    if (!Q_VerificaCotaPosterior.isEmpty() &&
        dateOnly(Q_VerificaCotaPosterior.fieldByName("MAIOR_DATA").value()) >= day) {
        ui::Prompts::current().show(
            ui::MessageKind::Error,
            tr("Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou "
               "igual a data informada. Por favor verifique."));
        ui::abortSilently();
    }
    const QDate serverDay = DataServidor(connection_).date();
    // Only companies whose tipo_validacao_cota is "D" refuse a date before the server's day; the
    // server's date is the reference, and the same day passes.
    if (serverDay > day && Q_Empresa.fieldByName("tipo_validacao_cota").asString() == QLatin1String("D")) {
        ui::Prompts::current().show(ui::MessageKind::Warning,
                                    tr("Atenção! A data da cota não pode ser menor que a data do Dia!"));
        ui::abortSilently();
    }
}

void TF_CotaEstoqueComercial::B_GraficoClick() {
    // Without a company the button does nothing.
    if (!Q_Empresa.isActive() || Q_Empresa.isEmpty())
        return;
    TF_GraficoCotaComercial chart(
        {quota::periodChart(connection_, Q_Empresa.fieldByName("codigo_empresa").asFloat(),
                            DataInicial->date(), DataFinal->date())},
        DataInicial->date(), DataFinal->date(), this);
    chart.exec();
}

void TF_CotaEstoqueComercial::B_PeriodoClick() {
    if (!Q_Empresa.isActive() || Q_Empresa.isEmpty())
        return;
    // The period starts at the selected day in the list, or today when the list is empty.
    const QDate first = MainTable.isActive() && !MainTable.isEmpty()
                            ? dateOnly(MainTable.fieldByName("Data").value())
                            : QDate::currentDate();
    TF_CotaEstoqueComercialPeriodoIntervalo range(first, quota::kMaxPeriodDays, this);
    // Cancelling the range returns before the guard is set, so the list is not searched again.
    if (!ui::Prompts::current().confirm(range))
        return;
    // Days written there are listed here once the window is gone.
    const auto requery = qScopeGuard([this] { B_Localiza->click(); });
    TF_CotaEstoqueComercialPeriodo period(connection_, Q_Empresa.fieldByName("codigo_empresa").asFloat(),
                                          Q_Empresa.fieldByName("razao_social").asString(), range.first(),
                                          range.last(), this);
    period.exec();
}
