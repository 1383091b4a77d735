// Planning the day from the screen: a copy of another day and a split of product totals over
// regions or sectors, each chosen in a dialog, previewed by the day and written only when
// the user confirms.
#include "screens/tf_cota_estoque_comercial_copia_dia.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "screens/tf_cota_estoque_comercial_previa_plano.h"
#include "screens/tf_cota_estoque_comercial_rateio.h"
#include "ui/prompts.h"

std::vector<std::pair<int, QString>> TF_CotaEstoqueComercialDetalhe::linhasDeProduto() {
    // The line box's rows follow the box: they are read anew only while it lists nothing.
    if (cmbLinhaProduto->count() == 0)
        return day_.productLines();
    std::vector<std::pair<int, QString>> lines;
    for (int index = 0; index < cmbLinhaProduto->count(); ++index)
        lines.emplace_back(cmbLinhaProduto->itemData(index).toInt(), cmbLinhaProduto->itemText(index));
    return lines;
}

void TF_CotaEstoqueComercialDetalhe::btnCopiarDiaClick() {
    typed_.commitOpenCells();
    const std::vector<quota::SourceDay> sources = day_.copySources();
    if (sources.empty()) {
        ui::Prompts::current().show(ui::MessageKind::Information,
                                    tr("Não há outro dia desta empresa de onde copiar as cotas."));
        return;
    }
    const QDate date = MainTable->fieldByName(QStringLiteral("Data")).asDateTime().date();
    TF_CotaEstoqueComercialCopiaDia choice(sources, quota::QuotaDay::proposedSource(sources, date),
                                           linhasDeProduto(), chosenLine(), this);
    if (!ui::Prompts::current().confirm(choice))
        return;
    typed_.saveIfTyped();
    aplicaPlano(day_.planCopy(choice.options()),
                tr("Copiar as cotas do dia %1").arg(choice.cmbDiaOrigem->currentText()));
}

void TF_CotaEstoqueComercialDetalhe::btnRatearClick() {
    typed_.saveIfTyped();
    std::optional<TF_CotaEstoqueComercialRateio::Product> product;
    const db::Query& rows = day_.Q_Produto;
    if (rows.isActive() && !rows.isEmpty())
        product = TF_CotaEstoqueComercialRateio::Product{
            rows.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat(),
            rows.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString() + QStringLiteral(" - ") +
                rows.fieldByName(QStringLiteral("DESCRICAO")).asString(),
            rows.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()};
    TF_CotaEstoqueComercialRateio choice(product, linhasDeProduto(), chosenLine(), !day_.regionMode(), this);
    if (!ui::Prompts::current().confirm(choice))
        return;
    aplicaPlano(day_.planSplit(choice.options()), choice.windowTitle());
}

void TF_CotaEstoqueComercialDetalhe::aplicaPlano(const quota::QuotaPlan& plan, const QString& title) {
    if (plan.quotas.empty()) {
        ui::Prompts::current().show(ui::MessageKind::Information,
                                    tr("Não há cotas a gravar com essa escolha."));
        return;
    }
    TF_CotaEstoqueComercialPreviaPlano preview(plan, title, this);
    if (!ui::Prompts::current().confirm(preview))
        return;
    std::exception_ptr failure;
    try {
        day_.writePlan(plan);
    } catch (...) {
        failure = std::current_exception();
    }
    // Written or found outdated, the rows show what is stored now.
    CarregaDados(false);
    if (failure)
        std::rethrow_exception(failure);
}
