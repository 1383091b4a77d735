// Editing the day's grids as the user types, pastes, fills down, undoes and redoes: which
// cells take quotas and why the others do not, the grids' editing commands in the popup menu,
// and the live warning of a quota below what is sold.
#include "db/display_format.h"
#include "screens/quota_formats.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "ui/error_guard.h"

QString TF_CotaEstoqueComercialDetalhe::motivoRecusa(quota::TypingRefusal refusal) const {
    using quota::TypingRefusal;
    switch (refusal) {
    case TypingRefusal::DayLocked:
        return tr("dia bloqueado");
    case TypingRefusal::CampaignDay:
        return tr("dia de campanha");
    case TypingRefusal::NoUpdateRight:
        return tr("sem direito de alteração");
    case TypingRefusal::SumOfParts:
        return modoSegmentacao().startsWith(u'S') ? tr("soma dos setores") : tr("soma das regiões");
    case TypingRefusal::Negative:
        return tr("cota negativa");
    }
    return {};
}

// Puts a grid into spreadsheet editing, with the popup menu, the typing rule and the warning after
// values land; partRow is true for the region or sector grids and false for the product grid.
void TF_CotaEstoqueComercialDetalhe::ligaEdicaoPlanilha(ui::DataGrid& grid, bool partRow) {
    grid.setSpreadsheetEditing(true);
    grid.setPopup([this, &grid](const QPoint& at) { grid.popupMenu(*PopupMenu2, at + QPoint(10, -20)); });
    // An empty text accepts the typed value, any other text is the reason it is refused; the row
    // and column are ignored, so one rule covers every editable cell.
    grid.editing()->setRule([this](int, int, const QVariant& value) {
        const std::optional<quota::TypingRefusal> refusal = quota::typedQuotaRefusal(value.toDouble());
        return refusal ? motivoRecusa(*refusal) : QString();
    });
    connect(grid.editing(), &ui::GridEditing::valuesApplied, this,
            [this, partRow](const std::vector<int>& positions) {
                ui::guarded([&] { avisaCotasAplicadas(partRow, positions); });
            });
}

// The campaign reservation is named only when it is nonzero; the missing amount comes from
// shortfall.missing(), all amounts in the quantity format.
QString TF_CotaEstoqueComercialDetalhe::textoFalta(const quota::Shortfall& shortfall) {
    const auto amount = [](double value) { return db::displayText(value, quota::kQuantityFormat); };
    return shortfall.reserved != 0
               ? tr("Cota %1 abaixo do vendido (%2) mais o reservado em campanhas (%3): faltam %4.")
                     .arg(amount(shortfall.quota), amount(shortfall.sold), amount(shortfall.reserved),
                          amount(shortfall.missing()))
               : tr("Cota %1 abaixo do vendido (%2): faltam %3.")
                     .arg(amount(shortfall.quota), amount(shortfall.sold), amount(shortfall.missing()));
}

void TF_CotaEstoqueComercialDetalhe::avisaCotaDigitada(ui::DataGrid& grid, bool partRow, int position,
                                                       int column, const QString& text) {
    // Only the quota column is checked: QUANTIDADE_INICIAL on region or sector rows, QUANTIDADE on
    // product rows, compared case-insensitively; a grid without a model gives an empty field name
    // and returns here.
    const QString field = grid.model() ? grid.model()->column(column).fieldName : QString();
    if (field.compare(partRow ? QStringLiteral("QUANTIDADE_INICIAL") : QStringLiteral("QUANTIDADE"),
                      Qt::CaseInsensitive) != 0)
        return;
    const std::optional<quota::Shortfall> shortfall = day_.typedShortfall(partRow, position, text);
    // Without a shortfall the open editor's mark and the status line are both cleared.
    if (!shortfall) {
        grid.markOpenEditor({});
        lblAvisoCota->hide();
        return;
    }
    const QString warning = textoFalta(*shortfall);
    grid.markOpenEditor(warning);
    lblAvisoCota->setText(warning);
    lblAvisoCota->show();
}

void TF_CotaEstoqueComercialDetalhe::avisaCotasAplicadas(bool partRow, const std::vector<int>& positions) {
    const std::optional<quota::QuotaDay::Shortfalls> shortfalls = day_.shortfallsAmong(partRow, positions);
    if (!shortfalls) {
        lblAvisoCota->hide();
        return;
    }
    const QString warning = textoFalta(shortfalls->first);
    // With one row below what is sold the status line shows its text alone; with, say, three it
    // reads "3 cotas abaixo do vendido. A primeira: …" followed by the first row's text.
    lblAvisoCota->setText(
        shortfalls->count == 1
            ? warning
            : tr("%1 cotas abaixo do vendido. A primeira: %2").arg(shortfalls->count).arg(warning));
    lblAvisoCota->show();
}

void TF_CotaEstoqueComercialDetalhe::gravaCotas() {
    day_.saveQuotas(saveOptions());
    // What is saved is no longer the user's to take back.
    for (ui::DataGrid* grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda})
        grid->editing()->clearHistory();
}
