/*
 * A dialog for copying quotas into the open day. The constructor fills the source-day combo with
 * each day's id as item data and the line combo with each line key. It preselects the proposed day
 * and the chosen line, then links the radio buttons to the line combo. Visualize accepts and
 * Cancel rejects. options() turns the final state of the widgets into a quota::CopyOptions.
 */
#include "screens/tf_cota_estoque_comercial_copia_dia.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

TF_CotaEstoqueComercialCopiaDia::TF_CotaEstoqueComercialCopiaDia(
    const std::vector<quota::SourceDay>& days, const std::optional<quota::SourceDay>& proposed,
    const std::vector<std::pair<int, QString>>& lines, int chosenLine, QWidget* parent)
    : QDialog(parent), lblDiaOrigem(new QLabel(this)), cmbDiaOrigem(new QComboBox(this)),
      rbTodosProdutos(new QRadioButton(this)), rbLinha(new QRadioButton(this)), cmbLinha(new QComboBox(this)),
      lblPercentual(new QLabel(this)), edtPercentual(new QSpinBox(this)),
      btnVisualizar(new QPushButton(this)), btnCancelar(new QPushButton(this)) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialCopiaDia"));
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{cmbDiaOrigem, "cmbDiaOrigem"},
                                                                 {rbTodosProdutos, "rbTodosProdutos"},
                                                                 {rbLinha, "rbLinha"},
                                                                 {cmbLinha, "cmbLinha"},
                                                                 {edtPercentual, "edtPercentual"},
                                                                 {btnVisualizar, "btnVisualizar"},
                                                                 {btnCancelar, "btnCancelar"}})
        widget->setObjectName(QString::fromLatin1(name));
    // Each day is shown as its date plus its weekday name in the current locale, and its id is
    // stored as the item data.
    for (const quota::SourceDay& day : days)
        cmbDiaOrigem->addItem(QLocale().toString(day.date, QStringLiteral("dd/MM/yyyy - dddd")), day.id);
    // The proposed day is found by id. With no proposed day, the combo keeps its first entry
    // selected; an id that is not in the list makes findData return -1, which leaves no entry
    // selected.
    if (proposed)
        cmbDiaOrigem->setCurrentIndex(cmbDiaOrigem->findData(proposed->id));
    for (const auto& [key, description] : lines)
        cmbLinha->addItem(description, key);
    // If the chosen line is missing, the combo still shows its first entry, but "all products" is
    // the option checked. A chosenLine of 0 always gives "all products".
    const int line = cmbLinha->findData(chosenLine);
    cmbLinha->setCurrentIndex(std::max(line, 0));
    (chosenLine != 0 && line >= 0 ? rbLinha : rbTodosProdutos)->setChecked(true);
    cmbLinha->setEnabled(rbLinha->isChecked());
    // With no lines to offer, the single-line option cannot be picked.
    rbLinha->setEnabled(cmbLinha->count() > 0);
    // The line combo is enabled only while the single-line option is checked.
    connect(rbLinha, &QRadioButton::toggled, cmbLinha, &QComboBox::setEnabled);
    // Range 1 to 1000 percent, starting at 100, which leaves the quantities unchanged.
    edtPercentual->setRange(1, 1000);
    edtPercentual->setValue(100);
    edtPercentual->setSuffix(QStringLiteral(" %"));
    btnVisualizar->setDefault(true);
    // Nothing can be visualized when there is no source day to copy from.
    btnVisualizar->setEnabled(cmbDiaOrigem->count() > 0);
    connect(btnVisualizar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The buddies let the & shortcuts in the labels move focus to their fields.
    lblDiaOrigem->setBuddy(cmbDiaOrigem);
    lblPercentual->setBuddy(edtPercentual);
    auto* form = new QFormLayout;
    form->addRow(lblDiaOrigem, cmbDiaOrigem);
    form->addRow(rbTodosProdutos);
    form->addRow(rbLinha, cmbLinha);
    form->addRow(lblPercentual, edtPercentual);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnVisualizar);
    buttons->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    retranslateUi();
}

// A line of 0 means every product. The source day is the id stored on the selected day entry.
quota::CopyOptions TF_CotaEstoqueComercialCopiaDia::options() const {
    quota::CopyOptions options;
    options.sourceDay = cmbDiaOrigem->currentData().toDouble();
    options.line = rbLinha->isChecked() ? cmbLinha->currentData().toInt() : 0;
    options.percent = edtPercentual->value();
    return options;
}

void TF_CotaEstoqueComercialCopiaDia::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialCopiaDia::retranslateUi() {
    setWindowTitle(tr("Copiar Dia"));
    lblDiaOrigem->setText(tr("Copiar as cotas do &dia"));
    rbTodosProdutos->setText(tr("Todos os produtos"));
    rbLinha->setText(tr("Somente a linha"));
    lblPercentual->setText(tr("&Percentual das quantidades"));
    btnVisualizar->setText(tr("&Visualizar"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
