/*
 * Shows what a plan for a period would change, before it is written. PeriodPlanModel holds
 * references to the period and the plan and turns each planned cell into a grid row, finding the
 * cell's product row and day in the period by index. The dialog lays out summary, grid and buttons
 * through layOutPreview, hides the region or sector column when the period is not split by part,
 * and enables Gravar only when the plan changes something. Period and plan are held by reference
 * and must outlive the dialog.
 */
#include "screens/tf_cota_estoque_comercial_previa_periodo.h"

#include "db/display_format.h"
#include "engine/quota_weekdays.h"
#include "screens/preview_layout.h"
#include "screens/quota_formats.h"

#include <QBrush>
#include <QEvent>

PeriodPlanModel::PeriodPlanModel(const quota::QuotaPeriod& period, const quota::PeriodPlan& plan,
                                 QObject* parent)
    : QAbstractTableModel(parent), period_(period), plan_(plan) {}

int PeriodPlanModel::rowCount(const QModelIndex& parent) const {
    // One grid row per planned cell, in the plan's order.
    return parent.isValid() ? 0 : static_cast<int>(plan_.cells.size());
}

int PeriodPlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeriodPlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const quota::PlannedCell& cell = plan_.cells.at(static_cast<std::size_t>(index.row()));
    if (role == Qt::ForegroundRole)
        return cell.belowSold() ? QVariant(QBrush(Qt::red)) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Now && index.column() <= SoldAndReserved
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    // cell.row and cell.day are indices into the period's rows and days; at() throws if either
    // falls outside.
    const quota::PeriodRow& row = period_.rows().at(static_cast<std::size_t>(cell.row));
    const auto amount = [](double value) { return db::displayText(value, quota::kQuantityFormat); };
    switch (index.column()) {
    case Date:
        return quota::dateWithWeekday(period_.days().at(static_cast<std::size_t>(cell.day)).date);
    case Code:
        return row.productCode;
    case Product:
        return row.productName;
    case Part:
        return row.partName;
    case Now:
        return amount(cell.now);
    case After:
        return amount(cell.after);
    case SoldAndReserved:
        // Sold and reserved share one column as their sum: 40 sold and 15 reserved show 55.
        return amount(cell.sold + cell.reserved);
    case Warning:
        return cell.belowSold() ? tr("Abaixo do vendido") : QString();
    default:
        return {};
    }
}

QVariant PeriodPlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Date:
        return tr("Data");
    case Code:
        return tr("Produto");
    case Product:
        return tr("Descrição");
    case Part:
        // The header reads Setor when the period's mode is "S" and Região for any other mode.
        return period_.mode() == u"S" ? tr("Setor") : tr("Região");
    case Now:
        return tr("Cota Atual");
    case After:
        return tr("Cota Nova");
    case SoldAndReserved:
        return tr("Vendido + Reservado");
    case Warning:
        return tr("Aviso");
    default:
        return {};
    }
}

TF_CotaEstoqueComercialPreviaPeriodo::TF_CotaEstoqueComercialPreviaPeriodo(const quota::QuotaPeriod& period,
                                                                           const quota::PeriodPlan& plan,
                                                                           const QString& title,
                                                                           QWidget* parent)
    : QDialog(parent), lblResumo(new QLabel(this)), grdPlano(new QTableView(this)),
      btnGravar(new QPushButton(this)), btnCancelar(new QPushButton(this)), plan_(plan), title_(title),
      model_(period, plan) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPreviaPeriodo"));
    resize(1000, 560);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    grdPlano->setObjectName(QStringLiteral("grdPlano"));
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    layOutPreview(*this, *lblResumo, *grdPlano, model_, PeriodPlanModel::Product, *btnGravar, *btnCancelar);
    // The Part column shows only when the period is split by part.
    grdPlano->setColumnHidden(PeriodPlanModel::Part, !period.byPart());
    // With nothing to change, only cancelling is left.
    btnGravar->setEnabled(plan.changesAnything());
    retranslateUi();
    // Columns are sized once here; a later language change does not resize them.
    grdPlano->resizeColumnsToContents();
}

void TF_CotaEstoqueComercialPreviaPeriodo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialPreviaPeriodo::retranslateUi() {
    // The title comes from the caller and is not passed through tr.
    setWindowTitle(title_);
    // With 12 changed cells of which 2 fall below sold this reads "12 cota(s) a alterar; 2
    // ficaria(m) abaixo do vendido e reservado...".
    lblResumo->setText(tr("%1 cota(s) a alterar; %2 ficaria(m) abaixo do vendido e reservado (em vermelho). "
                          "Gravar grava todas de uma só vez; Cancelar não grava nada.")
                           .arg(plan_.changedCount())
                           .arg(plan_.belowSoldCount()));
    btnGravar->setText(tr("&Gravar"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
