// The quota day's drill-downs: what a sold or campaign figure is made of.
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "screens/tf_cota_estoque_comercial_pedidos.h"
#include "ui/error_guard.h"

namespace {

bool hasRows(const db::Dataset& rows) {
    return rows.isActive() && !rows.isEmpty();
}

// Makes the double-clicked row the dataset's current one (a click already does, unless the
// row was on its way).
void follow(db::Dataset& rows, int position) {
    if (rows.recNo() != position)
        rows.moveTo(position);
}

} // namespace

void TF_CotaEstoqueComercialDetalhe::wireDrillDowns() {
    connect(grdProdutos, &ui::DataGrid::cellDoubleClicked, this, [this](int position, const QString& field) {
        ui::guarded([&] {
            const std::optional<quota::Figure> figure = quota::figureOfField(field);
            if (!figure || !hasRows(day_.Q_Produto))
                return;
            follow(day_.Q_Produto, position);
            mostraComposicao(quota::productDrillDown(day_, *figure));
        });
    });
    for (auto [grid, rows] :
         {std::pair{grdRegiaoVenda, &day_.Q_RegiaoVenda}, std::pair{grdSetorVenda, &day_.Q_SetorVenda}})
        connect(grid, &ui::DataGrid::cellDoubleClicked, this,
                [this, regions = grid == grdRegiaoVenda, rows = rows](int position, const QString& field) {
                    ui::guarded([&] {
                        if (quota::figureOfField(field) != quota::Figure::Sold || !hasRows(*rows) ||
                            !hasRows(day_.Q_Produto))
                            return;
                        follow(*rows, position);
                        mostraComposicao(quota::breakdownDrillDown(day_, regions));
                    });
                });
}

void TF_CotaEstoqueComercialDetalhe::btnPedidosClick() {
    if (!hasRows(day_.Q_Produto))
        return;
    QWidget* focused = focusWidget();
    for (auto [grid, rows] :
         {std::pair{grdRegiaoVenda, &day_.Q_RegiaoVenda}, std::pair{grdSetorVenda, &day_.Q_SetorVenda}})
        if (grid->isVisible() && grid->isAncestorOf(focused) && hasRows(*rows)) {
            mostraComposicao(quota::breakdownDrillDown(day_, grid == grdRegiaoVenda));
            return;
        }
    mostraComposicao(quota::productDrillDown(day_, quota::Figure::Sold));
}

void TF_CotaEstoqueComercialDetalhe::mostraComposicao(const quota::DrillDownSubject& subject) {
    TF_CotaEstoqueComercialPedidos composition(connection_, subject, this);
    composition.exec();
}
