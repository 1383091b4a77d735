/*
 * Previews an undo of a quota operation and lets the user confirm it. The dialog never computes
 * the undo itself: it calls the Preview function given by the caller, first without conflicts and
 * again with the check box's state each time the box is clicked, and hands the items to
 * UndoPreviewModel, which owns them and resets the grid. The summary and whether Desfazer is
 * enabled come from the model's items in retranslateUi, so it has to run after each setItems.
 * includeConflicts() exposes the box's state.
 */
#include "screens/tf_desfazer_operacao_cota.h"

#include "screens/preview_layout.h"
#include "ui/error_guard.h"

#include <QBrush>
#include <QEvent>
#include <QLocale>
#include <algorithm>

namespace {

QString quantityText(double value) {
    return QLocale().toString(value, 'f', 0);
}

} // namespace

// Resetting around the move makes attached views drop and reread every row.
void UndoPreviewModel::setItems(std::vector<quota::UndoItem> items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int UndoPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int UndoPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UndoPreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // at() throws on a row past the items instead of reading beyond them.
    const quota::UndoItem& item = items_.at(static_cast<std::size_t>(index.row()));
    if (role == Qt::ForegroundRole)
        return item.conflict ? QVariant(QBrush(Qt::red)) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return index.column() >= Now && index.column() <= Written
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Date:
        // Dates follow the current locale's short format.
        return QLocale().toString(item.date, QLocale::ShortFormat);
    case Code:
        return item.productCode;
    case Product:
        return item.productName;
    case Part:
        return item.partName;
    case Now:
        return quantityText(item.stored);
    case Before:
        return quantityText(item.before);
    case Written:
        return quantityText(item.written);
    case State:
        // Four states: conflicts say whether they go back or stay as they are; the other rows
        // whether they go back or already hold the earlier value.
        if (item.conflict)
            return item.undone ? tr("Conflito: volta") : tr("Conflito: fica como está");
        return item.undone ? tr("Volta") : tr("Já está");
    default:
        return {};
    }
}

QVariant UndoPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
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
        return tr("Região / Setor");
    case Now:
        return tr("Cota Atual");
    case Before:
        return tr("Cota Anterior");
    case Written:
        return tr("Gravada pela Operação");
    case State:
        return tr("Situação");
    default:
        return {};
    }
}

TF_DesfazerOperacaoCota::TF_DesfazerOperacaoCota(const QString& operation, Preview preview, QWidget* parent)
    : QDialog(parent), lblResumo(new QLabel(this)), chkIncluirConflitos(new QCheckBox(this)),
      grdItens(new QTableView(this)), btnDesfazer(new QPushButton(this)), btnCancelar(new QPushButton(this)),
      operation_(operation), preview_(std::move(preview)) {
    setObjectName(QStringLiteral("F_DesfazerOperacaoCota"));
    resize(1000, 520);
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{lblResumo, "lblResumo"},
                                                                 {chkIncluirConflitos, "chkIncluirConflitos"},
                                                                 {grdItens, "grdItens"},
                                                                 {btnDesfazer, "btnDesfazer"},
                                                                 {btnCancelar, "btnCancelar"}})
        widget->setObjectName(QString::fromLatin1(name));
    layOutPreview(*this, *lblResumo, *grdItens, model_, UndoPreviewModel::Product, *btnDesfazer, *btnCancelar,
                  chkIncluirConflitos);
    // clicked, unlike toggled, is not emitted by setChecked, so the preview is asked again only
    // when the user clicks the box.
    connect(chkIncluirConflitos, &QCheckBox::clicked, this,
            ui::guard([this] { chkIncluirConflitosClick(); }));
    // The first preview leaves conflicts out, matching the box's initial unchecked state.
    model_.setItems(preview_(false));
    // The Part column shows only when some item of the first preview names a part; later previews
    // do not change it.
    const bool byPart = std::any_of(model_.items().begin(), model_.items().end(),
                                    [](const quota::UndoItem& item) { return !item.partName.isEmpty(); });
    grdItens->setColumnHidden(UndoPreviewModel::Part, !byPart);
    // The box can be ticked only if the first preview marks at least one conflict.
    chkIncluirConflitos->setEnabled(std::any_of(model_.items().begin(), model_.items().end(),
                                                [](const quota::UndoItem& item) { return item.conflict; }));
    retranslateUi();
    grdItens->resizeColumnsToContents();
}

void TF_DesfazerOperacaoCota::chkIncluirConflitosClick() {
    // Asks for a fresh preview with the box's new state, then refreshes the summary and the
    // button.
    model_.setItems(preview_(chkIncluirConflitos->isChecked()));
    retranslateUi();
}

void TF_DesfazerOperacaoCota::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_DesfazerOperacaoCota::retranslateUi() {
    setWindowTitle(tr("Desfazer a operação %1").arg(operation_));
    const std::vector<quota::UndoItem>& items = model_.items();
    // undone counts the items that go back; conflicts counts the marked ones, whether or not they
    // go back.
    const auto undone =
        std::count_if(items.begin(), items.end(), [](const quota::UndoItem& item) { return item.undone; });
    const auto conflicts =
        std::count_if(items.begin(), items.end(), [](const quota::UndoItem& item) { return item.conflict; });
    lblResumo->setText(
        tr("%1 cota(s) volta(m) ao valor anterior à operação, de %2 que ela alterou; %3 foi(ram) "
           "alterada(s) de novo depois dela (conflitos, em vermelho). Desfazer grava todas de uma só "
           "vez; Cancelar não grava nada.")
            .arg(undone)
            .arg(items.size())
            .arg(conflicts));
    chkIncluirConflitos->setText(tr("&Incluir conflitos"));
    btnDesfazer->setText(tr("&Desfazer"));
    btnCancelar->setText(tr("Ca&ncelar"));
    // With 4 items that are all conflicts left as they are, undone is 0 and Desfazer stays
    // disabled until conflicts are included.
    btnDesfazer->setEnabled(undone > 0);
}
