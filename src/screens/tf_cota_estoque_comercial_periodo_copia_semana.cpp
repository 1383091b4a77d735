/*
 * Builds the dialog that chooses which week's quotas to copy onto the following week, and by what
 * percentage to scale them. The caller reads sourceStart() and percent() after the dialog is
 * accepted. Changing the start date reruns retranslateUi, which recomputes the target week shown
 * in lblDestino. Visualizar only accepts and Cancelar only rejects, so nothing is copied here.
 */
#include "screens/tf_cota_estoque_comercial_periodo_copia_semana.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

TF_CotaEstoqueComercialPeriodoCopiaSemana::TF_CotaEstoqueComercialPeriodoCopiaSemana(
    const QDate& proposedStart, QWidget* parent)
    : QDialog(parent), lblInicioSemana(new QLabel(this)), edtInicioSemana(new QDateEdit(this)),
      lblDestino(new QLabel(this)), lblPercentual(new QLabel(this)), edtPercentual(new QSpinBox(this)),
      btnVisualizar(new QPushButton(this)), btnCancelar(new QPushButton(this)) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPeriodoCopiaSemana"));
    // Only the edits, the target label and the buttons get object names, so exactly these five can
    // be looked up with findChild by name.
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{edtInicioSemana, "edtInicioSemana"},
                                                                 {lblDestino, "lblDestino"},
                                                                 {edtPercentual, "edtPercentual"},
                                                                 {btnVisualizar, "btnVisualizar"},
                                                                 {btnCancelar, "btnCancelar"}})
        widget->setObjectName(QString::fromLatin1(name));
    edtInicioSemana->setCalendarPopup(true);
    edtInicioSemana->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtInicioSemana->setDate(proposedStart);
    // retranslateUi also recomputes the target week, so this keeps lblDestino in step with the
    // chosen start date.
    connect(edtInicioSemana, &QDateEdit::dateChanged, this, [this] { retranslateUi(); });
    // The scale is kept between 1 % and tenfold: 100 % copies the quantities unchanged, and 150 %
    // turns a quota of 40 into 60.
    edtPercentual->setRange(1, 1000);
    edtPercentual->setValue(100);
    edtPercentual->setSuffix(QStringLiteral(" %"));
    btnVisualizar->setDefault(true);
    // Accepting only closes the dialog; the caller does the previewing and writing.
    connect(btnVisualizar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    lblInicioSemana->setBuddy(edtInicioSemana);
    lblPercentual->setBuddy(edtPercentual);
    auto* form = new QFormLayout;
    form->addRow(lblInicioSemana, edtInicioSemana);
    form->addRow(lblDestino);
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

void TF_CotaEstoqueComercialPeriodoCopiaSemana::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Runs at construction, on a language change and on every start-date change, because the target
// label depends on the date.
void TF_CotaEstoqueComercialPeriodoCopiaSemana::retranslateUi() {
    setWindowTitle(tr("Copiar Semana"));
    lblInicioSemana->setText(tr("Copiar a &semana que começa em"));
    const QString format = QStringLiteral("dd/MM/yyyy");
    // The target is always the seven days right after the source, whatever weekday the source
    // starts on: a start S gives S+7 through S+13.
    const QDate target = sourceStart().addDays(7);
    lblDestino->setText(
        tr("sobre a semana de %1 a %2 (dentro do período)")
            .arg(QLocale().toString(target, format), QLocale().toString(target.addDays(6), format)));
    lblPercentual->setText(tr("&Percentual das quantidades"));
    btnVisualizar->setText(tr("&Visualizar"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
