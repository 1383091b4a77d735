/*
 * A dialog that lists the quota conflicts met during a save and collects a keep-or-take choice for
 * each one. The constructor builds the widgets and calls fillRows, which puts conflict i in table
 * row i with an unchecked box in the first column. choices() reads those boxes back in the same
 * row order, so the result lines up with the caller's conflict list. Two buttons set every box at
 * once and Continue accepts the dialog. conflicts_ only refers to the caller's vector, and
 * retranslateUi reads its size on each language change, so that vector must outlive the dialog.
 */
#include "screens/tf_cota_estoque_comercial_conflitos.h"

#include "ui/fit_columns.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Column indexes in table order; ColumnCount comes last and so equals the number of columns
// (seven). The header captions in retranslateUi must follow this same order.
enum Column { KeepTyped, Product, Part, Loaded, Stored, StoredBy, Typed, ColumnCount };

// Makes a cell the user can select but cannot edit or check. It is left-aligned unless an
// alignment is given.
QTableWidgetItem* readOnly(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment);
    return item;
}

// Formats with the current locale and no decimals, which rounds the value (12.6 shows as 13). The
// cell is right-aligned so figures line up.
QTableWidgetItem* quantity(double value) {
    return readOnly(QLocale().toString(value, 'f', 0), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

TF_CotaEstoqueComercialConflitos::TF_CotaEstoqueComercialConflitos(
    const std::vector<quota::QuotaConflict>& conflicts, QWidget* parent)
    : QDialog(parent), lblResumo(new QLabel(this)), grdConflitos(new QTableWidget(this)),
      btnManterDigitados(new QPushButton(this)), btnUsarGravados(new QPushButton(this)),
      btnContinuar(new QPushButton(this)), conflicts_(conflicts) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialConflitos"));
    resize(900, 420);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setWordWrap(true);
    grdConflitos->setObjectName(QStringLiteral("grdConflitos"));
    grdConflitos->setColumnCount(ColumnCount);
    grdConflitos->verticalHeader()->hide();
    grdConflitos->horizontalHeader()->setStretchLastSection(true);
    btnManterDigitados->setObjectName(QStringLiteral("btnManterDigitados"));
    btnUsarGravados->setObjectName(QStringLiteral("btnUsarGravados"));
    btnContinuar->setObjectName(QStringLiteral("btnContinuar"));
    // Making Continue the default button lets Enter confirm the dialog with the boxes as they
    // stand.
    btnContinuar->setDefault(true);
    // These buttons set every row in one step; each box can still be changed on its own
    // afterwards.
    connect(btnManterDigitados, &QPushButton::clicked, this, [this] { keepAllTyped(true); });
    connect(btnUsarGravados, &QPushButton::clicked, this, [this] { keepAllTyped(false); });
    connect(btnContinuar, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnManterDigitados);
    buttons->addWidget(btnUsarGravados);
    buttons->addStretch();
    buttons->addWidget(btnContinuar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblResumo);
    layout->addWidget(grdConflitos, 1);
    layout->addLayout(buttons);
    // Rows are filled before the texts are set and before the columns are fitted, so the fitted
    // widths take in both the cell contents and the captions.
    fillRows();
    retranslateUi();
    ui::fitColumnsToContents(*this, *grdConflitos);
}

void TF_CotaEstoqueComercialConflitos::fillRows() {
    // One row per conflict. Row i shows conflicts_[i], and choices() depends on this one-to-one
    // order.
    grdConflitos->setRowCount(static_cast<int>(conflicts_.size()));
    for (int row = 0; row < grdConflitos->rowCount(); ++row) {
        const quota::QuotaConflict& conflict = conflicts_[static_cast<std::size_t>(row)];
        auto* keep = new QTableWidgetItem;
        keep->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // Every row starts unchecked, so a conflict takes the stored value unless the user checks
        // its box.
        keep->setCheckState(Qt::Unchecked);
        grdConflitos->setItem(row, KeepTyped, keep);
        grdConflitos->setItem(row, Product,
                              readOnly(conflict.productCode + QStringLiteral(" - ") + conflict.productName));
        // A part of zero leaves the Region/Sector cell empty; any other part shows its name.
        grdConflitos->setItem(row, Part, readOnly(conflict.part != 0 ? conflict.partName : QString()));
        grdConflitos->setItem(row, Loaded, quantity(conflict.loaded));
        grdConflitos->setItem(row, Stored, quantity(conflict.stored));
        grdConflitos->setItem(row, StoredBy, readOnly(conflict.storedBy));
        grdConflitos->setItem(row, Typed, quantity(conflict.typed));
    }
}

// Returns one entry per row, in row order. A checked box gives KeepTyped and anything else gives
// TakeStored; with no conflicts the list is empty.
std::vector<quota::ConflictChoice> TF_CotaEstoqueComercialConflitos::choices() const {
    std::vector<quota::ConflictChoice> chosen;
    for (int row = 0; row < grdConflitos->rowCount(); ++row)
        chosen.push_back(grdConflitos->item(row, KeepTyped)->checkState() == Qt::Checked
                             ? quota::ConflictChoice::KeepTyped
                             : quota::ConflictChoice::TakeStored);
    return chosen;
}

void TF_CotaEstoqueComercialConflitos::keepAllTyped(bool keep) {
    for (int row = 0; row < grdConflitos->rowCount(); ++row)
        grdConflitos->item(row, KeepTyped)->setCheckState(keep ? Qt::Checked : Qt::Unchecked);
}

// On a language change the texts are rebuilt before the base class handles the event.
void TF_CotaEstoqueComercialConflitos::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialConflitos::retranslateUi() {
    setWindowTitle(tr("Cotas alteradas por outro usuário"));
    // %n selects the singular or plural wording from the number of conflicts.
    lblResumo->setText(
        tr("%n cota(s) foram gravadas por outro usuário depois que esta tela as leu. Marque as que "
           "devem ficar com o valor digitado; as demais ficam com o valor gravado. A gravação continua "
           "ao confirmar.",
           nullptr, static_cast<int>(conflicts_.size())));
    grdConflitos->setHorizontalHeaderLabels({tr("Manter o digitado"), tr("Produto"), tr("Região/Setor"),
                                             tr("Lido"), tr("Gravado agora"), tr("Gravado por"),
                                             tr("Digitado")});
    btnManterDigitados->setText(tr("&Manter os digitados"));
    btnUsarGravados->setText(tr("&Usar os gravados"));
    btnContinuar->setText(tr("&Continuar"));
}
