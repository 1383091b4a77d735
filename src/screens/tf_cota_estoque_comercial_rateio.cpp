/*
 * Collects the options of a split of quotas over regions or sectors and returns them through
 * options(). Two radio buttons choose the scope: the single product given by the caller, with an
 * editable total, or every product of a line picked in the combo, whose first entry stands for all
 * lines. Toggling the radio buttons enables only the control of the chosen scope. The days box
 * sets how many days of sales the split is proportioned on.
 */
#include "screens/tf_cota_estoque_comercial_rateio.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

TF_CotaEstoqueComercialRateio::TF_CotaEstoqueComercialRateio(
    const std::optional<Product>& product, const std::vector<std::pair<int, QString>>& lines, int chosenLine,
    bool sectors, QWidget* parent)
    : QDialog(parent), rbProduto(new QRadioButton(this)), lblTotal(new QLabel(this)),
      edtTotal(new QSpinBox(this)), rbLinha(new QRadioButton(this)), cmbLinha(new QComboBox(this)),
      lblDias(new QLabel(this)), edtDias(new QSpinBox(this)), btnVisualizar(new QPushButton(this)),
      btnCancelar(new QPushButton(this)), product_(product), sectors_(sectors) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialRateio"));
    // Object names are set in one loop over widget and name pairs.
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{rbProduto, "rbProduto"},
                                                                 {edtTotal, "edtTotal"},
                                                                 {rbLinha, "rbLinha"},
                                                                 {cmbLinha, "cmbLinha"},
                                                                 {edtDias, "edtDias"},
                                                                 {btnVisualizar, "btnVisualizar"},
                                                                 {btnCancelar, "btnCancelar"}})
        widget->setObjectName(QString::fromLatin1(name));
    // The proposed total is the product's total rounded to the nearest whole number, halves away
    // from zero: 1234.5 becomes 1235.
    edtTotal->setRange(0, 999999999);
    edtTotal->setGroupSeparatorShown(true);
    edtTotal->setValue(product ? static_cast<int>(std::llround(product->total)) : 0);
    // Without a product its option cannot be picked, and the line option is checked instead.
    rbProduto->setEnabled(product.has_value());
    // The line list starts with every line.
    cmbLinha->addItem(QString(), 0);
    for (const auto& [key, description] : lines)
        cmbLinha->addItem(description, key);
    // If chosenLine is not in the list, findData returns -1 and max falls back to index 0, the
    // all-lines entry.
    cmbLinha->setCurrentIndex(std::max(cmbLinha->findData(chosenLine), 0));
    (product ? rbProduto : rbLinha)->setChecked(true);
    // follow runs once now and again on each toggle of rbProduto; the two radio buttons share a
    // parent and so exclude each other, which makes that one signal enough for both.
    const auto follow = [this] {
        edtTotal->setEnabled(rbProduto->isChecked());
        cmbLinha->setEnabled(rbLinha->isChecked());
    };
    follow();
    connect(rbProduto, &QRadioButton::toggled, this, follow);
    // Accepts 1 to 365 days, with 28 proposed.
    edtDias->setRange(1, 365);
    edtDias->setValue(28);
    btnVisualizar->setDefault(true);
    connect(btnVisualizar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    lblTotal->setBuddy(edtTotal);
    lblDias->setBuddy(edtDias);
    auto* form = new QFormLayout;
    form->addRow(rbProduto);
    form->addRow(lblTotal, edtTotal);
    form->addRow(rbLinha, cmbLinha);
    form->addRow(lblDias, edtDias);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnVisualizar);
    buttons->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    retranslateUi();
}

// Only the fields of the chosen scope are set; the rest keep SplitOptions' defaults.
quota::SplitOptions TF_CotaEstoqueComercialRateio::options() const {
    quota::SplitOptions options;
    options.days = edtDias->value();
    // product_ is tested as well as the radio button before its key is read.
    if (rbProduto->isChecked() && product_) {
        options.product = product_->key;
        options.total = edtTotal->value();
    } else {
        // The combo's data is the line key, 0 for the all-lines entry.
        options.line = cmbLinha->currentData().toInt();
    }
    return options;
}

void TF_CotaEstoqueComercialRateio::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialRateio::retranslateUi() {
    setWindowTitle(sectors_ ? tr("Ratear entre os Setores") : tr("Ratear entre as Regiões"));
    rbProduto->setText(product_ ? tr("Somente o produto %1").arg(product_->name) : tr("Somente o produto"));
    lblTotal->setText(tr("&Total a ratear"));
    rbLinha->setText(tr("Todos os produtos com cota da linha"));
    // Item 0 is the all-lines entry added with empty text in the constructor; its text is set here
    // so it follows the language.
    cmbLinha->setItemText(0, tr("(Todas as linhas)"));
    lblDias->setText(tr("Proporção das vendas dos ú&ltimos (dias)"));
    btnVisualizar->setText(tr("&Visualizar"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
