/*
 * Shows, in a grid, the rows of a dataset the caller passes in: products with their quantities and
 * weights as informed, as sold and as reserved by campaign, under one band for each. The columns
 * are built in retranslateUi rather than in the constructor, so their captions follow a language
 * change. showBreakdown also rebuilds them to show or hide the region or sector column.
 */
#include "screens/tf_cota_estoque_comercial_planilha_itens.h"

#include "screens/quota_formats.h"

#include <QEvent>
#include <QVBoxLayout>

TF_CotaEstoqueComercialPlanilhaItens::TF_CotaEstoqueComercialPlanilhaItens(db::Dataset& dsr_ItensPlanilha,
                                                                           QWidget* parent)
    : QDialog(parent), cxGrid1(new ui::DataGrid(this)) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPlanilhaItens"));
    resize(886, 528);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
    // The columns are not given here; retranslateUi supplies them right after.
    cxGrid1->bind(dsr_ItensPlanilha, {});
    retranslateUi();
}

void TF_CotaEstoqueComercialPlanilhaItens::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// mode_ starts empty, so the region or sector column stays hidden until a mode of R or S is set
// here.
void TF_CotaEstoqueComercialPlanilhaItens::showBreakdown(const QString& mode) {
    mode_ = mode;
    retranslateUi();
}

void TF_CotaEstoqueComercialPlanilhaItens::retranslateUi() {
    setWindowTitle(tr("Itens da Planilha"));
    using quota::Amount;
    using quota::amountColumn;
    ui::GridColumn code = amountColumn("CODIGO_PRODUTO", tr("Código Produto"), Amount::Plain, 0);
    code.width = 110;
    ui::GridColumn description;
    description.name = description.fieldName = QStringLiteral("DESCRICAO_PRODUTO");
    description.caption = tr("Produto");
    description.width = 220;
    description.band = 0;
    ui::GridColumn part;
    // With S the column reads the sector name, and with anything else the region name. It is
    // hidden unless the mode is R or S.
    part.name = part.fieldName =
        mode_ == u"S" ? QStringLiteral("NOME_SETOR_VENDA") : QStringLiteral("NOME_REGIAO_VENDA");
    part.caption = mode_ == u"S" ? tr("Setor") : tr("Região");
    part.width = 140;
    part.band = 0;
    part.visible = mode_ == u"R" || mode_ == u"S";
    // The campaign's reserve is part of what a quota must cover: a product short of it alone
    // shows why here.
    cxGrid1->setBands({QString(), tr("Informado"), tr("Vendido"), tr("Campanha")});
    // The last argument of amountColumn places a column under the band with that index, as
    // description and part are set to band 0 by hand: 1 is as informed, 2 as sold, 3 as reserved
    // by campaign.
    cxGrid1->setColumns({code, description, part,
                         amountColumn("QUANTIDADE", tr("Quantidade"), Amount::Quantity, 1),
                         amountColumn("PESO", tr("Peso"), Amount::Weight, 1),
                         amountColumn("QUANTIDADE_VENDA", tr("Quantidade"), Amount::Quantity, 2),
                         amountColumn("PESO_VENDA", tr("Peso"), Amount::Weight, 2),
                         amountColumn("QUANTIDADE_CAMPANHA", tr("Quantidade"), Amount::Quantity, 3),
                         amountColumn("PESO_CAMPANHA", tr("Peso"), Amount::Weight, 3)});
}
