/*
 * Shows the quotas a copy or a split would write, before anything is written. QuotaPlanModel
 * references the plan and gives one row per planned quota, formatting quantities in the current
 * locale and painting below-sold rows red. The dialog hides the columns that do not apply: Part
 * when the plan is not by part, WeightAfter when it is, and PeriodSales when no quota has period
 * sales. Gravar is enabled only when the plan changes something, and the summary counts are
 * recomputed from the plan on each retranslation. The plan is held by reference and must outlive
 * the dialog.
 */
#include "screens/tf_cota_estoque_comercial_previa_plano.h"

#include "screens/preview_layout.h"

#include <QBrush>
#include <QEvent>
#include <QLocale>
#include <algorithm>

namespace {

QString quantityText(double value) {
    // Default locale, fixed notation, no decimals: 1234.6 shows as 1,235 in an English locale and
    // 1.235 in a Brazilian one.
    return QLocale().toString(value, 'f', 0);
}

} // namespace

QuotaPlanModel::QuotaPlanModel(const quota::QuotaPlan& plan, QObject* parent)
    : QAbstractTableModel(parent), plan_(plan) {}

int QuotaPlanModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(plan_.quotas.size());
}

int QuotaPlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuotaPlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const quota::PlannedQuota& quota = plan_.quotas.at(static_cast<std::size_t>(index.row()));
    if (role == Qt::ForegroundRole)
        return quota.belowSold() ? QVariant(QBrush(Qt::red)) : QVariant();
    // Right-aligns Now through PeriodSales, which includes WeightAfter and SoldAndReserved.
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Now && index.column() <= PeriodSales
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Code:
        return quota.productCode;
    case Product:
        return quota.productName;
    case Part:
        return quota.partName;
    case Now:
        return quantityText(quota.now);
    case After:
        return quantityText(quota.after);
    case WeightAfter:
        // The new weight keeps three decimals, unlike the whole quantities.
        return QLocale().toString(quota.weightAfter(), 'f', 3);
    case SoldAndReserved:
        // Sold and reserved share one column as their sum.
        return quantityText(quota.sold + quota.reserved);
    case PeriodSales:
        return quantityText(quota.periodSales);
    case Warning:
        return quota.belowSold() ? tr("Abaixo do vendido") : QString();
    default:
        return {};
    }
}

QVariant QuotaPlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Code:
        return tr("Produto");
    case Product:
        return tr("Descrição");
    case Part:
        return tr("Região / Setor");
    case Now:
        return tr("Cota Atual");
    case After:
        return tr("Cota Nova");
    case WeightAfter:
        return tr("Peso Novo");
    case SoldAndReserved:
        return tr("Vendido + Reservado");
    case PeriodSales:
        return tr("Vendas no Período");
    case Warning:
        return tr("Aviso");
    default:
        return {};
    }
}

TF_CotaEstoqueComercialPreviaPlano::TF_CotaEstoqueComercialPreviaPlano(const quota::QuotaPlan& plan,
                                                                       const QString& title, QWidget* parent)
    : QDialog(parent), lblResumo(new QLabel(this)), grdPlano(new QTableView(this)),
      btnGravar(new QPushButton(this)), btnCancelar(new QPushButton(this)), plan_(plan), title_(title),
      model_(plan) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPreviaPlano"));
    resize(1000, 560);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    grdPlano->setObjectName(QStringLiteral("grdPlano"));
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    layOutPreview(*this, *lblResumo, *grdPlano, model_, QuotaPlanModel::Product, *btnGravar, *btnCancelar);
    // Part and WeightAfter exclude each other: a plan by part shows the part, any other plan shows
    // the new weight.
    grdPlano->setColumnHidden(QuotaPlanModel::Part, !plan.byPart);
    grdPlano->setColumnHidden(QuotaPlanModel::WeightAfter, plan.byPart);
    // PeriodSales is hidden when every quota has exactly zero period sales, including when the
    // plan lists no quotas.
    grdPlano->setColumnHidden(
        QuotaPlanModel::PeriodSales,
        std::none_of(plan.quotas.begin(), plan.quotas.end(),
                     [](const quota::PlannedQuota& quota) { return quota.periodSales != 0; }));
    // With nothing to change, only cancelling is left.
    btnGravar->setEnabled(plan.changesAnything());
    retranslateUi();
    grdPlano->resizeColumnsToContents();
}

void TF_CotaEstoqueComercialPreviaPlano::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialPreviaPlano::retranslateUi() {
    setWindowTitle(title_);
    // A quota counts as changed when its new value differs exactly, as a double, from the current
    // one.
    const auto changed =
        std::count_if(plan_.quotas.begin(), plan_.quotas.end(),
                      [](const quota::PlannedQuota& quota) { return quota.after != quota.now; });
    const auto below = std::count_if(plan_.quotas.begin(), plan_.quotas.end(),
                                     [](const quota::PlannedQuota& quota) { return quota.belowSold(); });
    // With 5 quotas listed, 3 of them changed and 1 below sold, this reads "3 cota(s) a alterar de
    // 5 listada(s); 1 ficaria(m)...".
    lblResumo->setText(
        tr("%1 cota(s) a alterar de %2 listada(s); %3 ficaria(m) abaixo do vendido e reservado (em "
           "vermelho). Gravar grava todas de uma só vez; Cancelar não grava nada.")
            .arg(changed)
            .arg(plan_.quotas.size())
            .arg(below));
    btnGravar->setText(tr("&Gravar"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
