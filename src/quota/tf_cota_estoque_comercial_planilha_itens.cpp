/*
 * Shows the dataset it is given in a grid filling the dialog: the product code, then the quantity
 * and weight entered beside those sold, with titles and columns rebuilt whenever the language
 * changes.
 */
#include "tf_cota_estoque_comercial_planilha_itens.h"

#include "quota_formats.h"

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
    // The grid is bound with no columns; retranslateUi, called next, supplies them.
    cxGrid1->bind(dsr_ItensPlanilha, {});
    retranslateUi();
}

void TF_CotaEstoqueComercialPlanilhaItens::changeEvent(QEvent* event) {
    // Rebuilding the columns here re-applies translated titles and bands at runtime.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialPlanilhaItens::retranslateUi() {
    setWindowTitle(tr("Itens da Planilha"));
    using quota::Amount;
    using quota::amountColumn;
    ui::GridColumn code = amountColumn("CODIGO_PRODUTO", tr("Código Produto"), Amount::Plain, -1);
    code.width = 120;
    // Index 0 is the untitled first band set below, so the code column sits alone over no heading.
    code.band = 0;
    cxGrid1->setBands({QString(), tr("Informado"), tr("Vendido")});
    // Quantity and weight appear twice, under different bands, with the same titles.
    cxGrid1->setColumns({code, amountColumn("QUANTIDADE", tr("Quantidade"), Amount::Quantity, 1),
                         amountColumn("PESO", tr("Peso"), Amount::Weight, 1),
                         amountColumn("QUANTIDADE_VENDA", tr("Quantidade"), Amount::Quantity, 2),
                         amountColumn("PESO_VENDA", tr("Peso"), Amount::Weight, 2)});
}
