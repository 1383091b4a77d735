/*
 * Builds a read-only window that lists what one figure of the quota day is made of. The
 * constructor lays a title label over a grid, opens the query for the subject through
 * quota::openDrillDown and binds the grid with no columns. retranslateUi then picks the title, the
 * columns and the footer total by whether the subject's figure is Sold; any other figure gets the
 * campaign layout. The export button writes the grid through ExportaGridComLinhas, and the
 * destructor deletes the grid before the query member goes.
 */
#include "screens/tf_cota_estoque_comercial_pedidos.h"

#include "data/grid_export.h"
#include "db/display_format.h"
#include "screens/quota_formats.h"
#include "ui/error_guard.h"
#include "ui/fit_columns.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace {

using Pedidos = TF_CotaEstoqueComercialPedidos;

// Drill-down columns neither sort nor filter, so the rows stay in the order the query returns
// them.
ui::GridColumn textColumn(const QString& field, const QString& caption, int width) {
    ui::GridColumn column;
    column.name = column.fieldName = field;
    column.caption = caption;
    column.width = width;
    column.sortingAllowed = column.filteringAllowed = false;
    return column;
}

// Order items: the order, the customer and its dates first, then the two amounts in the shared
// quota formats, then where the order was sold.
QList<ui::GridColumn> soldColumns() {
    using quota::Amount;
    return {
        textColumn(QStringLiteral("NUMERO_PEDIDO"), Pedidos::tr("Pedido"), 80),
        textColumn(QStringLiteral("CLIENTE"), Pedidos::tr("Cliente"), 220),
        textColumn(QStringLiteral("DATA_PEDIDO"), Pedidos::tr("Data do Pedido"), 95),
        textColumn(QStringLiteral("DATA_ENTREGA"), Pedidos::tr("Data de Entrega"), 95),
        quota::amountColumn(QStringLiteral("QUANTIDADE"), Pedidos::tr("Quantidade"), Amount::Quantity, -1),
        quota::amountColumn(QStringLiteral("PESO"), Pedidos::tr("Peso"), Amount::Weight, -1),
        textColumn(QStringLiteral("REGIAO"), Pedidos::tr("Região"), 140),
        textColumn(QStringLiteral("SETOR"), Pedidos::tr("Setor"), 120)};
}

// Campaigns: the campaign and its validity dates, then the same two amounts as the sold layout, so
// the footer total reads the same fields in both.
QList<ui::GridColumn> campaignColumns() {
    using quota::Amount;
    return {
        textColumn(QStringLiteral("DESCRICAO"), Pedidos::tr("Campanha"), 260),
        textColumn(QStringLiteral("DATA_VIGENCIA_INICIAL"), Pedidos::tr("Vigência Inicial"), 95),
        textColumn(QStringLiteral("DATA_VIGENCIA_FINAL"), Pedidos::tr("Vigência Final"), 95),
        quota::amountColumn(QStringLiteral("QUANTIDADE"), Pedidos::tr("Quantidade"), Amount::Quantity, -1),
        quota::amountColumn(QStringLiteral("PESO"), Pedidos::tr("Peso"), Amount::Weight, -1)};
}

} // namespace

TF_CotaEstoqueComercialPedidos::TF_CotaEstoqueComercialPedidos(db::Connection& connection,
                                                               quota::DrillDownSubject subject,
                                                               QWidget* AOwner)
    : TF_Single_Form5(AOwner), btnExportar(new TSpeedButton(ToolBar1, QStringLiteral("btnExportar"), 75)),
      lblTitulo(new QLabel(content())), grdPedidos(new ui::DataGrid(content())), qryPedidos(connection),
      subject_(std::move(subject)) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPedidos"));
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    grdPedidos->setObjectName(QStringLiteral("grdPedidos"));
    resize(900, 420);
    addToolButton(btnExportar);
    connect(btnExportar, &QToolButton::clicked, this, ui::guard([this] { btnExportarClick(); }));

    lblTitulo->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    lblTitulo->setContentsMargins(6, 6, 6, 6);
    // The grid takes stretch 1, so a taller window grows the grid and the title keeps its own
    // height.
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblTitulo);
    layout->addWidget(grdPedidos, 1);

    // The query is opened once, before the grid is bound; a database error leaves the constructor
    // and no window is made.
    quota::openDrillDown(qryPedidos, subject_);
    // No columns at bind time: retranslateUi sets them, so they are rebuilt in the current
    // language each time it runs.
    grdPedidos->bind(qryPedidos, {});
    retranslateUi();
}

TF_CotaEstoqueComercialPedidos::~TF_CotaEstoqueComercialPedidos() {
    // The grid goes before the query it shows.
    delete grdPedidos;
}

void TF_CotaEstoqueComercialPedidos::retranslateUi() {
    TF_Single_Form5::retranslateUi();
    // Only Figure::Sold gets the order layout; every other figure is shown as campaigns.
    const bool sold = subject_.figure == quota::Figure::Sold;
    setWindowTitle(sold ? tr("Pedidos do Vendido") : tr("Campanhas da Cota"));
    btnExportar->setText(tr("Exportar"));
    btnExportar->setToolTip(tr("Exportar a grade para uma planilha do Excel"));

    QString what = subject_.productName;
    // A region takes precedence: a subject with both a region and a sector is titled by its
    // region, and one with neither names only the product.
    if (subject_.region != 0)
        what = tr("%1 na região %2").arg(what, subject_.partName);
    else if (subject_.sector != 0)
        what = tr("%1 no setor %2").arg(what, subject_.partName);
    // The date is written day/month/year whatever the locale.
    const QString date = subject_.date.toString(QStringLiteral("dd/MM/yyyy"));
    lblTitulo->setText(sold ? tr("Vendido de %1 em %2").arg(what, date)
                            : tr("Campanha de %1 em %2").arg(what, date));

    grdPedidos->setColumns(sold ? soldColumns() : campaignColumns());
    // The footer is computed from the rows shown, so it matches the listed items, and is formatted
    // with the same quantity and weight formats as the columns.
    grdPedidos->setFooter([](const db::Dataset& rows) {
        const quota::DrillDownTotal total = quota::drillDownTotal(rows);
        return tr("Total: quantidade %1, peso %2")
            .arg(db::displayText(total.quantity, quota::kQuantityFormat),
                 db::displayText(total.weight, quota::kWeightFormat));
    });
    // Every column as wide as what it shows, the window as wide as the columns.
    QHeaderView* header = grdPedidos->view()->horizontalHeader();
    // With no stretched last section and interactive sizing, the widths fitColumnsToContents sets
    // are kept instead of being overridden by the header.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    ui::fitColumnsToContents(*this, *grdPedidos->view());
}

void TF_CotaEstoqueComercialPedidos::btnExportarClick() {
    ExportaGridComLinhas(*grdPedidos);
}
