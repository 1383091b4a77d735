/*
 * Edits a company's stock quotas over a range of dates, one row per product (and per region or
 * sector when the period is split by part), with a quota, a sold-plus-reserved and an available
 * column for each day and period totals at the end. The period is read on the window's first show:
 * period_ loads the dates, table_ fills the rows from it, and buildGrid lays out the columns from
 * period_'s days. Typed quotas stay in table_ until saved; saving them, distributing, copying a
 * week and carrying over balances each produce a PeriodPlan that aplicaPlano previews, writes
 * through period_ and follows with a full reload. Writing commands go through runCommand, whose
 * busy_ flag turns away a second command while one runs; onPeriodWindow drives an open window from
 * a timer.
 */
#include "screens/tf_cota_estoque_comercial_periodo.h"

#include "engine/quota_period_chart.h"
#include "engine/quota_typing.h"
#include "engine/quota_weekdays.h"
#include "framework/user_rights.h"
#include "screens/quota_formats.h"
#include "screens/tf_cota_estoque_comercial_periodo_copia_semana.h"
#include "screens/tf_cota_estoque_comercial_periodo_distribuir.h"
#include "screens/tf_cota_estoque_comercial_previa_periodo.h"
#include "screens/tf_grafico_cota_comercial.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

namespace {

const QString kDateFormat = QStringLiteral("dd/MM/yyyy");
// The grey of the dates that take no quotas.
const QColor kClosedDay(0xE4, 0xE4, 0xE4);

// Sorting and filtering are left at the column's defaults here; buildGrid sets them for the
// product columns from the dynamic-filter box.
ui::GridColumn textColumn(const QString& field, const QString& caption, int width) {
    ui::GridColumn column;
    column.name = column.fieldName = field;
    column.caption = caption;
    column.width = width;
    return column;
}

} // namespace

// table_ is built over period_ and progress_ over the grid and wait panel, so each of those
// members must be declared before the one built from it.
TF_CotaEstoqueComercialPeriodo::TF_CotaEstoqueComercialPeriodo(db::Connection& connection, double company,
                                                               const QString& companyName, const QDate& from,
                                                               const QDate& to, QWidget* parent)
    : TF_Single_Form5(parent), btnGravar(new TSpeedButton(ToolBar1, QStringLiteral("btnGravar"), 75)),
      btnDistribuir(new TSpeedButton(ToolBar1, QStringLiteral("btnDistribuir"), 85)),
      btnCopiarSemana(new TSpeedButton(ToolBar1, QStringLiteral("btnCopiarSemana"), 110)),
      btnTransportar(new TSpeedButton(ToolBar1, QStringLiteral("btnTransportar"), 130)),
      btnGrafico(new TSpeedButton(ToolBar1, QStringLiteral("btnGrafico"), 75)), pnlTop(new QFrame(content())),
      lblEmpresa(new QLabel(pnlTop)), edtEmpresa(new QLineEdit(pnlTop)), lblPeriodo(new QLabel(pnlTop)),
      edtPeriodo(new QLineEdit(pnlTop)), lblTransporte(new QLabel(pnlTop)),
      ckbFiltrosDinamicos(new QCheckBox(pnlTop)), grdPeriodo(new ui::DataGrid(content())),
      lblLegenda(new QLabel(content())), pnlAguarde(new QFrame(content())),
      lblAguarde(new QLabel(pnlAguarde)), ProgressBar1(new QProgressBar(pnlAguarde)),
      progress_(*grdPeriodo, *pnlAguarde, *lblAguarde, *ProgressBar1), period_(connection), table_(period_),
      company_(company), from_(from), to_(to) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPeriodo"));
    // The 90% size is the window's normal geometry, the one it returns to when it is no longer
    // maximised.
    resize(screen()->availableGeometry().size() * 0.9);
    setWindowState(windowState() | Qt::WindowMaximized);
    // B_Sair is taken out and added again last, so it sits after the new buttons.
    ToolBar1->layout()->removeWidget(B_Sair);
    for (QWidget* button : std::initializer_list<QWidget*>{btnGravar, btnDistribuir, btnCopiarSemana,
                                                           btnTransportar, btnGrafico, B_Sair})
        addToolButton(button);
    // The writing commands each go through runCommand; the chart only reads the loaded period and
    // is not gated by it.
    connect(btnGravar, &QToolButton::clicked, this,
            ui::guard([this] { runCommand([this] { btnGravarClick(); }); }));
    connect(btnDistribuir, &QToolButton::clicked, this,
            ui::guard([this] { runCommand([this] { btnDistribuirClick(); }); }));
    connect(btnCopiarSemana, &QToolButton::clicked, this,
            ui::guard([this] { runCommand([this] { btnCopiarSemanaClick(); }); }));
    connect(btnTransportar, &QToolButton::clicked, this,
            ui::guard([this] { runCommand([this] { btnTransportarClick(); }); }));
    connect(btnGrafico, &QToolButton::clicked, this, ui::guard([this] { btnGraficoClick(); }));
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{pnlTop, "pnlTop"},
                                                                 {edtEmpresa, "edtEmpresa"},
                                                                 {edtPeriodo, "edtPeriodo"},
                                                                 {lblTransporte, "lblTransporte"},
                                                                 {ckbFiltrosDinamicos, "ckbFiltrosDinamicos"},
                                                                 {grdPeriodo, "grdPeriodo"},
                                                                 {lblLegenda, "lblLegenda"}})
        widget->setObjectName(QString::fromLatin1(name));

    edtEmpresa->setText(companyName);
    edtEmpresa->setEnabled(false);
    edtEmpresa->setMinimumWidth(320);
    edtPeriodo->setEnabled(false);
    edtPeriodo->setMinimumWidth(190);
    auto* top = new QHBoxLayout(pnlTop);
    for (QWidget* widget : std::initializer_list<QWidget*>{lblEmpresa, edtEmpresa, lblPeriodo, edtPeriodo,
                                                           lblTransporte, ckbFiltrosDinamicos})
        top->addWidget(widget);
    top->addStretch();
    lblLegenda->setContentsMargins(8, 2, 8, 4);
    lblLegenda->setWordWrap(true);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(pnlTop);
    layout->addWidget(grdPeriodo, 1);
    layout->addWidget(lblLegenda);

    // The wait panel covers the grid while the period is read or written.
    pnlAguarde->setObjectName(QStringLiteral("pnlAguarde"));
    pnlAguarde->setAutoFillBackground(true);
    pnlAguarde->setStyleSheet(QStringLiteral("QFrame#pnlAguarde { background: #E5E5E5; }"));
    lblAguarde->setStyleSheet(QStringLiteral("color: grey; font-size: 32px;"));
    lblAguarde->setAlignment(Qt::AlignCenter);
    pnlAguarde->hide();
    // period_ reports its long steps to progress_, which updates the wait panel.
    period_.setProgress(&progress_);
    connect(ckbFiltrosDinamicos, &QCheckBox::toggled, this,
            ui::guard([this] { ckbFiltrosDinamicosClick(); }));
    // The update right is read once, here; a change of rights takes effect only in a new window.
    updateRight_ = !framework::readUserRights(connection).noUpdate;
    retranslateUi();
}

TF_CotaEstoqueComercialPeriodo::~TF_CotaEstoqueComercialPeriodo() {
    // period_ keeps no pointer to progress_ while the members are destroyed.
    period_.setProgress(nullptr);
    // The grid goes before the table it shows.
    delete grdPeriodo;
}

// The period is read on the first show and not in the constructor, so the window is on screen
// before the long read starts.
void TF_CotaEstoqueComercialPeriodo::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Restored from minimised: the rows stay as they are, typed quotas included.
    if (event->spontaneous() || table_.isActive())
        return;
    // Lets the window paint before the read blocks the event loop.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Through runCommand, no other command can start while the first load runs.
    ui::guarded([this] { runCommand([this] { CarregaDados(); }); });
}

// The wait panel is not in the layout, so its geometry is kept equal to the grid's by hand while
// it is shown.
void TF_CotaEstoqueComercialPeriodo::resizeEvent(QResizeEvent* event) {
    TF_Single_Form5::resizeEvent(event);
    if (pnlAguarde->isVisible())
        pnlAguarde->setGeometry(grdPeriodo->geometry());
}

// Closing with typed quotas asks first. Cancel keeps the window open; No closes and drops them;
// Yes closes only when the save returned true and no typed quota is left. A declined preview makes
// gravaDigitadas return false, and a failed save leaves typed quotas behind, so either keeps the
// window open.
void TF_CotaEstoqueComercialPeriodo::reject() {
    grdPeriodo->commitOpenEditor();
    if (table_.isActive() && table_.hasTypedQuotas()) {
        const ui::Answer answer = ui::Prompts::current().ask(
            ui::MessageKind::Confirmation, tr("Existem cotas digitadas e não gravadas. Deseja gravá-las?"),
            {ui::Answer::Yes, ui::Answer::No, ui::Answer::Cancel});
        if (answer == ui::Answer::Cancel)
            return;
        bool written = true;
        if (answer == ui::Answer::Yes)
            ui::guarded([&] { written = gravaDigitadas(); });
        if (!written || (answer == ui::Answer::Yes && table_.hasTypedQuotas()))
            return;
    }
    TF_Single_Form5::reject();
}

QString TF_CotaEstoqueComercialPeriodo::periodText() const {
    // The dates follow the user's locale but keep the day/month/year pattern.
    return tr("%1 a %2").arg(QLocale().toString(from_, kDateFormat), QLocale().toString(to_, kDateFormat));
}

QString TF_CotaEstoqueComercialPeriodo::ruleText() const {
    // The switch names each rule; None leaves it and shares the final "nenhum" text.
    switch (period_.carryOverRule()) {
    case quota::CarryOverRule::Unsold:
        return tr("Transporte: a sobra do dia vai para o próximo dia aberto");
    case quota::CarryOverRule::Overrun:
        return tr("Transporte: o excesso do dia sai do próximo dia aberto");
    case quota::CarryOverRule::None:
        break;
    }
    return tr("Transporte: nenhum");
}

void TF_CotaEstoqueComercialPeriodo::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Cota Estoque Comercial - Período"));
    btnGravar->setText(tr("&Gravar"));
    btnGravar->setToolTip(tr("Visualizar e gravar as cotas digitadas"));
    btnDistribuir->setText(tr("&Distribuir"));
    btnDistribuir->setToolTip(tr("A mesma cota em cada dia selecionado, ou um total distribuído pelos dias"));
    btnCopiarSemana->setText(tr("Copiar Se&mana"));
    btnCopiarSemana->setToolTip(tr("Copiar as cotas de uma semana sobre a seguinte"));
    btnTransportar->setText(tr("&Transportar Saldo"));
    btnTransportar->setToolTip(tr("Transportar o saldo dos dias selecionados pela regra da empresa"));
    btnGrafico->setText(tr("Gráfico"));
    btnGrafico->setToolTip(tr("Gráfico da cota e do vendido mais reservado por dia do período"));
    lblEmpresa->setText(tr("Empresa"));
    lblPeriodo->setText(tr("Período"));
    edtPeriodo->setText(periodText());
    lblTransporte->setText(ruleText());
    ckbFiltrosDinamicos->setText(tr("Ativar os filtros dinâmicos da grade de dados"));
    lblLegenda->setText(tr("Em amarelo as cotas que se podem digitar; em cinza os dias bloqueados e os de "
                           "campanha, que não aceitam cotas. Um dia sem cota aparece vazio e é criado ao "
                           "gravar a primeira."));
    // Before the first load the grid has no model and there are no days to build; afterwards the
    // columns are rebuilt with the new captions.
    if (grdPeriodo->model())
        buildGrid();
}

// Four product columns come first, then three columns per day under a band captioned with the
// date, weekday and state, then three total columns under a last band. For a three-day period that
// is 4 + 9 + 3 = 16 columns and 4 bands, the totals' band index being 3, the count of days.
void TF_CotaEstoqueComercialPeriodo::buildGrid() {
    using quota::Amount;
    using quota::amountColumn;
    const bool filters = ckbFiltrosDinamicos->isChecked();
    ui::GridColumn line = textColumn(QStringLiteral("LINHA"), tr("Linha"), 130);
    // The line column groups the rows and takes no focus, so moving through a row starts at the
    // product code.
    line.groupsRows = true;
    line.focusable = false;
    ui::GridColumn code = textColumn(QStringLiteral("CODIGO_PRODUTO"), tr("Produto"), 70);
    ui::GridColumn description = textColumn(QStringLiteral("DESCRICAO"), tr("Descrição"), 260);
    description.focusable = false;
    ui::GridColumn part =
        textColumn(QStringLiteral("PARTE"), period_.mode() == u"S" ? tr("Setor") : tr("Região"), 140);
    part.visible = period_.byPart();
    QList<ui::GridColumn> columns = {line, code, description, part};
    // Only these four columns follow the dynamic-filter box; the amount columns keep what
    // amountColumn gives them.
    for (ui::GridColumn& column : columns)
        column.sortingAllowed = column.filteringAllowed = filters;
    QStringList bands;
    const std::vector<quota::PeriodDay>& days = period_.days();
    for (int index = 0; index < static_cast<int>(days.size()); ++index) {
        const quota::PeriodDay& day = days[static_cast<std::size_t>(index)];
        QString caption = quota::dateWithWeekday(day.date);
        // A campaign day counts as Campaign even if it is also locked; only a day that is neither
        // counts as Open, and the update right still applies to it.
        std::optional<quota::TypingRefusal> refusal =
            quota::quotaColumnRefusal(day.campaignDay() ? quota::DayState::Campaign
                                      : day.locked      ? quota::DayState::Locked
                                                        : quota::DayState::Open,
                                      false, false, updateRight_);
        // The caption suffix follows the same order: campaign, then locked, and "sem cota" only
        // for a day that is neither and has no stored quota yet.
        if (day.campaignDay())
            caption += tr(" - campanha");
        else if (day.locked)
            caption += tr(" - bloqueado");
        else if (!day.exists())
            caption += tr(" - sem cota");
        bands.append(caption);
        // The last argument is the band index, so a day's three columns sit under that day's
        // caption.
        ui::GridColumn quota =
            amountColumn(quota::PeriodTable::quotaField(index), tr("Cota"), Amount::Quantity, index);
        // A quota column is read-only exactly when a refusal was found, and its reason is shown in
        // the refusal's words.
        quota.readOnly = refusal.has_value();
        quota.focusable = true;
        if (refusal)
            quota.readOnlyReason = refusal == quota::TypingRefusal::CampaignDay ? tr("dia de campanha")
                                   : refusal == quota::TypingRefusal::DayLocked
                                       ? tr("dia bloqueado")
                                       : tr("sem direito de alteração");
        ui::GridColumn sold =
            amountColumn(quota::PeriodTable::soldField(index), tr("Vend. + Res."), Amount::Quantity, index);
        ui::GridColumn available = amountColumn(quota::PeriodTable::availableField(index), tr("Disponível"),
                                                Amount::Quantity, index);
        // Days that cannot be written are grey in all three columns; the highlight is set
        // afterwards, so a quota column with no refusal shows the highlight instead.
        for (ui::GridColumn* figure : {&quota, &sold, &available}) {
            figure->width = 80;
            if (!day.writable())
                figure->background = kClosedDay;
        }
        if (!refusal)
            quota.background = quota::kHighlight;
        columns << quota << sold << available;
    }
    bands.append(tr("Total do Período"));
    // The totals use the band index after the last day, the band appended just above.
    const int total = static_cast<int>(days.size());
    for (const auto& [figure, caption] : {std::pair{QStringLiteral("COTA"), tr("Cota")},
                                          std::pair{QStringLiteral("VENDIDO"), tr("Vend. + Res.")},
                                          std::pair{QStringLiteral("DISPONIVEL"), tr("Disponível")}}) {
        ui::GridColumn column =
            amountColumn(quota::PeriodTable::totalField(figure), caption, Amount::Quantity, total);
        column.width = 90;
        columns << column;
    }
    grdPeriodo->setBands(bands);
    // The first build binds the table and sets the callbacks; later builds, after a reload, a
    // language change or the filter box, only replace the columns and keep them.
    if (grdPeriodo->model()) {
        grdPeriodo->setColumns(columns);
    } else {
        grdPeriodo->bind(table_, columns);
        grdPeriodo->setPostEdits(true);
        // Line-total rows are dark blue throughout; in other rows only the available columns are
        // coloured, by their value through availabilityColor.
        grdPeriodo->setCellColor([this](int position, int column) -> std::optional<QColor> {
            if (table_.isLineTotal(position))
                return QColor(Qt::darkBlue);
            const QString& field = grdPeriodo->model()->column(column).fieldName;
            if (!field.startsWith(QStringLiteral("DISPONIVEL")))
                return std::nullopt;
            return quota::availabilityColor(table_.valueAt(position, table_.fieldByName(field).index()));
        });
        grdPeriodo->setSpreadsheetEditing(true);
        grdPeriodo->setPopup(
            [this](const QPoint& at) { grdPeriodo->popupMenu(*PopupMenu3, at + QPoint(10, -20)); });
        // An edit is refused with the returned text and accepted with an empty one: line-total
        // rows take no quota, and any value typedQuotaRefusal refuses is reported as a negative
        // quota.
        grdPeriodo->editing()->setRule([this](int position, int, const QVariant& value) {
            if (table_.isLineTotal(position))
                return tr("total da linha");
            return quota::typedQuotaRefusal(value.toDouble()) ? tr("cota negativa") : QString();
        });
    }
    // Header sorting and column filters follow the box on every build, so unchecking it also turns
    // them off for the rebuilt grid.
    grdPeriodo->setSortOnHeaderClick(filters);
    grdPeriodo->setColumnFiltersEnabled(filters);
    grdPeriodo->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void TF_CotaEstoqueComercialPeriodo::CarregaDados() {
    // The order matters: the days must be loaded and the rows filled before buildGrid reads
    // period_'s days and binds table_.
    period_.load(company_, from_, to_);
    table_.fill();
    lblTransporte->setText(ruleText());
    buildGrid();
    // Carrying over needs both a carry-over rule and the update right; the other writing commands
    // need only the right.
    btnTransportar->setEnabled(period_.carryOverRule() != quota::CarryOverRule::None && updateRight_);
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{btnGravar, btnDistribuir, btnCopiarSemana})
        button->setEnabled(updateRight_);
    // An empty period leaves the focus where it is; otherwise it goes to the first row's first
    // quota cell.
    if (grdPeriodo->model()->rowCount() > 0) {
        grdPeriodo->focusCell(0, grdPeriodo->model()->columnOfField(quota::PeriodTable::quotaField(0)));
        // The product's columns stay in sight; the first date is next to them.
        grdPeriodo->view()->horizontalScrollBar()->setValue(0);
    }
}

void TF_CotaEstoqueComercialPeriodo::ckbFiltrosDinamicosClick() {
    buildGrid();
}

// A command started while another runs is dropped, not queued; the scope guard clears busy_ even
// when the command throws.
void TF_CotaEstoqueComercialPeriodo::runCommand(const std::function<void()>& command) {
    if (busy_)
        return;
    busy_ = true;
    const auto done = qScopeGuard([this] { busy_ = false; });
    command();
}

// With nothing selected the current cell stands for the selection. View rows are turned into
// dataset rows, since sorting and filtering change the view's order, and columns into table field
// indexes before table_ makes the row and day selection.
quota::CellSelection TF_CotaEstoqueComercialPeriodo::selectedCells() const {
    const ui::DatasetModel& model = *grdPeriodo->model();
    QModelIndexList chosen = grdPeriodo->view()->selectionModel()->selectedIndexes();
    if (chosen.isEmpty() && grdPeriodo->view()->currentIndex().isValid())
        chosen.append(grdPeriodo->view()->currentIndex());
    std::vector<std::pair<int, int>> cells;
    for (const QModelIndex& cell : chosen)
        cells.emplace_back(model.datasetRow(cell.row()),
                           table_.fieldByName(model.column(cell.column()).fieldName).index());
    return table_.selection(cells);
}

// Returns false when the plan changes nothing or the preview is declined, true once written. The
// rows are reloaded whether the write succeeds or throws, and only then is the error passed on.
bool TF_CotaEstoqueComercialPeriodo::aplicaPlano(const quota::PeriodPlan& plan, const QString& title) {
    if (!plan.changesAnything()) {
        ui::Prompts::current().show(ui::MessageKind::Information,
                                    tr("Não há cotas a gravar com essa escolha."));
        return false;
    }
    TF_CotaEstoqueComercialPreviaPeriodo preview(period_, plan, title, this);
    if (!ui::Prompts::current().confirm(preview))
        return false;
    std::exception_ptr failure;
    try {
        period_.write(plan);
    } catch (...) {
        failure = std::current_exception();
    }
    // Written or found outdated, the rows show what is stored now.
    CarregaDados();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

// Nothing typed counts as success, so callers go on. Otherwise the typed quotas are written and
// the rows reloaded before a caller builds its own plan from the period.
bool TF_CotaEstoqueComercialPeriodo::gravaDigitadas() {
    grdPeriodo->commitOpenEditor();
    const quota::PeriodPlan typed = table_.typedPlan();
    return !typed.changesAnything() || aplicaPlano(typed, tr("Gravar as cotas digitadas"));
}

void TF_CotaEstoqueComercialPeriodo::btnGravarClick() {
    grdPeriodo->commitOpenEditor();
    if (!table_.hasTypedQuotas()) {
        ui::Prompts::current().show(ui::MessageKind::Information, tr("Não há cotas digitadas a gravar."));
        return;
    }
    gravaDigitadas();
}

// Both rows and days must be selected; the dialog is told how many of each will receive the quota.
void TF_CotaEstoqueComercialPeriodo::btnDistribuirClick() {
    grdPeriodo->commitOpenEditor();
    const quota::CellSelection selection = selectedCells();
    if (selection.rows.empty() || selection.days.empty()) {
        ui::Prompts::current().show(ui::MessageKind::Information,
                                    tr("Selecione as linhas e os dias que devem receber a cota."));
        return;
    }
    TF_CotaEstoqueComercialPeriodoDistribuir choice(static_cast<int>(selection.rows.size()),
                                                    static_cast<int>(selection.days.size()), this);
    // Declining the dialog, or the preview of the typed quotas, stops here before any distribution
    // is planned.
    if (!ui::Prompts::current().confirm(choice) || !gravaDigitadas())
        return;
    // spread() divides the given total over the selected days, using the chosen weeks; otherwise
    // the same quota goes into each selected day.
    if (choice.spread())
        aplicaPlano(
            period_.planSpread(selection, choice.quantity(), choice.weeks()),
            tr("Distribuir o total de %1 pelos dias").arg(QLocale().toString(choice.quantity(), 'f', 0)));
    else
        aplicaPlano(period_.planSameQuota(selection, choice.quantity()),
                    tr("A cota %1 em cada dia").arg(QLocale().toString(choice.quantity(), 'f', 0)));
}

void TF_CotaEstoqueComercialPeriodo::btnCopiarSemanaClick() {
    grdPeriodo->commitOpenEditor();
    // The proposed source week is the one just before the period: for a period from 10/03 it
    // starts on 03/03.
    TF_CotaEstoqueComercialPeriodoCopiaSemana choice(from_.addDays(-7), this);
    if (!ui::Prompts::current().confirm(choice) || !gravaDigitadas())
        return;
    aplicaPlano(period_.planWeekCopy(choice.sourceStart(), choice.percent()),
                tr("Copiar a semana de %1 sobre a seguinte (%2 %)")
                    .arg(QLocale().toString(choice.sourceStart(), kDateFormat))
                    .arg(choice.percent()));
}

void TF_CotaEstoqueComercialPeriodo::btnTransportarClick() {
    grdPeriodo->commitOpenEditor();
    const quota::CellSelection selection = selectedCells();
    // Several dates selected name the range; otherwise the whole period.
    const bool range = selection.days.size() > 1;
    const int first = range ? selection.days.front() : 0;
    const int last = range ? selection.days.back() : static_cast<int>(period_.days().size()) - 1;
    if (!gravaDigitadas())
        return;
    const auto date = [this](int day) {
        return QLocale().toString(period_.days()[static_cast<std::size_t>(day)].date, kDateFormat);
    };
    aplicaPlano(period_.planCarryOver(first, last),
                tr("Transportar o saldo de %1 a %2").arg(date(first), date(last)));
}

void TF_CotaEstoqueComercialPeriodo::btnGraficoClick() {
    // The chart is built from the period as last loaded; typed quotas not yet saved are not in it.
    TF_GraficoCotaComercial chart(quota::periodCharts(period_), from_, to_, this);
    chart.exec();
}

namespace quota {

// Clicks a button that is to open a period window modally and, from a 1 ms timer running inside
// that window's loop, waits until the active modal widget is a visible period window with no
// command running. It then stops polling, hands the window to whileOpen and ends it with
// done(Rejected), which skips reject()'s question about typed quotas. Returns false when no such
// window was reached before the click returned.
bool onPeriodWindow(QAbstractButton& command,
                    const std::function<void(TF_CotaEstoqueComercialPeriodo&)>& whileOpen) {
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TF_CotaEstoqueComercialPeriodo*>(QApplication::activeModalWidget());
        if (!window || window->busy() || !window->isVisible())
            return;
        poll.stop();
        shown = true;
        whileOpen(*window);
        window->done(QDialog::Rejected);
    });
    poll.start(1);
    command.click();
    return shown;
}

} // namespace quota
