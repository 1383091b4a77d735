/*
 * The detail window of one quota day: a header with the day's code, company, date and campaign, a
 * product grid, and a region or sector breakdown grid, all bound to datasets held by day_. The
 * constructor builds the widgets and wires the toolbar, sending import, copy and rate through
 * runCommand. runCommand sets busy_ while a command runs and then resumes gravacoesDeOutros_.
 * Hooks let day_ ask questions, post the day record, preview imports and resolve conflicts through
 * this window. FormShow opens the day, starts watching for other users' saves and loads the rows
 * with CarregaDados. typed_ saves typed quotas before reloads, new days and closing, and
 * retranslateUi rebuilds the grid columns so their editability follows the day's state.
 */
#include "screens/tf_cota_estoque_comercial_detalhe.h"

#include "data/common_routines.h"
#include "db/connection.h"
#include "db/display_format.h"
#include "engine/quota_lists.h"
#include "engine/quota_statements.h"
#include "screens/quota_formats.h"
#include "screens/tf_cota_estoque_comercial.h"
#include "screens/tf_cota_estoque_comercial_conflitos.h"
#include "screens/tf_cota_estoque_comercial_planilha_itens.h"
#include "screens/tf_cota_estoque_comercial_previa_importacao.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"
#include "ui/wait_cursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace {

// A fixed 8-pixel vertical line used to separate groups of toolbar buttons.
QFrame* divider(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(8);
    return line;
}

// True only for a non-null dataset in the Edit or Insert state. It decides whether the day record
// has to be posted or saved.
bool editing(const db::Dataset* rows) {
    return rows && (rows->state() == db::DatasetState::Edit || rows->state() == db::DatasetState::Insert);
}

} // namespace

// Builds the toolbar buttons with their widths and the panels and grids with their parents. day_
// is constructed on the calendar's connection, and progress_, editing_ and typed_ all work on day_
// and on these grids.
TF_CotaEstoqueComercialDetalhe::TF_CotaEstoqueComercialDetalhe(TF_CotaEstoqueComercial& calendar,
                                                               QWidget* parent)
    : TF_DetailGrid5(parent), Template_Separator3(divider(ToolBar1, "Template_Separator3")),
      btnImportar(new TSpeedButton(ToolBar1, QStringLiteral("btnImportar"), 75)),
      btnExportar(new TSpeedButton(ToolBar1, QStringLiteral("btnExportar"), 75)),
      Template_Separator4(divider(ToolBar1, "Template_Separator4")),
      btnHistorico(new TSpeedButton(ToolBar1, QStringLiteral("btnHistorico"), 130)),
      btnPedidos(new TSpeedButton(ToolBar1, QStringLiteral("btnPedidos"), 75)),
      btnGrafico(new TSpeedButton(ToolBar1, QStringLiteral("btnGrafico"), 75)),
      Template_Separator5(divider(ToolBar1, "Template_Separator5")),
      btnCopiarDia(new TSpeedButton(ToolBar1, QStringLiteral("btnCopiarDia"), 90)),
      btnRatear(new TSpeedButton(ToolBar1, QStringLiteral("btnRatear"), 75)),
      btnVisualizar(new TSpeedButton(ToolBar1, QStringLiteral("btnVisualizar"), 75)),
      pnlTop(new QFrame(content())), lblCodigo(new QLabel(pnlTop)), lblCodigoValor(new QLabel(pnlTop)),
      lblEmpresa(new QLabel(pnlTop)), edtEmpresa(new QLineEdit(pnlTop)), lblData(new QLabel(pnlTop)),
      edtData(new TDBEdit(pnlTop, QStringLiteral("edtData"))), PnCampanha(new QFrame(content())),
      lblCampanha(new QLabel(PnCampanha)), edtCampanha(new QLineEdit(PnCampanha)),
      pnlClient(new QFrame(content())), cxGroupBox1(new QGroupBox(pnlClient)),
      Panel1(new QFrame(cxGroupBox1)), ckbFiltrarLinha(new QCheckBox(Panel1)),
      cmbLinhaProduto(new QComboBox(Panel1)), ckbFiltrosDinamicos(new QCheckBox(Panel1)),
      grdProdutos(new ui::DataGrid(cxGroupBox1)), pnlAguarde(new QFrame(cxGroupBox1)),
      lblAguarde(new QLabel(pnlAguarde)), ProgressBar1(new QProgressBar(pnlAguarde)),
      rgGrupoRegiaoSetor(new QGroupBox(pnlClient)), grdRegiaoVenda(new ui::DataGrid(rgGrupoRegiaoSetor)),
      grdSetorVenda(new ui::DataGrid(rgGrupoRegiaoSetor)), lblAvisoCota(new QLabel(content())),
      Expandir1(new TMenuItem(PopupMenu2, "Expandir1")), calendar_(calendar),
      connection_(calendar.connection()), day_(calendar.connection()),
      progress_(*grdProdutos, *pnlAguarde, *lblAguarde, *ProgressBar1),
      editing_(day_, *lblAvisoCota, *PopupMenu2, this),
      typed_(day_, {grdProdutos, grdRegiaoVenda, grdSetorVenda}, editing_, [this]() -> quota::SaveOptions {
          // Rows a column filter hides are saved too: the filter narrows the view, not the day.
          return {FiltrosDinamicosMarcados(), grdProdutos->positionsShownFirst()};
      }) {
    // FormCreate.
    setObjectName(QStringLiteral("F_CotaEstoqueComercialDetalhe"));
    // Maximised from its first mapping, over a normal size that is already larger than the
    // layout's minimum: the window resized up to that minimum while being shown would lose its
    // maximised state (a window manager then shows it at that minimum).
    resize(screen()->availableGeometry().size() * 0.9);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Appended after the inherited toolbar buttons in this order, so the separators mark off three
    // groups: import/export, history/orders/chart and copy/rate/visualize.
    for (QWidget* item : std::initializer_list<QWidget*>{
             Template_Separator3, btnImportar, btnExportar, Template_Separator4, btnHistorico, btnPedidos,
             btnGrafico, Template_Separator5, btnCopiarDia, btnRatear, btnVisualizar})
        addToolButton(item);
    connect(btnVisualizar, &QToolButton::clicked, this, ui::guard([this] { btnVisualizarClick(); }));
    // Import, copy and rate also go through runCommand. They cannot start while another command is
    // running, and they resume the watcher for other users' saves once they finish.
    connect(btnImportar, &QToolButton::clicked, this,
            ui::guard([this] { runCommand([this] { btnImportarClick(btnImportar); }); }));
    connect(btnExportar, &QToolButton::clicked, this, ui::guard([this] { btnExportarClick(); }));
    connect(btnHistorico, &QToolButton::clicked, this, ui::guard([this] { btnHistoricoClick(); }));
    connect(btnCopiarDia, &QToolButton::clicked, this,
            ui::guard([this] { runCommand([this] { btnCopiarDiaClick(); }); }));
    connect(btnRatear, &QToolButton::clicked, this,
            ui::guard([this] { runCommand([this] { btnRatearClick(); }); }));
    connect(btnPedidos, &QToolButton::clicked, this, ui::guard([this] { btnPedidosClick(); }));
    connect(btnGrafico, &QToolButton::clicked, this, ui::guard([this] { btnGraficoClick(); }));

    // Object names are given explicitly; the style sheet rule "QFrame#pnlAguarde" further down
    // matches one of them by name.
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{pnlTop, "pnlTop"},
                                                                 {lblCodigo, "lblCodigo"},
                                                                 {lblCodigoValor, "lblCodigoValor"},
                                                                 {lblEmpresa, "lblEmpresa"},
                                                                 {edtEmpresa, "edtEmpresa"},
                                                                 {lblData, "lblData"},
                                                                 {PnCampanha, "PnCampanha"},
                                                                 {lblCampanha, "lblCampanha"},
                                                                 {edtCampanha, "edtCampanha"},
                                                                 {pnlClient, "pnlClient"},
                                                                 {cxGroupBox1, "cxGroupBox1"},
                                                                 {Panel1, "Panel1"},
                                                                 {ckbFiltrarLinha, "ckbFiltrarLinha"},
                                                                 {cmbLinhaProduto, "cmbLinhaProduto"},
                                                                 {ckbFiltrosDinamicos, "ckbFiltrosDinamicos"},
                                                                 {grdProdutos, "grdProdutos"},
                                                                 {pnlAguarde, "pnlAguarde"},
                                                                 {lblAguarde, "lblAguarde"},
                                                                 {ProgressBar1, "ProgressBar1"},
                                                                 {rgGrupoRegiaoSetor, "rgGrupoRegiaoSetor"},
                                                                 {grdRegiaoVenda, "grdRegiaoVenda"},
                                                                 {grdSetorVenda, "grdSetorVenda"},
                                                                 {lblAvisoCota, "lblAvisoCota"}})
        widget->setObjectName(QString::fromLatin1(name));

    // Header: the day's key, company and date; the campaign of a campaign day.
    auto* top = new QHBoxLayout(pnlTop);
    lblCodigoValor->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    lblCodigoValor->setMinimumWidth(80);
    // The company and campaign fields are display only; FormShow fills them.
    edtEmpresa->setEnabled(false);
    edtEmpresa->setMinimumWidth(380);
    edtData->setFixedWidth(110);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{lblCodigo, lblCodigoValor, lblEmpresa, edtEmpresa, lblData, edtData})
        top->addWidget(widget);
    top->addStretch();
    auto* campaign = new QHBoxLayout(PnCampanha);
    edtCampanha->setEnabled(false);
    edtCampanha->setMinimumWidth(380);
    campaign->addWidget(lblCampanha);
    campaign->addWidget(edtCampanha);
    campaign->addStretch();

    // Products on the left, the breakdown on the right, the user moving the border between.
    auto* client = new QHBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, pnlClient);
    splitter->setObjectName(QStringLiteral("splGrades"));
    splitter->addWidget(cxGroupBox1);
    splitter->addWidget(rgGrupoRegiaoSetor);
    // Neither side of the splitter can be collapsed. Extra width is shared 3 to 2, starting from
    // 900 and 600 pixels.
    splitter->setChildrenCollapsible(false);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({900, 600});
    client->addWidget(splitter);
    rgGrupoRegiaoSetor->setMinimumWidth(420);
    for (QGroupBox* group : {cxGroupBox1, rgGrupoRegiaoSetor})
        group->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto* products = new QVBoxLayout(cxGroupBox1);
    Panel1->setFixedHeight(52);
    products->addWidget(Panel1);
    products->addWidget(grdProdutos, 1);
    // Panel1's children are placed by hand, outside any layout. The event filter installed on
    // Panel1 calls Panel1Resize whenever the panel's size changes, which places them again.
    ckbFiltrarLinha->move(8, 2);
    cmbLinhaProduto->setGeometry(8, 24, 300, 24);
    Panel1->installEventFilter(this);
    auto* breakdown = new QVBoxLayout(rgGrupoRegiaoSetor);
    breakdown->addWidget(grdRegiaoVenda);
    breakdown->addWidget(grdSetorVenda);

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlTop);
    layout->addWidget(PnCampanha);
    layout->addWidget(pnlClient, 1);
    lblAvisoCota->setStyleSheet(QStringLiteral("color: #B00000; font-weight: bold;"));
    lblAvisoCota->setContentsMargins(8, 2, 8, 4);
    // Hidden until a save by another user produces text for it (see the watcher in FormShow).
    lblAvisoCota->hide();
    layout->addWidget(lblAvisoCota);

    // The progress panel covers the product grid while rows load.
    pnlAguarde->setAutoFillBackground(true);
    pnlAguarde->setStyleSheet(QStringLiteral("QFrame#pnlAguarde { background: #E5E5E5; }"));
    lblAguarde->setStyleSheet(QStringLiteral("color: grey; font-size: 32px;"));
    lblAguarde->setAlignment(Qt::AlignCenter);
    pnlAguarde->hide();
    // Shown only after a save leaves inconsistencies to review (see B_GravaClick).
    btnVisualizar->hide();

    // The inherited add, modify and delete items are hidden; this menu offers only Expandir.
    Adiciona1->setVisible(false);
    Modifica1->setVisible(false);
    Exclui1->setVisible(false);
    PopupMenu2->addAction(Expandir1);
    connect(Expandir1, &QAction::triggered, this, [this] { Expandir1Click(); });

    day_.setProgress(&progress_);
    day_.setHooks({
        .ask =
            [](quota::Question) {
                // The answer counts as true only when the user chooses Yes.
                return ui::Prompts::current().ask(
                           ui::MessageKind::Confirmation,
                           tr("Existem produtos com Cota de Estoque informada.") + u'\r' +
                               tr("Deseja sobrepor as quantidades da Cota de Estoque?"),
                           {ui::Answer::Yes, ui::Answer::No}) == ui::Answer::Yes;
            },
        // Told while a cell is being committed: the message waits until the commit is done.
        .tell =
            [this](quota::Notice) {
                // The first notice schedules the warning and sets the flag. Further notices are
                // dropped while it is pending, so a burst of notices shows one message. The flag
                // is cleared when the message runs.
                if (std::exchange(avisoZeroAgendado_, true))
                    return;
                // A zero-delay single shot runs after the current event has been handled, which
                // here means after the cell commit has finished.
                QTimer::singleShot(0, this, [this] {
                    avisoZeroAgendado_ = false;
                    ui::guarded([] {
                        ui::Prompts::current().show(
                            ui::MessageKind::Warning,
                            tr("Atenção! Não é possível zerar a Cota, para zerar o Saldo "
                               "Disponível, será utilizado a Quantidade Vendida."));
                    });
                });
            },
        .saveDayRecord = [this] { gravaDiaEmEdicao(); },
        .breakdownOpened = [this] { focusFirstBreakdownRow(); },
        .confirmImport =
            [this](const quota::ImportCheck& check) {
                // The preview dialog shows the import check; the value returned is whether the
                // user confirmed it.
                TF_CotaEstoqueComercialPreviaImportacao preview(check, this);
                return ui::Prompts::current().confirm(preview);
            },
        .resolveConflicts =
            [this](const std::vector<quota::QuotaConflict>& conflicts) {
                TF_CotaEstoqueComercialConflitos choice(conflicts, this);
                // An empty list is returned when the dialog is not confirmed.
                return ui::Prompts::current().confirm(choice) ? choice.choices()
                                                              : std::vector<quota::ConflictChoice>{};
            },
        // Met while a breakdown cell is being committed: asked once the commit is done.
        .conflictPending =
            [this] {
                // Deferred in the same way as the warning, so the conflict is resolved only after
                // the breakdown commit has returned.
                QTimer::singleShot(0, this,
                                   [this] { ui::guarded([this] { day_.resolvePendingConflict(); }); });
            },
    });
    // After a breakdown post the focus goes to the next row, once the editor has closed.
    for (auto [rows, grid] :
         {std::pair{&day_.Q_RegiaoVenda, grdRegiaoVenda}, std::pair{&day_.Q_SetorVenda, grdSetorVenda}})
        rows->afterPost = [grid = grid](db::Dataset&) {
            // A pasted or filled block keeps the focus on its cells.
            if (grid->isApplyingValues())
                return;
            // The focus moves one row down in the same column; on the last row it stays where it
            // is.
            QTimer::singleShot(0, grid, [grid] {
                const int next = grid->focusedRow() + 1;
                if (grid->model() && next < grid->model()->rowCount())
                    grid->focusCell(next, grid->focusedColumn());
            });
        };

    // The first build binds each grid to its dataset. The later builds, run from retranslateUi,
    // only replace the columns.
    buildProductGrid();
    buildBreakdownGrids();
    wireDrillDowns();

    // The dataset is moved only when the index falls within its record count. The reload then runs
    // through runCommand, so it is skipped while another command is busy.
    connect(cmbLinhaProduto, &QComboBox::activated, this, [this](int index) {
        ui::guarded([&] {
            if (day_.Q_LinhaProduto.isActive() && index >= 0 && index < day_.Q_LinhaProduto.recordCount())
                day_.Q_LinhaProduto.moveTo(index);
            runCommand([this] { cmbLinhaProdutoCloseUp(); });
        });
    });
    // Losing focus also triggers the close-up. It returns early when the line has not changed, so
    // a second trigger for the same choice does nothing.
    cmbLinhaProduto->installEventFilter(this);
    // A colleague's save waits while a cell is typed, and is taken once the editor closes.
    for (ui::DataGrid* grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda})
        connect(
            grid, &ui::DataGrid::cellEditorClosed, this,
            [this] { ui::guarded([this] { gravacoesDeOutros_ ? gravacoesDeOutros_->resume() : void(); }); },
            Qt::QueuedConnection);
    connect(ckbFiltrarLinha, &QCheckBox::toggled, this, ui::guard([this] { ckbFiltrarLinhaClick(); }));
    connect(ckbFiltrosDinamicos, &QCheckBox::toggled, this,
            ui::guard([this] { ckbFiltrosDinamicosClick(); }));

    // The base class calls OnShow, which sets up and loads the day each time the window is shown.
    OnShow = [this] { FormShow(); };
    // This window lists the rows of day_.cds_Inconsistencias; btnVisualizarClick opens it.
    F_CotaEstoqueComercialPlanilhaItens =
        std::make_unique<TF_CotaEstoqueComercialPlanilhaItens>(day_.cds_Inconsistencias, this);
    retranslateUi();
}

// The hooks and the progress reporter are cleared so day_ no longer calls back into this window's
// lambdas or into progress_ during destruction.
TF_CotaEstoqueComercialDetalhe::~TF_CotaEstoqueComercialDetalhe() {
    // FormDestroy; the datasets go after the grids bound to them.
    F_CotaEstoqueComercialPlanilhaItens.reset();
    day_.setHooks({});
    day_.setProgress(nullptr);
    delete grdProdutos;
    delete grdRegiaoVenda;
    delete grdSetorVenda;
}

// Besides the texts, this rebuilds both grids and places Panel1's children again. That is why
// layOut calls it to refresh the columns after the day's state or mode changes.
void TF_CotaEstoqueComercialDetalhe::retranslateUi() {
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Cota Estoque Comercial Detalhe"));
    btnImportar->setText(tr("&Importar"));
    btnImportar->setToolTip(tr("Importar planilha do Excel"));
    btnExportar->setText(tr("Exportar"));
    btnHistorico->setText(tr("&Histórico Alteração"));
    btnCopiarDia->setText(tr("&Copiar Dia"));
    btnCopiarDia->setToolTip(tr("Preencher as cotas deste dia a partir de outro dia da empresa"));
    btnRatear->setText(tr("&Ratear"));
    // A segmentation mode starting with 'S' gets the sector wording and any other mode gets the
    // region wording. The group title below uses the reverse test, on 'R'.
    btnRatear->setToolTip(modoSegmentacao().startsWith(u'S')
                              ? tr("Ratear o total do produto entre os setores pelas vendas")
                              : tr("Ratear o total do produto entre as regiões pelas vendas"));
    btnPedidos->setText(tr("Pedidos"));
    btnPedidos->setToolTip(tr("Pedidos em carteira que formam o vendido da linha selecionada"));
    btnGrafico->setText(tr("Gráfico"));
    btnGrafico->setToolTip(tr("Gráfico da cota, do vendido e do disponível do dia"));
    btnVisualizar->setText(tr("&Visualizar"));
    lblCodigo->setText(tr("Código"));
    lblEmpresa->setText(tr("Empresa"));
    lblData->setText(tr("Data"));
    lblCampanha->setText(tr("Campanha FIFO"));
    cxGroupBox1->setTitle(tr("Produtos"));
    ckbFiltrarLinha->setText(tr("Filtrar Linha"));
    ckbFiltrosDinamicos->setText(tr("Ativar os filtros dinâmicos da grade de dados"));
    // Sizing the check boxes to their new text keeps Panel1Resize's width sums correct after a
    // language change.
    ckbFiltrosDinamicos->adjustSize();
    ckbFiltrarLinha->adjustSize();
    Expandir1->setText(tr("Expandir Grade"));
    rgGrupoRegiaoSetor->setTitle(modoSegmentacao().startsWith(u'R') ? tr("Região Venda") : tr("Setor Venda"));
    buildProductGrid();
    buildBreakdownGrids();
    Panel1Resize();
}

// Keeps the wait panel exactly over the product grid while it is shown.
void TF_CotaEstoqueComercialDetalhe::resizeEvent(QResizeEvent* event) {
    TF_DetailGrid5::resizeEvent(event);
    if (pnlAguarde->isVisible())
        pnlAguarde->setGeometry(grdProdutos->geometry());
}

// The base filter's result is returned, so the watched events are never consumed here.
bool TF_CotaEstoqueComercialDetalhe::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::Resize)
        ui::guarded([this] { Panel1Resize(); });
    if (watched == cmbLinhaProduto && event->type() == QEvent::FocusOut)
        ui::guarded([this] { runCommand([this] { cmbLinhaProdutoCloseUp(); }); });
    return TF_DetailGrid5::eventFilter(watched, event);
}

// The quota column can be typed only when quotaColumnRefusal finds no refusal for the day's state,
// the breakdown mode, the product grid (false) and the user's update right. Otherwise the column
// is read-only and carries the refusal's reason.
void TF_CotaEstoqueComercialDetalhe::buildProductGrid() {
    using quota::Amount;
    using quota::amountColumn;
    const std::optional<quota::TypingRefusal> refusal =
        quota::quotaColumnRefusal(day_.state(), day_.breakdownMode(), false, !NO_Update);
    const bool open = !refusal;
    // The last argument follows the band order set below: 0 for Cota Estoque, 1 for Campanha, 2
    // for Vendido and 3 for Disponível. Code and the hidden keys use -1.
    ui::GridColumn code = amountColumn("CODIGO_PRODUTO", tr("Produto"), Amount::Plain, -1);
    code.width = 70;
    ui::GridColumn description;
    description.name = description.fieldName = QStringLiteral("DESCRICAO");
    description.caption = tr("Descrição");
    description.width = 300;
    description.focusable = false;
    ui::GridColumn quota = amountColumn("QUANTIDADE", tr("Quantidade"), Amount::Quantity, 0);
    quota.name = QStringLiteral("grdProdutosDBBandedTableView1ColumnQTDE_COTA");
    quota.readOnly = !open;
    if (refusal)
        quota.readOnlyReason = editing_.refusalReason(*refusal);
    quota.focusable = open;
    if (open)
        quota.background = quota::kHighlight;
    ui::GridColumn weight = amountColumn("PESO", tr("Peso"), Amount::Weight, 0);
    weight.name = QStringLiteral("grdProdutosDBBandedTableView1ColumnPESO_COTA");
    ui::GridColumn campaignQuantity =
        amountColumn("QUANTIDADE_CAMPANHA", tr("Quantidade"), Amount::Quantity, 1);
    ui::GridColumn campaignWeight = amountColumn("PESO_CAMPANHA", tr("Peso"), Amount::Weight, 1);
    // Campaign figures can take focus even though they are not in the editable quota column.
    campaignQuantity.focusable = campaignWeight.focusable = true;
    ui::GridColumn available = amountColumn("QUANTIDADE_DISPO", tr("Quantidade"), Amount::Quantity, 3);
    available.name = QStringLiteral("grdProdutosDBBandedTableView1ColumnQTDE_DISPO");
    ui::GridColumn availableWeight = amountColumn("PESO_DISPO", tr("Peso"), Amount::Weight, 3);
    // The "Disponível" band shows on an open day of the product layout only.
    available.visible = availableWeight.visible = day_.state() != DayState::Locked && !day_.breakdownMode();
    ui::GridColumn productQuotaId = amountColumn("ID_DISPONIBILIDADE_PRODUTO", QString(), Amount::Plain, -1);
    ui::GridColumn productKey = amountColumn("SEQUENCIAL_PRODUTO", QString(), Amount::Plain, -1);
    productQuotaId.visible = productKey.visible = false;
    QList<ui::GridColumn> columns = {code,
                                     description,
                                     quota,
                                     weight,
                                     campaignQuantity,
                                     campaignWeight,
                                     amountColumn("QUANTIDADE_VENDA", tr("Quantidade"), Amount::Quantity, 2),
                                     amountColumn("PESO_VENDA", tr("Peso"), Amount::Weight, 2),
                                     available,
                                     availableWeight,
                                     productQuotaId,
                                     productKey};
    // Sorting and filtering on every column follow filtrosDinamicosAtivos.
    for (ui::GridColumn& column : columns) {
        column.sortingAllowed = filtrosDinamicosAtivos;
        column.filteringAllowed = filtrosDinamicosAtivos;
    }
    grdProdutos->setBands({tr("Cota Estoque"), tr("Campanha"), tr("Vendido"), tr("Disponível")});
    // The binding, posting of edits, Enter moving down column 2 (the quota column), cell colours
    // and the editing_ attachment are set up once, on the first build. Later builds only swap the
    // column definitions.
    if (grdProdutos->model()) {
        grdProdutos->setColumns(columns);
    } else {
        grdProdutos->bind(day_.Q_Produto, columns);
        grdProdutos->setPostEdits(true);
        grdProdutos->setEnterMovesDownColumn(2);
        // Each row's colour comes from its available quantity (QUANTIDADE_DISPO) in Q_Produto.
        grdProdutos->setCellColor([this](int position, int) {
            return quota::availabilityColor(
                day_.Q_Produto.valueAt(position, day_.Q_Produto.fieldByName("QUANTIDADE_DISPO").index()));
        });
        editing_.attach(*grdProdutos, false);
    }
    grdProdutos->setSortOnHeaderClick(filtrosDinamicosAtivos);
    grdProdutos->setColumnFiltersEnabled(filtrosDinamicosAtivos);
    // Every figure column as wide as its caption and figures need; the description takes the
    // rest, so on a narrow screen the grid scrolls rather than cutting figures.
    grdProdutos->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdProdutos->view()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// Both breakdown grids are built with the same refusal check, passing true for the breakdown.
// layOut then shows at most one of them.
void TF_CotaEstoqueComercialDetalhe::buildBreakdownGrids() {
    using quota::Amount;
    using quota::amountColumn;
    const std::optional<quota::TypingRefusal> refusal =
        quota::quotaColumnRefusal(day_.state(), day_.breakdownMode(), true, !NO_Update);
    const bool open = !refusal;
    const std::pair<ui::DataGrid*, db::Query*> grids[] = {{grdRegiaoVenda, &day_.Q_RegiaoVenda},
                                                          {grdSetorVenda, &day_.Q_SetorVenda}};
    for (const auto& [grid, rows] : grids) {
        const bool regions = grid == grdRegiaoVenda;
        ui::GridColumn name;
        name.name = name.fieldName = QStringLiteral("NOME");
        name.caption = tr("Nome");
        name.width = 160;
        name.focusable = false;
        // Rows are listed by name in ascending order.
        name.sortOrder = ui::SortOrder::Ascending;
        ui::GridColumn key = amountColumn(regions ? "SEQUENCIAL_REGIAO_VENDA" : "SEQUENCIAL_SETOR_VENDA",
                                          QString(), Amount::Plain, -1);
        key.visible = false;
        ui::GridColumn quota = amountColumn("QUANTIDADE_INICIAL", tr("Qtde."), Amount::Quantity, 0);
        quota.name = regions ? QStringLiteral("grdRegiaoVendaDBBTVQUANTIDADE_INICIAL")
                             : QStringLiteral("grdSetorVendaDBBTVQUANTIDADE_INICIAL");
        quota.readOnly = !open;
        if (refusal)
            quota.readOnlyReason = editing_.refusalReason(*refusal);
        quota.focusable = open;
        if (open)
            quota.background = quota::kHighlight;
        const QList<ui::GridColumn> columns = {
            name,
            key,
            quota,
            amountColumn("PESO_INICIAL", tr("Peso"), Amount::Weight, 0),
            amountColumn("VENDIDO", tr("Qtde."), Amount::Quantity, 1),
            amountColumn("PESO_VENDIDO", tr("Peso"), Amount::Weight, 1),
            amountColumn("QUANTIDADE_DISPONIVEL", tr("Qtde."), Amount::Quantity, 2),
            amountColumn("PESO_DISPONIVEL", tr("Peso"), Amount::Weight, 2)};
        grid->setBands({tr("Cota Estoque"), tr("Vendido"), tr("Disponível")});
        if (grid->model()) {
            grid->setColumns(columns);
        } else {
            grid->bind(*rows, columns);
            grid->setPostEdits(true);
            // The names in full, the figures sharing the rest.
            grid->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
            grid->view()->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
            db::Query* source = rows;
            // Each grid colours its rows from its own dataset's available quantity.
            grid->setCellColor([source](int position, int) {
                return quota::availabilityColor(
                    source->valueAt(position, source->fieldByName("QUANTIDADE_DISPONIVEL").index()));
            });
            editing_.attach(*grid, true);
        }
    }
}

// Runs the base show, gives the day record to day_, resets the filters and opens the day, which
// returns its state. It then starts the watcher for other users' saves, enables the buttons by
// state, fills the header, rebuilds the columns through layOut and loads the rows.
void TF_CotaEstoqueComercialDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    db::Query& record = *MainTable;
    day_.setDayRecord(record);

    filtrosDinamicosAtivos = false;
    filtroLinhaAtivo = false;
    HabilitaFiltrosGrade(false);
    // Unchecking fires ckbFiltrarLinhaClick only if the box was checked before.
    ckbFiltrarLinha->setChecked(false);
    cmbLinhaProduto->setCurrentIndex(-1);
    linhaSelecionada = 0;

    const DayState state = day_.open();
    // emplace replaces any watcher left from an earlier show. The first callback says whether to
    // wait: while a command runs, while day_ loads, or while any grid has an open cell editor at
    // its current index. The second takes the other user's save and shows its text, hiding the
    // label when that text is empty.
    gravacoesDeOutros_.emplace(
        connection_, day_.dayId(),
        [this] {
            const auto typing = [](ui::DataGrid* grid) {
                return grid->view()->indexWidget(grid->view()->currentIndex()) != nullptr;
            };
            return busy_ || day_.loading() || typing(grdProdutos) || typing(grdRegiaoVenda) ||
                   typing(grdSetorVenda);
        },
        [this](const quota::SaveByOther& save) {
            ui::guarded([&] {
                day_.takeOthersSave();
                lblAvisoCota->setText(quota::saveText(save));
                lblAvisoCota->setVisible(!lblAvisoCota->text().isEmpty());
            });
        });
    B_Grava->setEnabled(state != DayState::Locked);
    btnImportar->setEnabled(state != DayState::Locked);
    // Copy and rate need an open day and the right to update. Rate appears only in breakdown mode.
    btnCopiarDia->setEnabled(state == DayState::Open && !NO_Update);
    btnRatear->setVisible(day_.breakdownMode());
    btnRatear->setEnabled(state == DayState::Open && !NO_Update);

    // The header shows the calendar's row and company.
    lblCodigoValor->setText(db::displayText(record.fieldByName("Código").value(), {}));
    // The company name comes from the calendar's current Q_Empresa row; it is empty when that
    // query is closed or has no rows.
    edtEmpresa->setText(calendar_.Q_Empresa.isActive() && !calendar_.Q_Empresa.isEmpty()
                            ? calendar_.Q_Empresa.fieldByName("razao_social").asString()
                            : QString());
    edtCampanha->setText(record.fieldByName("Campanha").asString());
    edtData->setDataField(&record, QStringLiteral("Data"));
    FirstTabField = edtData;

    // The columns are rebuilt for the opened day's state before the rows load.
    layOut();

    // Lets pending paint and layout events run, without user input, so the window is drawn before
    // the load starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    btnVisualizar->hide();

    CarregaDados(true);

    // The date can be changed only while the day is being inserted.
    edtData->setEnabled(record.state() == db::DatasetState::Insert);
    // Only mode "R" offers xlsx files.
    OpenDialogFilter = modoSegmentacao() == QLatin1String("R")
                           ? tr("Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|Arquivos do "
                                "Excel(xlsx)|*.xlsx")
                           : tr("Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm");
    // A campaign day turns off save, new, import and export, overriding the enables set above.
    const bool campaign = state == DayState::Campaign;
    PnCampanha->setVisible(campaign);
    if (campaign) {
        B_Grava->setEnabled(false);
        B_Novo->setEnabled(false);
        btnImportar->setEnabled(false);
        btnExportar->setEnabled(false);
    }
}

void TF_CotaEstoqueComercialDetalhe::layOut() {
    const bool breakdown = day_.breakdownMode();
    rgGrupoRegiaoSetor->setVisible(breakdown);
    grdRegiaoVenda->setVisible(breakdown && day_.regionMode());
    grdSetorVenda->setVisible(breakdown && !day_.regionMode());
    // The columns follow the day's state, the mode and the user's update right.
    retranslateUi();
}

// Returns the line key only while the line filter is checked and the line dataset is open and not
// empty; 0 stands for every line.
int TF_CotaEstoqueComercialDetalhe::chosenLine() const {
    const db::Query& lines = day_.Q_LinhaProduto;
    return ckbFiltrarLinha->isChecked() && lines.isActive() && !lines.isEmpty()
               ? lines.fieldByName("sequencial_linha").asInteger()
               : 0;
}

// The grid filters are off during the load and are restored even if the load throws, before the
// error is passed on. The first load passes everyRow false. On a reload with the dynamic-filters
// box checked, everyRow is true, the filters come back on and filtrosDinamicosAtivos becomes true.
void TF_CotaEstoqueComercialDetalhe::CarregaDados(bool PrimeiraCarga) {
    HabilitaFiltrosGrade(false);
    const bool everyRow = !PrimeiraCarga && FiltrosDinamicosMarcados();
    std::exception_ptr failure;
    try {
        day_.load({chosenLine(), everyRow});
    } catch (...) {
        failure = std::current_exception();
    }
    if (PrimeiraCarga)
        HabilitaFiltrosGrade(filtrosDinamicosAtivos);
    else
        filtrosDinamicosAtivos = HabilitaFiltrosGrade(everyRow);
    if (failure)
        std::rethrow_exception(failure);
}

bool TF_CotaEstoqueComercialDetalhe::FiltrosDinamicosMarcados() const {
    return ckbFiltrosDinamicos->isChecked();
}

// Returns Value so callers can store it in one statement, as CarregaDados does.
bool TF_CotaEstoqueComercialDetalhe::HabilitaFiltrosGrade(bool Value) {
    QList<ui::GridColumn> columns = grdProdutos->model()->columns();
    for (ui::GridColumn& column : columns) {
        column.sortingAllowed = Value;
        column.filteringAllowed = Value;
    }
    grdProdutos->setColumns(columns);
    grdProdutos->setSortOnHeaderClick(Value);
    grdProdutos->setColumnFiltersEnabled(Value);
    return Value;
}

// Puts the focus on the quota cell of the first row of the visible breakdown grid; nothing happens
// when that grid is empty.
void TF_CotaEstoqueComercialDetalhe::focusFirstBreakdownRow() {
    ui::DataGrid* grid = day_.regionMode() ? grdRegiaoVenda : grdSetorVenda;
    if (grid->model() && grid->model()->rowCount() > 0)
        grid->focusCell(0, grid->model()->columnOfField(QStringLiteral("QUANTIDADE_INICIAL")));
}

// Skipped while loading or when the line is unchanged. linhaSelecionada is updated only after a
// successful reload, so after a failure the next close-up tries again.
void TF_CotaEstoqueComercialDetalhe::cmbLinhaProdutoCloseUp() {
    if (day_.loading())
        return;
    const int chosen = cmbLinhaProduto->currentIndex() >= 0 ? cmbLinhaProduto->currentData().toInt() : 0;
    if (chosen == linhaSelecionada)
        return;
    typed_.saveIfTyped();
    CarregaDados(false);
    linhaSelecionada = chosen;
}

// Typed quotas are saved first, because the reload replaces the rows.
void TF_CotaEstoqueComercialDetalhe::ckbFiltrosDinamicosClick() {
    typed_.saveIfTyped();
    CarregaDados(false);
}

// For example, with Panel1 900 wide, the combo at x 8 and the check box 300 wide: 900 - 8 - 300 -
// 20 = 572, which is clamped to 400. The check box then sits 10 pixels right of the combo, at the
// same height.
void TF_CotaEstoqueComercialDetalhe::Panel1Resize() {
    const int available = Panel1->width() - cmbLinhaProduto->x() - ckbFiltrosDinamicos->width() - 20;
    cmbLinhaProduto->setFixedWidth(std::clamp(available, 100, 400));
    ckbFiltrosDinamicos->move(cmbLinhaProduto->x() + cmbLinhaProduto->width() + 10, cmbLinhaProduto->y());
}

void TF_CotaEstoqueComercialDetalhe::btnVisualizarClick() {
    // The segmentation mode is passed only in breakdown mode; otherwise an empty string is passed.
    F_CotaEstoqueComercialPlanilhaItens->showBreakdown(day_.breakdownMode() ? modoSegmentacao() : QString());
    F_CotaEstoqueComercialPlanilhaItens->exec();
}

// A call made while another command runs is dropped. The scope guard clears busy_ even when the
// command throws, but the watcher is resumed only after a normal return.
void TF_CotaEstoqueComercialDetalhe::runCommand(const std::function<void()>& command) {
    if (busy_)
        return;
    busy_ = true;
    {
        const auto done = qScopeGuard([this] { busy_ = false; });
        command();
    }
    if (gravacoesDeOutros_)
        gravacoesDeOutros_->resume();
}

void TF_CotaEstoqueComercialDetalhe::gravaDiaEmEdicao() {
    // The day record is saved (and the transaction committed) before its quotas are written.
    if (editing(MainTable)) {
        Grava();
        Altera();
    }
}

bool TF_CotaEstoqueComercialDetalhe::hasUnsavedWork() {
    return typed_.unsaved();
}

// With typed quotas, saving them also posts the day record through the saveDayRecord hook. With
// none typed, only the record is saved.
void TF_CotaEstoqueComercialDetalhe::saveBeforeClosing() {
    if (typed_.unsaved())
        typed_.save();
    else
        Grava();
}

// The toolbar save runs through runCommand and passes B_Grava as the sender, which turns on the
// close-or-post step at the end.
void TF_CotaEstoqueComercialDetalhe::B_GravaClick() {
    runCommand([this] { B_GravaClick(B_Grava); });
}

// Open cell editors are committed first so their values are in the datasets before the save.
void TF_CotaEstoqueComercialDetalhe::B_GravaClick(QObject* Sender) {
    typed_.commitOpenCells();
    ExecutaOnExit();
    std::exception_ptr failure;
    try {
        typed_.save();
    } catch (...) {
        failure = std::current_exception();
    }
    // Inconsistencies are offered for review even when the save failed.
    if (!day_.cds_Inconsistencias.isEmpty())
        btnVisualizar->show();
    // A failed save keeps the screen open with what was typed, so nothing is lost.
    if (failure)
        std::rethrow_exception(failure);
    // Only the toolbar save finishes the window: it posts a record still in edit through the base
    // save, or closes the window otherwise.
    if (Sender == B_Grava) {
        if (editing(MainTable))
            TF_DetailGrid5::B_GravaClick();
        else
            close();
    }
}

void TF_CotaEstoqueComercialDetalhe::B_NovoClick() {
    runCommand([this] {
        // What was typed belongs to this day: it is saved here before the new day is shown.
        typed_.saveIfTyped();
        TF_DetailGrid5::B_NovoClick();
    });
}

// Saves the typed quotas whether or not anything was changed.
void TF_CotaEstoqueComercialDetalhe::AtualizaCotaProdutos() {
    typed_.save();
}

// Checking the box refills the line combo, selects the first line and checks the dynamic-filters
// box, whose toggle triggers the reload. Unchecking clears that box, which reloads only if it was
// checked. filtroLinhaAtivo follows the box only when every step succeeds.
void TF_CotaEstoqueComercialDetalhe::ckbFiltrarLinhaClick() {
    try {
        typed_.saveIfTyped();
        // The line dataset is closed before productLines() fills the combo again.
        day_.closeProductLines();
        if (ckbFiltrarLinha->isChecked()) {
            cmbLinhaProduto->clear();
            for (const auto& [key, description] : day_.productLines())
                cmbLinhaProduto->addItem(description, key);
            cmbLinhaProduto->setCurrentIndex(cmbLinhaProduto->count() > 0 ? 0 : -1);
            linhaSelecionada =
                cmbLinhaProduto->currentIndex() >= 0 ? cmbLinhaProduto->currentData().toInt() : 0;
            ckbFiltrosDinamicos->setChecked(true);
        } else {
            ckbFiltrosDinamicos->setChecked(false);
        }
    } catch (...) {
        // The box shows the filter in force.
        const QSignalBlocker quiet(ckbFiltrarLinha);
        ckbFiltrarLinha->setChecked(filtroLinhaAtivo);
        throw;
    }
    filtroLinhaAtivo = ckbFiltrarLinha->isChecked();
}
