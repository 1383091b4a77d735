#include "screens/tf_historico_alteracao_cota_comercial.h"

#include "engine/quota_history_statements.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

using History = TF_HistoricoAlteracaoCotaComercial;

ui::GridColumn textColumn(const QString& field, const QString& caption, int width) {
    ui::GridColumn column;
    column.name = column.fieldName = field;
    column.caption = caption;
    column.width = width;
    return column;
}

// The grid has no group rows: the group fields lead the columns, in group level order, each
// shown once at the head of its group, and the statements list the rows in that order, so
// every group shows whole and expanded. The columns fit the window as it opens.
QList<ui::GridColumn> historyColumns(QList<ui::GridColumn> groups, const ui::GridColumn& description) {
    for (ui::GridColumn& group : groups)
        group.groupsRows = true;
    // The long captions take two lines, so the figures under them need no more room than theirs.
    ui::GridColumn previous = textColumn(QStringLiteral("VALOR_ANTERIOR"),
                                         History::tr("Quantidade Anterior").replace(u' ', u'\n'), 75);
    ui::GridColumn current =
        textColumn(QStringLiteral("VALOR_ATUAL"), History::tr("Quantidade Atual").replace(u' ', u'\n'), 75);
    previous.alignment = current.alignment = Qt::AlignRight | Qt::AlignVCenter;
    groups << description << textColumn(QStringLiteral("DATA_ALTERACAO"), History::tr("Data"), 120)
           << textColumn(QStringLiteral("USUARIO"), History::tr("Usuário"), 90)
           << textColumn(QStringLiteral("NOME_CAMPO"), History::tr("Campo"), 100) << previous << current;
    return groups;
}

// Each column as wide as what it shows, the product column taking what the window has left;
// the user may widen any of them.
void fitToWindow(ui::DataGrid& grid, int stretchingColumn) {
    QHeaderView* header = grid.view()->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    grid.view()->resizeColumnsToContents();
    header->setSectionResizeMode(stretchingColumn, QHeaderView::Stretch);
}

} // namespace

TF_HistoricoAlteracaoCotaComercial::TF_HistoricoAlteracaoCotaComercial(db::Connection& connection,
                                                                       double pParametroSQL,
                                                                       const QString& pTipoCotaSegmentar,
                                                                       QWidget* AOwner)
    : TF_Single_Form5(AOwner), pgctrlGrids(new QStackedWidget(content())),
      tbProdutos(new QWidget(pgctrlGrids)), tbRegiaoSetor(new QWidget(pgctrlGrids)),
      grdHistoricoProduto(new ui::DataGrid(tbProdutos)),
      grdHistoricoRegiao_e_Setor(new ui::DataGrid(tbRegiaoSetor)), qryProduto(connection),
      qryRegiaoSetor(connection) {
    setObjectName(QStringLiteral("F_HistoricoAlteracaoCotaComercial"));
    resize(874, 426);
    for (auto [widget, name] : std::initializer_list<std::pair<QObject*, const char*>>{
             {pgctrlGrids, "pgctrlGrids"},
             {tbProdutos, "tbProdutos"},
             {tbRegiaoSetor, "tbRegiaoSetor"},
             {grdHistoricoProduto, "grdHistoricoProduto"},
             {grdHistoricoRegiao_e_Setor, "grdHistoricoRegiao_e_Setor"}})
        widget->setObjectName(QString::fromLatin1(name));
    for (auto [page, grid] :
         {std::pair{tbProdutos, grdHistoricoProduto}, std::pair{tbRegiaoSetor, grdHistoricoRegiao_e_Setor}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        pgctrlGrids->addWidget(page);
    }
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgctrlGrids);

    qryProduto.setSql(quota::productHistory());
    qryRegiaoSetor.setSql(quota::regionSectorHistory());
    grdHistoricoProduto->bind(qryProduto, {});
    grdHistoricoRegiao_e_Setor->bind(qryRegiaoSetor, {});

    const QString mode = pTipoCotaSegmentar.left(1);
    if (mode == u"R" || mode == u"S") {
        pgctrlGrids->setCurrentWidget(tbRegiaoSetor);
        qryRegiaoSetor.param("ID_DISPONIBILIDADE_VENDA").setFloat(pParametroSQL);
        qryRegiaoSetor.param("TIPO_COTA").setText(mode);
        qryRegiaoSetor.open();
        if (!qryRegiaoSetor.isEmpty())
            descriptionCaption_ = qryRegiaoSetor.fieldByName("CAPTION_FIELD").asString();
    } else {
        pgctrlGrids->setCurrentWidget(tbProdutos);
        if (mode == u"P") {
            qryProduto.param("ID_DISPONIBILIDADE_VENDA").setFloat(pParametroSQL);
            qryProduto.open();
        }
    }
    retranslateUi();
}

TF_HistoricoAlteracaoCotaComercial::~TF_HistoricoAlteracaoCotaComercial() {
    // The grids go before the queries they show.
    delete grdHistoricoProduto;
    delete grdHistoricoRegiao_e_Setor;
}

void TF_HistoricoAlteracaoCotaComercial::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Histórico Alteração Cota Estoque Comercial"));
    const ui::GridColumn line = textColumn(QStringLiteral("LINHA_DESCRICAO"), tr("Linha"), 110);
    grdHistoricoProduto->setColumns(
        historyColumns({line}, textColumn(QStringLiteral("DESCRICAO"), tr("Produto"), 220)));
    fitToWindow(*grdHistoricoProduto, 1);
    ui::GridColumn description =
        textColumn(QStringLiteral("DESCRICAO"),
                   descriptionCaption_.isEmpty() ? tr("Descrição") : descriptionCaption_, 110);
    description.name = QStringLiteral("cxGridDBColumnDESCRICAO");
    grdHistoricoRegiao_e_Setor->setColumns(
        historyColumns({line, textColumn(QStringLiteral("PRODUTO"), tr("Produto"), 170)}, description));
    fitToWindow(*grdHistoricoRegiao_e_Setor, 1);
}
