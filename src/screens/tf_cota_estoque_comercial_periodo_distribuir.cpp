/*
 * Builds the dialog for setting quotas on the period screen's selected cells, either as the same
 * quota on each day or as one total spread by the weekday pattern of sales. It takes the
 * selection's row and day counts only for its summary line. The caller reads spread(), quantity()
 * and weeks() after accept. The weeks box only matters while spreading a total, and the radio
 * buttons enable or disable it.
 */
#include "screens/tf_cota_estoque_comercial_periodo_distribuir.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The default number of past sales weeks for the weekday pattern; edtSemanas accepts 1 to 52.
constexpr int kProposedWeeks = 4;

} // namespace

TF_CotaEstoqueComercialPeriodoDistribuir::TF_CotaEstoqueComercialPeriodoDistribuir(int rows, int days,
                                                                                   QWidget* parent)
    : QDialog(parent), lblSelecao(new QLabel(this)), rbMesmaCota(new QRadioButton(this)),
      rbTotalPeriodo(new QRadioButton(this)), lblQuantidade(new QLabel(this)),
      edtQuantidade(new QSpinBox(this)), lblSemanas(new QLabel(this)), edtSemanas(new QSpinBox(this)),
      btnVisualizar(new QPushButton(this)), btnCancelar(new QPushButton(this)), rows_(rows), days_(days) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPeriodoDistribuir"));
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{rbMesmaCota, "rbMesmaCota"},
                                                                 {rbTotalPeriodo, "rbTotalPeriodo"},
                                                                 {edtQuantidade, "edtQuantidade"},
                                                                 {edtSemanas, "edtSemanas"},
                                                                 {btnVisualizar, "btnVisualizar"},
                                                                 {btnCancelar, "btnCancelar"}})
        widget->setObjectName(QString::fromLatin1(name));
    // Spreading a total is the default choice. The other radio button shares this dialog as
    // parent, so Qt's auto-exclusivity unchecks one when the other is checked.
    rbTotalPeriodo->setChecked(true);
    // Zero is allowed, so a quota of zero can be set. quantity() hands the integer value back as a
    // double.
    edtQuantidade->setRange(0, 999999999);
    edtQuantidade->setGroupSeparatorShown(true);
    edtSemanas->setRange(1, 52);
    edtSemanas->setValue(kProposedWeeks);
    // toggled fires only on a change, so the weeks box starts enabled, which matches the default
    // choice. Picking "the same quota on each day" unchecks rbTotalPeriodo and disables the box.
    connect(rbTotalPeriodo, &QRadioButton::toggled, edtSemanas, &QSpinBox::setEnabled);
    btnVisualizar->setDefault(true);
    connect(btnVisualizar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    lblQuantidade->setBuddy(edtQuantidade);
    lblSemanas->setBuddy(edtSemanas);
    auto* form = new QFormLayout;
    form->addRow(lblSelecao);
    form->addRow(rbTotalPeriodo);
    form->addRow(rbMesmaCota);
    form->addRow(lblQuantidade, edtQuantidade);
    form->addRow(lblSemanas, edtSemanas);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnVisualizar);
    buttons->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    retranslateUi();
    // Focus goes to the quantity with its text selected, so typing a number replaces the proposed
    // 0 at once.
    edtQuantidade->setFocus();
    edtQuantidade->selectAll();
}

void TF_CotaEstoqueComercialPeriodoDistribuir::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialPeriodoDistribuir::retranslateUi() {
    setWindowTitle(tr("Distribuir Cotas"));
    // The counts are fixed at construction: 3 rows and 5 days read "3 linha(s) e 5 dia(s)
    // selecionados."
    lblSelecao->setText(tr("%1 linha(s) e %2 dia(s) selecionados.").arg(rows_).arg(days_));
    rbTotalPeriodo->setText(tr("&Total do período, distribuído pelas vendas de cada dia da semana"));
    rbMesmaCota->setText(tr("A &mesma cota em cada dia"));
    lblQuantidade->setText(tr("&Quantidade"));
    lblSemanas->setText(tr("&Semanas de vendas"));
    btnVisualizar->setText(tr("&Visualizar"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
