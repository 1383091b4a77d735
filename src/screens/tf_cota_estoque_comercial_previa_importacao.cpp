/*
 * Shows a confirmation dialog for a checked workbook import before anything is written.
 * ImportProblemsModel copies the check's entries that are not Accepted into its own vector at
 * construction, refused ones ahead of warned ones, and serves them read-only to the grid. The
 * dialog keeps only a reference to the check for its summary counts, so the check must outlive the
 * dialog. Confirm accepts the dialog and Cancel rejects it.
 */
#include "screens/tf_cota_estoque_comercial_previa_importacao.h"

#include "ui/fit_columns.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Enumerator order is the column order in the grid; ColumnCount must stay last because columnCount
// returns it.
enum Column { Row, Cell, Value, Verdict, Reason, ColumnCount };

} // namespace

ImportProblemsModel::ImportProblemsModel(const quota::ImportCheck& check, QObject* parent)
    : QAbstractTableModel(parent) {
    // Refused rows first: they are what the user has to fix.
    std::copy_if(
        check.entries.begin(), check.entries.end(), std::back_inserter(problems_),
        [](const quota::ImportEntry& entry) { return entry.verdict != quota::ImportVerdict::Accepted; });
    // stable_partition keeps workbook order within each group: warned row 3, refused 5, warned 7,
    // refused 9 come out as 5, 9, 3, 7.
    std::stable_partition(problems_.begin(), problems_.end(), [](const quota::ImportEntry& entry) {
        return entry.verdict == quota::ImportVerdict::Refused;
    });
}

int ImportProblemsModel::rowCount(const QModelIndex& parent) const {
    // Flat table: only the invalid root index has rows.
    return parent.isValid() ? 0 : static_cast<int>(problems_.size());
}

int ImportProblemsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportProblemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // at() throws on a row past the copied vector instead of reading beyond it.
    const quota::ImportEntry& entry = problems_.at(static_cast<std::size_t>(index.row()));
    switch (index.column()) {
    case Row:
        return entry.row;
    case Cell:
        return entry.cell;
    case Value:
        return entry.value;
    case Verdict:
        // Any verdict other than Refused reads as written with a warning, since the constructor
        // already dropped the accepted entries.
        return entry.verdict == quota::ImportVerdict::Refused ? tr("Recusada") : tr("Gravada com aviso");
    case Reason:
        return entry.reason;
    default:
        return {};
    }
}

QVariant ImportProblemsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Row:
        return tr("Linha");
    case Cell:
        return tr("Célula");
    case Value:
        return tr("Valor");
    case Verdict:
        return tr("Situação");
    case Reason:
        return tr("Motivo");
    default:
        return {};
    }
}

TF_CotaEstoqueComercialPreviaImportacao::TF_CotaEstoqueComercialPreviaImportacao(
    const quota::ImportCheck& check, QWidget* parent)
    : QDialog(parent), lblResumo(new QLabel(this)), grdProblemas(new QTableView(this)),
      btnConfirmar(new QPushButton(this)), btnCancelar(new QPushButton(this)), check_(check), model_(check) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPreviaImportacao"));
    resize(900, 520);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    grdProblemas->setObjectName(QStringLiteral("grdProblemas"));
    // The grid points at the member model, which lives exactly as long as the dialog.
    grdProblemas->setModel(&model_);
    grdProblemas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProblemas->horizontalHeader()->setStretchLastSection(true);
    grdProblemas->verticalHeader()->hide();
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Nothing to write: only cancelling is left.
    btnConfirmar->setEnabled(check.writable() > 0);
    // Enter activates Cancel, not Confirm.
    btnCancelar->setDefault(true);
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirmar);
    buttons->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblResumo);
    layout->addWidget(grdProblemas, 1);
    layout->addLayout(buttons);
    // Title, summary and button texts are set only in retranslateUi, so a later language change
    // can rebuild them the same way.
    retranslateUi();
    ui::fitColumnsToContents(*this, *grdProblemas);
}

void TF_CotaEstoqueComercialPreviaImportacao::changeEvent(QEvent* event) {
    // Header labels call tr on each request; the label, title and buttons need this explicit
    // rebuild.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialPreviaImportacao::retranslateUi() {
    using quota::ImportVerdict;
    setWindowTitle(tr("Importação da planilha"));
    // With 10 writable, 2 warned and 3 refused this reads "10 linha(s) a gravar, 2 delas abaixo do
    // vendido; 3 linha(s) recusada(s)...". The cleared summary is appended on its own line only
    // when the check cleared something.
    lblResumo->setText(
        tr("%1 linha(s) a gravar, %2 delas abaixo do vendido; %3 linha(s) recusada(s), que não "
           "serão gravadas. Confirmar grava todas as linhas aceitas de uma só vez.")
            .arg(check_.writable())
            .arg(check_.count(ImportVerdict::Warned))
            .arg(check_.count(ImportVerdict::Refused)) +
        (check_.cleared.empty() ? QString() : QStringLiteral("\n") + check_.clearedSummary()));
    btnConfirmar->setText(tr("&Confirmar"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
