/*
 * A detail form for one quota day of the calendar form. It shows a grid of the day's product
 * quotas. When the company's COTA_ESTOQUE_SEGMENTAR parameter starts with R or S, a grid of the
 * current product's region or sector quotas sits beside it. FormShow reads the company parameters
 * and the lock test, sets dayState_ and rebuilds the columns. CarregaDados then opens Q_Produto,
 * and abreBreakdown opens the breakdown for the current product; later scrolls reopen it through
 * afterScroll. The abrindoQueryProduto flag mutes that hook and the line combo while products
 * load. Editable columns follow dayState_, the mode and NO_Update, and only retranslateUi rebuilds
 * them.
 */
#include "tf_cota_estoque_comercial_detalhe.h"

#include "data/common_routines.h"
#include "db/connection.h"
#include "quota_formats.h"
#include "quota_lists.h"
#include "quota_statements.h"
#include "tf_cota_estoque_comercial.h"
#include "tf_cota_estoque_comercial_planilha_itens.h"
#include "ui/display_format.h"
#include "ui/error_guard.h"
#include "ui/prompts.h"
#include "ui/wait_cursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {

// Builds a vertical toolbar separator fixed at 8 pixels wide, carrying the given object name.
QFrame* divider(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(8);
    return line;
}

// Modes starting with R are the region breakdown and S the sector breakdown; an empty or any other
// value is the plain product layout.
bool isBreakdownMode(const QString& mode) {
    return mode.startsWith(u'R') || mode.startsWith(u'S');
}

} // namespace

// Every widget is created with its parent in the initializer list, and every query shares the
// calendar's connection. The form also keeps the calendar by reference and reads its company query
// on each show, so the calendar must outlive it.
TF_CotaEstoqueComercialDetalhe::TF_CotaEstoqueComercialDetalhe(TF_CotaEstoqueComercial& calendar,
                                                               QWidget* parent)
    : TF_DetailGrid5(parent), Template_Separator3(divider(ToolBar1, "Template_Separator3")),
      btnImportar(new TSpeedButton(ToolBar1, QStringLiteral("btnImportar"), 75)),
      btnExportar(new TSpeedButton(ToolBar1, QStringLiteral("btnExportar"), 75)),
      Template_Separator4(divider(ToolBar1, "Template_Separator4")),
      btnHistorico(new TSpeedButton(ToolBar1, QStringLiteral("btnHistorico"), 130)),
      Template_Separator5(divider(ToolBar1, "Template_Separator5")),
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
      grdSetorVenda(new ui::DataGrid(rgGrupoRegiaoSetor)), Expandir1(new TMenuItem(PopupMenu2, "Expandir1")),
      Q_Parametros(calendar.connection()), Q_VerificaCotaPosterior(calendar.connection()),
      Q_Produto(calendar.connection()), Q_LinhaProduto(calendar.connection()),
      Q_RegiaoVenda(calendar.connection()), Q_SetorVenda(calendar.connection()),
      Q_ExcluiProduto(calendar.connection()), Q_AtualizaProduto(calendar.connection()),
      Q_ExcluiRegiao(calendar.connection()), Q_AtualizaRegiao(calendar.connection()),
      Q_ExcluiSetor(calendar.connection()), Q_AtualizaSetor(calendar.connection()),
      Q_AtualizaCotaVazia(calendar.connection()), Q_AtualizaCotaVaziaRegiao(calendar.connection()),
      Q_AtualizaCotaVaziaSetor(calendar.connection()), calendar_(calendar),
      connection_(calendar.connection()) {
    // FormCreate.
    setObjectName(QStringLiteral("F_CotaEstoqueComercialDetalhe"));
    // Separators and buttons go onto the inherited toolbar in this order.
    for (QWidget* item :
         std::initializer_list<QWidget*>{Template_Separator3, btnImportar, btnExportar, Template_Separator4,
                                         btnHistorico, Template_Separator5, btnVisualizar})
        addToolButton(item);
    // Each click handler is wrapped by ui::guard, like the other user-triggered slots below; the
    // import handler is passed its own button.
    connect(btnVisualizar, &QToolButton::clicked, this, ui::guard([this] { btnVisualizarClick(); }));
    connect(btnImportar, &QToolButton::clicked, this, ui::guard([this] { btnImportarClick(btnImportar); }));
    connect(btnExportar, &QToolButton::clicked, this, ui::guard([this] { btnExportarClick(); }));
    connect(btnHistorico, &QToolButton::clicked, this, ui::guard([this] { btnHistoricoClick(); }));

    // Object names are set after construction; the progress panel's style sheet selects it as
    // QFrame#pnlAguarde, so that name must stay.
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
                                                                 {grdSetorVenda, "grdSetorVenda"}})
        widget->setObjectName(QString::fromLatin1(name));

    // Header: the day's key, company and date; the campaign of a campaign day.
    auto* top = new QHBoxLayout(pnlTop);
    lblCodigoValor->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    lblCodigoValor->setMinimumWidth(80);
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

    // Products on the left, the breakdown on the right.
    auto* client = new QHBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    // The products box takes the spare width through stretch factor 1, while the breakdown box
    // keeps the fixed 569 pixels set next.
    client->addWidget(cxGroupBox1, 1);
    client->addWidget(rgGrupoRegiaoSetor);
    rgGrupoRegiaoSetor->setFixedWidth(569);
    for (QGroupBox* group : {cxGroupBox1, rgGrupoRegiaoSetor})
        group->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto* products = new QVBoxLayout(cxGroupBox1);
    Panel1->setFixedHeight(52);
    products->addWidget(Panel1);
    products->addWidget(grdProdutos, 1);
    // The line combo and the dynamic-filter box are placed by hand inside Panel1, not by a layout.
    // The event filter installed next calls Panel1Resize on every resize of the panel to refit
    // them.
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

    // The progress panel covers the product grid while rows load.
    pnlAguarde->setAutoFillBackground(true);
    // The overlay starts hidden and, while shown, is kept over the product grid's geometry by
    // resizeEvent.
    pnlAguarde->setStyleSheet(QStringLiteral("QFrame#pnlAguarde { background: #E5E5E5; }"));
    lblAguarde->setStyleSheet(QStringLiteral("color: grey; font-size: 32px;"));
    lblAguarde->setAlignment(Qt::AlignCenter);
    pnlAguarde->hide();
    // The view button stays hidden here and is hidden again on every FormShow.
    btnVisualizar->hide();

    // The inherited add, modify and delete menu items are hidden, and Expandir1 is added to the
    // second popup menu that the grids open.
    Adiciona1->setVisible(false);
    Modifica1->setVisible(false);
    Exclui1->setVisible(false);
    PopupMenu2->addAction(Expandir1);
    connect(Expandir1, &QAction::triggered, this, [this] { Expandir1Click(); });

    // Each query gets its SQL once here; parameters are bound before each open.
    Q_Parametros.setSql(quota::companyParameters());
    Q_VerificaCotaPosterior.setSql(quota::dayLockTest());
    Q_LinhaProduto.setSql(quota::activeProductLines());
    Q_Produto.setSql(quota::productQuotas());
    // Product edits go through Upd_Produto. The hooks tie the product query to the breakdown grid
    // and to the recalculation done before each post.
    Q_Produto.setUpdateObject(&Upd_Produto);
    Q_Produto.beforeOpen = [this](db::Dataset&) { Q_ProdutoBeforeOpen(); };
    Q_Produto.afterScroll = [this](db::Dataset&) { Q_ProdutoAfterScroll(); };
    Q_Produto.beforePost = [this](db::Dataset&) { Q_ProdutoBeforePost(); };
    Q_RegiaoVenda.setSql(quota::regionQuotas());
    Q_RegiaoVenda.setUpdateObject(&Upd_RegiaoVenda);
    Q_SetorVenda.setSql(quota::sectorQuotas());
    Q_SetorVenda.setUpdateObject(&UPD_SetorVenda);
    // Pairs each save query with its statement so one loop assigns all nine.
    const std::pair<db::Query*, QStringList> saveStatements[] = {
        {&Q_ExcluiProduto, quota::clearUnlistedProducts()},
        {&Q_AtualizaProduto, quota::writeProductQuota()},
        {&Q_ExcluiRegiao, quota::deleteUnlistedByRegion()},
        {&Q_AtualizaRegiao, quota::writeRegionQuota()},
        {&Q_ExcluiSetor, quota::deleteUnlistedBySector()},
        {&Q_AtualizaSetor, quota::writeSectorQuota()},
        {&Q_AtualizaCotaVazia, quota::fillSoldFromOrders()},
        {&Q_AtualizaCotaVaziaRegiao, quota::fillEmptyRegions()},
        {&Q_AtualizaCotaVaziaSetor, quota::fillEmptySectors()}};
    for (const auto& [statement, text] : saveStatements)
        statement->setSql(text);
    Q_RegiaoVenda.beforePost = [this](db::Dataset&) { Q_RegiaoVendaBeforePost(); };
    Q_SetorVenda.beforePost = [this](db::Dataset&) { Q_SetorVendaBeforePost(); };
    // After a breakdown post the focus goes to the next row, once the editor has closed.
    for (auto [rows, grid] :
         {std::pair{&Q_RegiaoVenda, grdRegiaoVenda}, std::pair{&Q_SetorVenda, grdSetorVenda}})
        rows->afterPost = [grid = grid](db::Dataset&) {
            // The move is queued with a zero-delay single shot whose context is the grid, so it is
            // dropped if the grid is destroyed first; on the last row there is no next row and
            // focus stays put.
            QTimer::singleShot(0, grid, [grid] {
                const int next = grid->focusedRow() + 1;
                if (grid->model() && next < grid->model()->rowCount())
                    grid->focusCell(next, grid->focusedColumn());
            });
        };
    // Both lists are defined from field lists and opened here; FormShow closes and reopens them on
    // every show.
    cds_Atualizacao.setFieldDefs(quota::pendingWriteFields());
    cds_Atualizacao.open();
    cds_Inconsistencias.setFieldDefs(quota::inconsistencyFields());
    cds_Inconsistencias.open();

    // The first build binds the grids to their queries; later builds from retranslateUi only
    // replace the columns.
    buildProductGrid();
    buildBreakdownGrids();

    // Combo positions match Q_LinhaProduto's record order, since fillLineCombo adds one item per
    // record, so the chosen index moves the line query to its record before the reload reads it.
    connect(cmbLinhaProduto, &QComboBox::activated, this, [this](int index) {
        ui::guarded([&] {
            if (Q_LinhaProduto.isActive() && index >= 0 && index < Q_LinhaProduto.recordCount())
                Q_LinhaProduto.moveTo(index);
            cmbLinhaProdutoCloseUp();
        });
    });
    // Leaving the combo also runs the close-up, which reloads only if the chosen line changed.
    cmbLinhaProduto->installEventFilter(this);
    connect(ckbFiltrarLinha, &QCheckBox::toggled, this, ui::guard([this] { ckbFiltrarLinhaClick(); }));
    connect(ckbFiltrosDinamicos, &QCheckBox::toggled, this,
            ui::guard([this] { ckbFiltrosDinamicosClick(); }));

    OnShow = [this] { FormShow(); };
    // The items dialog works over this form's cds_Inconsistencias, the same dataset btnVisualizar
    // later shows it with.
    F_CotaEstoqueComercialPlanilhaItens =
        std::make_unique<TF_CotaEstoqueComercialPlanilhaItens>(cds_Inconsistencias, this);
    // Sets the texts and builds the columns a second time. The mode is still empty here because
    // Q_Parametros opens only in FormShow.
    retranslateUi();
}

// The items dialog holds cds_Inconsistencias, a member of this form, so it is destroyed before
// anything else.
TF_CotaEstoqueComercialDetalhe::~TF_CotaEstoqueComercialDetalhe() {
    // FormDestroy; the datasets go after the grids bound to them.
    F_CotaEstoqueComercialPlanilhaItens.reset();
    // Hooks capturing this are cleared before member destruction starts, so no dataset event can
    // run form code during teardown.
    Q_Produto.beforeOpen = nullptr;
    Q_Produto.afterScroll = nullptr;
    Q_Produto.beforePost = nullptr;
    Q_RegiaoVenda.beforePost = nullptr;
    Q_SetorVenda.beforePost = nullptr;
    delete grdProdutos;
    delete grdRegiaoVenda;
    delete grdSetorVenda;
}

void TF_CotaEstoqueComercialDetalhe::retranslateUi() {
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(tr("Cota Estoque Comercial Detalhe"));
    btnImportar->setText(tr("&Importar"));
    btnImportar->setToolTip(tr("Importar planilha do Excel"));
    btnExportar->setText(tr("Exportar"));
    btnHistorico->setText(tr("&Histórico Alteração"));
    btnVisualizar->setText(tr("&Visualizar"));
    lblCodigo->setText(tr("Código"));
    lblEmpresa->setText(tr("Empresa"));
    lblData->setText(tr("Data"));
    lblCampanha->setText(tr("Campanha FIFO"));
    cxGroupBox1->setTitle(tr("Produtos"));
    ckbFiltrarLinha->setText(tr("Filtrar Linha"));
    ckbFiltrosDinamicos->setText(tr("Ativar os filtros dinâmicos da grade de dados"));
    // The check boxes are resized to their new text before Panel1Resize places the combo and
    // filter box by their widths.
    ckbFiltrosDinamicos->adjustSize();
    ckbFiltrarLinha->adjustSize();
    Expandir1->setText(tr("Expandir Grade"));
    // Any mode not starting with R titles the box for sectors, including the empty mode before the
    // parameters load.
    rgGrupoRegiaoSetor->setTitle(modoSegmentacao().startsWith(u'R') ? tr("Região Venda") : tr("Setor Venda"));
    // Captions and editability both change here, so the grids are rebuilt on each call.
    buildProductGrid();
    buildBreakdownGrids();
    Panel1Resize();
}

void TF_CotaEstoqueComercialDetalhe::resizeEvent(QResizeEvent* event) {
    TF_DetailGrid5::resizeEvent(event);
    // Keeps the shown overlay exactly over the product grid after the form is resized.
    if (pnlAguarde->isVisible())
        pnlAguarde->setGeometry(grdProdutos->geometry());
}

bool TF_CotaEstoqueComercialDetalhe::eventFilter(QObject* watched, QEvent* event) {
    // Both watched events are handled and then passed on to the base filter, so neither is
    // consumed.
    if (watched == Panel1 && event->type() == QEvent::Resize)
        ui::guarded([this] { Panel1Resize(); });
    if (watched == cmbLinhaProduto && event->type() == QEvent::FocusOut)
        ui::guarded([this] { cmbLinhaProdutoCloseUp(); });
    return TF_DetailGrid5::eventFilter(watched, event);
}

QString TF_CotaEstoqueComercialDetalhe::modoSegmentacao() const {
    // Empty until Q_Parametros holds a row, which isBreakdownMode treats as the product layout.
    return Q_Parametros.isActive() && !Q_Parametros.isEmpty()
               ? Q_Parametros.fieldByName("COTA_ESTOQUE_SEGMENTAR").asString()
               : QString();
}

void TF_CotaEstoqueComercialDetalhe::buildProductGrid() {
    using quota::Amount;
    using quota::amountColumn;
    // The product quantity is editable only on an open day, in the product layout and without
    // NO_Update. In a breakdown mode the region or sector grid carries the editable quantity
    // instead.
    const bool open = dayState_ == DayState::Open && !isBreakdownMode(modoSegmentacao()) && !NO_Update;
    ui::GridColumn code = amountColumn("CODIGO_PRODUTO", tr("Produto"), Amount::Plain, -1);
    code.width = 70;
    ui::GridColumn description;
    description.name = description.fieldName = QStringLiteral("DESCRICAO");
    description.caption = tr("Descrição");
    description.width = 300;
    description.focusable = false;
    // The trailing number of amountColumn picks, in order, one of the bands set below: quota,
    // campaign, sold, available.
    ui::GridColumn quota = amountColumn("QUANTIDADE", tr("Quantidade"), Amount::Quantity, 0);
    quota.name = QStringLiteral("grdProdutosDBBandedTableView1ColumnQTDE_COTA");
    quota.readOnly = !open;
    quota.focusable = open;
    if (open)
        quota.background = quota::kHighlight;
    ui::GridColumn weight = amountColumn("PESO", tr("Peso"), Amount::Weight, 0);
    weight.name = QStringLiteral("grdProdutosDBBandedTableView1ColumnPESO_COTA");
    ui::GridColumn campaignQuantity =
        amountColumn("QUANTIDADE_CAMPANHA", tr("Quantidade"), Amount::Quantity, 1);
    ui::GridColumn campaignWeight = amountColumn("PESO_CAMPANHA", tr("Peso"), Amount::Weight, 1);
    campaignQuantity.focusable = campaignWeight.focusable = true;
    ui::GridColumn available = amountColumn("QUANTIDADE_DISPO", tr("Quantidade"), Amount::Quantity, 3);
    available.name = QStringLiteral("grdProdutosDBBandedTableView1ColumnQTDE_DISPO");
    // The visibility test below excludes only Locked, so campaign days show the Disponível band
    // too.
    ui::GridColumn availableWeight = amountColumn("PESO_DISPO", tr("Peso"), Amount::Weight, 3);
    // The "Disponível" band shows on an open day of the product layout only.
    available.visible = availableWeight.visible =
        dayState_ != DayState::Locked && !isBreakdownMode(modoSegmentacao());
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
    // Sorting and filtering follow the current filter state, so a rebuild keeps what
    // HabilitaFiltrosGrade last set.
    for (ui::GridColumn& column : columns) {
        column.sortingAllowed = filtrosDinamicosAtivos;
        column.filteringAllowed = filtrosDinamicosAtivos;
    }
    grdProdutos->setBands({tr("Cota Estoque"), tr("Campanha"), tr("Vendido"), tr("Disponível")});
    // The first call binds the grid to Q_Produto and installs the cell colour and popup; later
    // calls only replace the columns.
    if (grdProdutos->model()) {
        grdProdutos->setColumns(columns);
    } else {
        grdProdutos->bind(Q_Produto, columns);
        grdProdutos->setPostEdits(true);
        grdProdutos->setEnterMovesDownColumn(2);
        // Each row is coloured by its own QUANTIDADE_DISPO value, read from the dataset by row
        // position.
        grdProdutos->setCellColor([this](int position, int) {
            return quota::availabilityColor(
                Q_Produto.valueAt(position, Q_Produto.fieldByName("QUANTIDADE_DISPO").index()));
        });
        grdProdutos->setPopup([this](const QPoint& at) { PopupMenu2->popup(at + QPoint(10, -20)); });
    }
    grdProdutos->setSortOnHeaderClick(filtrosDinamicosAtivos);
    // Columns stretch to the full width in the product layout; beside the breakdown box they keep
    // their widths, and the description column is always user-resizable.
    grdProdutos->view()->horizontalHeader()->setSectionResizeMode(
        isBreakdownMode(modoSegmentacao()) ? QHeaderView::Interactive : QHeaderView::Stretch);
    grdProdutos->view()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
}

void TF_CotaEstoqueComercialDetalhe::buildBreakdownGrids() {
    using quota::Amount;
    using quota::amountColumn;
    // The mode is not tested here: both breakdown grids are built, and layOut shows only the one
    // the mode needs.
    const bool open = dayState_ == DayState::Open && !NO_Update;
    const std::pair<ui::DataGrid*, db::Query*> grids[] = {{grdRegiaoVenda, &Q_RegiaoVenda},
                                                          {grdSetorVenda, &Q_SetorVenda}};
    for (const auto& [grid, rows] : grids) {
        // The two grids differ only in key column and column names.
        const bool regions = grid == grdRegiaoVenda;
        ui::GridColumn name;
        name.name = name.fieldName = QStringLiteral("NOME");
        name.caption = tr("Nome");
        name.width = 160;
        name.focusable = false;
        name.sortOrder = ui::SortOrder::Ascending;
        ui::GridColumn key = amountColumn(regions ? "SEQUENCIAL_REGIAO_VENDA" : "SEQUENCIAL_SETOR_VENDA",
                                          QString(), Amount::Plain, -1);
        key.visible = false;
        ui::GridColumn quota = amountColumn("QUANTIDADE_INICIAL", tr("Qtde."), Amount::Quantity, 0);
        quota.name = regions ? QStringLiteral("grdRegiaoVendaDBBTVQUANTIDADE_INICIAL")
                             : QStringLiteral("grdSetorVendaDBBTVQUANTIDADE_INICIAL");
        quota.readOnly = !open;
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
            grid->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
            db::Query* source = rows;
            // The lambda captures a plain pointer copy, not the structured binding, so it keeps a
            // valid query after the loop ends.
            grid->setCellColor([source](int position, int) {
                return quota::availabilityColor(
                    source->valueAt(position, source->fieldByName("QUANTIDADE_DISPONIVEL").index()));
            });
            grid->setPopup([this](const QPoint& at) { PopupMenu2->popup(at + QPoint(10, -20)); });
        }
    }
}

void TF_CotaEstoqueComercialDetalhe::FormShow() {
    TF_DetailGrid5::FormShow();
    setWindowState(windowState() | Qt::WindowMaximized);
    db::Query& day = *MainTable;

    // Filters, line filter and chosen line are reset on every show, so the first load starts
    // unfiltered.
    filtrosDinamicosAtivos = false;
    filtroLinhaAtivo = false;
    HabilitaFiltrosGrade(false);
    ckbFiltrarLinha->setChecked(false);
    cmbLinhaProduto->setCurrentIndex(-1);
    linhaSelecionada = 0;

    Q_Parametros.close();
    // Parameters are read per company, taken from the day row.
    Q_Parametros.param("codigo_empresa").setFloat(day.fieldByName("Empresa").asFloat());
    Q_Parametros.open();
    const QDate date = day.fieldByName("Data").asDateTime().date();
    // Validation type D uses the day's own date. Any other type, or no parameter row, uses the
    // server's date, both at midnight.
    vDataCota = !Q_Parametros.isEmpty() && Q_Parametros.fieldByName("tipo_validacao_cota").asString() == "D"
                    ? QDateTime(date, QTime(0, 0))
                    : QDateTime(DataServidor(connection_).date(), QTime(0, 0));

    Q_VerificaCotaPosterior.close();
    Q_VerificaCotaPosterior.param("codigo_empresa").setFloat(day.fieldByName("Empresa").asFloat());
    Q_VerificaCotaPosterior.param("data").setDate(date);
    Q_VerificaCotaPosterior.param("id_disponibilidade_venda").setFloat(day.fieldByName("Código").asFloat());
    Q_VerificaCotaPosterior.open();
    // Any row from the lock test locks the day, turning off saving and importing.
    const bool locked = !Q_VerificaCotaPosterior.isEmpty();
    B_Grava->setEnabled(!locked);
    btnImportar->setEnabled(!locked);
    // A campaign day is never locked by the test, and is read-only all the same (below).
    const bool campaign = !day.fieldByName("ID_CAMPANHA_FIFO").isNull();
    // Campaign takes precedence over locked. dayState_ must be set before layOut, whose
    // retranslateUi reads it to decide which columns are editable.
    dayState_ = campaign ? DayState::Campaign : locked ? DayState::Locked : DayState::Open;

    // The header shows the calendar's row and company.
    lblCodigoValor->setText(ui::displayText(day.fieldByName("Código").value(), {}));
    // The company name comes from the calendar's company query and is empty when that query is
    // closed or has no row.
    edtEmpresa->setText(calendar_.Q_Empresa.isActive() && !calendar_.Q_Empresa.isEmpty()
                            ? calendar_.Q_Empresa.fieldByName("razao_social").asString()
                            : QString());
    edtCampanha->setText(day.fieldByName("Campanha").asString());
    edtData->setDataField(&day, QStringLiteral("Data"));
    FirstTabField = edtData;

    layOut();

    // Lets the laid-out form paint before the lists are reset and the product rows load.
    QApplication::processEvents();
    for (db::Dataset* list : {&cds_Atualizacao, &cds_Inconsistencias}) {
        list->close();
        list->open();
    }
    btnVisualizar->hide();

    CarregaDados(true);

    // The date can be edited only while the day row is being inserted.
    edtData->setEnabled(day.state() == db::DatasetState::Insert);
    // Only the region mode also offers .xlsx files.
    OpenDialogFilter = modoSegmentacao() == QLatin1String("R")
                           ? tr("Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|Arquivos do "
                                "Excel(xlsx)|*.xlsx")
                           : tr("Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm");
    // A transaction is started only when none is open, so the form's writes run inside one.
    if (!connection_.inTransaction())
        connection_.startTransaction();

    PnCampanha->setVisible(campaign);
    // These overrides run after the lock test has enabled saving and importing. They also turn off
    // new rows and export.
    if (campaign) {
        B_Grava->setEnabled(false);
        B_Novo->setEnabled(false);
        btnImportar->setEnabled(false);
        btnExportar->setEnabled(false);
    }
}

void TF_CotaEstoqueComercialDetalhe::layOut() {
    const QString mode = modoSegmentacao();
    const bool breakdown = isBreakdownMode(mode);
    rgGrupoRegiaoSetor->setVisible(breakdown);
    grdRegiaoVenda->setVisible(breakdown && mode.startsWith(u'R'));
    grdSetorVenda->setVisible(breakdown && !mode.startsWith(u'R'));
    // Without a breakdown, both breakdown queries are closed so no rows stay bound to the hidden
    // grids.
    if (!breakdown) {
        Q_RegiaoVenda.close();
        Q_SetorVenda.close();
    }
    // The columns follow the day's state, the mode and the user's update right.
    retranslateUi();
}

void TF_CotaEstoqueComercialDetalhe::setProgress(int position) {
    ProgressBar1->setValue(position);
    // processEvents lets the bar repaint while the caller keeps the event loop busy with queries.
    QApplication::processEvents();
}

void TF_CotaEstoqueComercialDetalhe::CarregaDados(bool PrimeiraCarga) {
    // The flag stops afterScroll and the line combo from reacting while the product query opens
    // and moves; it is cleared on every path before any rethrow.
    abrindoQueryProduto = true;
    std::exception_ptr failure;
    try {
        // Pending product edits are saved first, since closing the query would discard them.
        if (Q_Produto.isActive() && Q_Produto.updatesPending())
            B_GravaClick(nullptr);
        Q_Produto.close();
        QApplication::processEvents();
        HabilitaFiltrosGrade(false);

        showProgress(tr("Aguarde, carregando os dados ..."));
        setProgress(15);

        Q_Produto.close();
        Q_Produto.param("TIPO_COTACAO").setText(modoSegmentacao());
        const bool lineFilter =
            ckbFiltrarLinha->isChecked() && Q_LinhaProduto.isActive() && !Q_LinhaProduto.isEmpty();
        // 0 means no line filter, used when the box is unchecked or no line record is current. The
        // line comes from Q_LinhaProduto's current record, not from the combo's item data.
        Q_Produto.param("SEQUENCIAL_LINHA")
            .setInteger(lineFilter ? Q_LinhaProduto.fieldByName("sequencial_linha").asInteger() : 0);
        Q_Produto.open();
        setProgress(33);
    } catch (...) {
        // A failure is held so the steps below still run: the overlay is hidden and the flag
        // cleared before the error is rethrown. The breakdown is then not opened.
        failure = std::current_exception();
    }
    // On the first load FormShow has just cleared filtrosDinamicosAtivos, so filters are turned
    // off.
    if (PrimeiraCarga) {
        setProgress(66);
        HabilitaFiltrosGrade(filtrosDinamicosAtivos);
    } else if (FiltrosDinamicosMarcados()) {
        lblAguarde->setText(tr("Aguarde, preparando os filtros dinâmicos ..."));
        QApplication::processEvents();
        if (Q_Produto.isActive()) {
            Q_Produto.last();
            Q_Produto.first();
        }
        setProgress(66);
        // The returned state is stored so later grid rebuilds keep the same sorting and filtering.
        filtrosDinamicosAtivos = HabilitaFiltrosGrade(true);
    } else {
        filtrosDinamicosAtivos = HabilitaFiltrosGrade(false);
    }
    hideProgress();
    abrindoQueryProduto = false;
    if (failure)
        std::rethrow_exception(failure);
    // Reached only after a load that did not fail; it also focuses the first breakdown row.
    abreBreakdown();
}

bool TF_CotaEstoqueComercialDetalhe::FiltrosDinamicosMarcados() const {
    return ckbFiltrosDinamicos->isChecked();
}

// Needs grdProdutos already bound, as the constructor's first build ensures. Copies the current
// columns, sets sorting and filtering on each, and returns Value so callers can store it in
// filtrosDinamicosAtivos.
bool TF_CotaEstoqueComercialDetalhe::HabilitaFiltrosGrade(bool Value) {
    QList<ui::GridColumn> columns = grdProdutos->model()->columns();
    for (ui::GridColumn& column : columns) {
        column.sortingAllowed = Value;
        column.filteringAllowed = Value;
    }
    grdProdutos->setColumns(columns);
    grdProdutos->setSortOnHeaderClick(Value);
    return Value;
}

// Runs on every open of Q_Produto and binds the day's key, campaign, date and company from
// MainTable's current row.
void TF_CotaEstoqueComercialDetalhe::Q_ProdutoBeforeOpen() {
    db::Query& day = *MainTable;
    Q_Produto.param("ID_DISPONIBILIDADE_VENDA").setFloat(day.fieldByName("Código").asFloat());
    Q_Produto.param("ID_CAMPANHA_FIFO").setFloat(day.fieldByName("ID_CAMPANHA_FIFO").asFloat());
    Q_Produto.param("VIGENCIA_FINAL").setDateTime(day.fieldByName("Data").asDateTime());
    Q_Produto.param("CODIGO_EMPRESA").setFloat(day.fieldByName("Empresa").asFloat());
}

void TF_CotaEstoqueComercialDetalhe::Q_ProdutoAfterScroll() {
    // Muted while CarregaDados opens and moves the query, which opens the breakdown itself once at
    // the end.
    if (abrindoQueryProduto)
        return;
    abreBreakdown();
}

void TF_CotaEstoqueComercialDetalhe::abreBreakdown() {
    const QString mode = modoSegmentacao();
    if (!isBreakdownMode(mode) || !Q_Produto.isActive())
        return;
    // With no product rows, the breakdown opens for id 0.
    const double productQuotaId =
        Q_Produto.isEmpty() ? 0 : Q_Produto.fieldByName("ID_DISPONIBILIDADE_PRODUTO").asFloat();
    const bool regions = mode.startsWith(u'R');
    db::Query& rows = regions ? Q_RegiaoVenda : Q_SetorVenda;
    rows.close();
    // Only the sector query takes the company.
    if (!regions)
        rows.param("CODIGO_EMPRESA").setFloat(MainTable->fieldByName("Empresa").asFloat());
    rows.param("ID_DISPONIBILIDADE_PRODUTO").setFloat(productQuotaId);
    rows.open();
    ui::DataGrid* grid = regions ? grdRegiaoVenda : grdSetorVenda;
    // Focus lands on the first row's quantity column so typing can start there.
    if (!rows.isEmpty())
        grid->focusCell(0, grid->model()->columnOfField(QStringLiteral("QUANTIDADE_INICIAL")));
}

void TF_CotaEstoqueComercialDetalhe::Q_ProdutoBeforePost() {
    db::Field& quantity = Q_Produto.fieldByName("QUANTIDADE");
    const double sold = Q_Produto.fieldByName("QUANTIDADE_VENDA").asFloat();
    // Clearing a quota that was positive while units are sold is turned into the sold quantity.
    // Old 100, new 0, sold 30 gives 30, so the available amount ends at 0 less any campaign units.
    // A null entry, or no sales, keeps the typed value.
    if (quantity.oldValue().toDouble() > 0 && !quantity.isNull() && quantity.asFloat() == 0 && sold > 0) {
        ui::Prompts::current().show(
            ui::MessageKind::Warning,
            tr("Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será "
               "utilizado a Quantidade Vendida."));
        quantity.setFloat(sold);
    }
    {
        // Weight is recalculated from the final quantity and the product key; with no result row,
        // PESO keeps its previous value.
        db::Query weight(connection_);
        weight.setSql(quota::productWeight());
        weight.param("QUANTIDADE").setFloat(quantity.asFloat());
        weight.param("SEQUENCIAL_PRODUTO").setFloat(Q_Produto.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
        weight.open();
        if (!weight.isEmpty())
            Q_Produto.fieldByName("PESO").setValue(weight.fieldByName("PESO_CALCULADO").value());
    }
    auto number = [this](const char* field) { return Q_Produto.fieldByName(QLatin1String(field)).asFloat(); };
    // Available is quota less campaign less sold, for quantity and weight alike: 100 − 20 − 30
    // leaves 50.
    Q_Produto.fieldByName("QUANTIDADE_DISPO")
        .setFloat(number("QUANTIDADE") - number("QUANTIDADE_CAMPANHA") - number("QUANTIDADE_VENDA"));
    Q_Produto.fieldByName("PESO_DISPO")
        .setFloat(number("PESO") - number("PESO_CAMPANHA") - number("PESO_VENDA"));
}

// One item per line record in record order, with the line key as item data; the activated handler
// relies on this order.
void TF_CotaEstoqueComercialDetalhe::fillLineCombo() {
    cmbLinhaProduto->clear();
    for (int row = 0; row < Q_LinhaProduto.recordCount(); ++row)
        cmbLinhaProduto->addItem(
            Q_LinhaProduto.valueAt(row, Q_LinhaProduto.fieldByName("descricao").index()).toString(),
            Q_LinhaProduto.valueAt(row, Q_LinhaProduto.fieldByName("sequencial_linha").index()));
}

void TF_CotaEstoqueComercialDetalhe::cmbLinhaProdutoCloseUp() {
    // Ignored while products load, so a focus-out during a reload does not start another.
    if (abrindoQueryProduto)
        return;
    const int chosen = cmbLinhaProduto->currentIndex() >= 0 ? cmbLinhaProduto->currentData().toInt() : 0;
    if (chosen == linhaSelecionada)
        return;
    // linhaSelecionada changes only after the reload returns, so a failed reload is tried again at
    // the next close-up.
    CarregaDados(false);
    linhaSelecionada = chosen;
}

// CarregaDados(false) reads the box through FiltrosDinamicosMarcados and turns filters on or off
// to match.
void TF_CotaEstoqueComercialDetalhe::ckbFiltrosDinamicosClick() {
    CarregaDados(false);
}

// The combo takes what is left of Panel1 after its own left offset, the filter box and a 20-pixel
// margin, kept between 100 and 400. A 700-pixel panel with the combo at 8 and a 300-pixel box
// gives 372. A 400-pixel panel gives 72, raised to 100. The box then sits 10 pixels right of the
// combo on the same line.
void TF_CotaEstoqueComercialDetalhe::Panel1Resize() {
    const int available = Panel1->width() - cmbLinhaProduto->x() - ckbFiltrosDinamicos->width() - 20;
    cmbLinhaProduto->setFixedWidth(std::clamp(available, 100, 400));
    ckbFiltrosDinamicos->move(cmbLinhaProduto->x() + cmbLinhaProduto->width() + 10, cmbLinhaProduto->y());
}

// Opens the items dialog modally over the rows held in cds_Inconsistencias.
void TF_CotaEstoqueComercialDetalhe::btnVisualizarClick() {
    F_CotaEstoqueComercialPlanilhaItens->exec();
}
