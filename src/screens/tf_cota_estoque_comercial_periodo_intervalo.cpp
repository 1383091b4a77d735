/*
 * Builds the dialog that chooses the first and last dates of a period to plan. The last date is
 * kept between the first date and maxDays - 1 days after it, and a week is proposed by default.
 * boundLastDate must run before the last date is set, and it runs again whenever the first date
 * moves. The caller reads first() and last() after accept.
 */
#include "screens/tf_cota_estoque_comercial_periodo_intervalo.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The proposed length of the period in days; it is cut down to maxDays when maxDays is smaller.
constexpr int kProposedDays = 7;

} // namespace

TF_CotaEstoqueComercialPeriodoIntervalo::TF_CotaEstoqueComercialPeriodoIntervalo(const QDate& first,
                                                                                 int maxDays, QWidget* parent)
    : QDialog(parent), lblDataInicial(new QLabel(this)), edtDataInicial(new QDateEdit(this)),
      lblDataFinal(new QLabel(this)), edtDataFinal(new QDateEdit(this)), lblDias(new QLabel(this)),
      btnAbrir(new QPushButton(this)), btnCancelar(new QPushButton(this)), maxDays_(maxDays) {
    setObjectName(QStringLiteral("F_CotaEstoqueComercialPeriodoIntervalo"));
    for (auto [widget, name] :
         std::initializer_list<std::pair<QObject*, const char*>>{{edtDataInicial, "edtDataInicial"},
                                                                 {edtDataFinal, "edtDataFinal"},
                                                                 {lblDias, "lblDias"},
                                                                 {btnAbrir, "btnAbrir"},
                                                                 {btnCancelar, "btnCancelar"}})
        widget->setObjectName(QString::fromLatin1(name));
    for (QDateEdit* edit : {edtDataInicial, edtDataFinal}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    edtDataInicial->setDate(first);
    // The allowed range is set before the proposed last date, so that date is checked against the
    // period's bounds.
    boundLastDate();
    // Both ends count as days. With maxDays 31 the last date is first + 6, a week; with maxDays 5
    // it is first + 4.
    edtDataFinal->setDate(first.addDays(std::min(kProposedDays, maxDays_) - 1));
    // Moving the first date moves the range allowed for the last one. QDateEdit adjusts a last
    // date that falls outside the new range back into it.
    connect(edtDataInicial, &QDateEdit::dateChanged, this, [this] { boundLastDate(); });
    connect(edtDataFinal, &QDateEdit::dateChanged, this, [this] { retranslateUi(); });
    btnAbrir->setDefault(true);
    connect(btnAbrir, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    lblDataInicial->setBuddy(edtDataInicial);
    lblDataFinal->setBuddy(edtDataFinal);
    auto* form = new QFormLayout;
    form->addRow(lblDataInicial, edtDataInicial);
    form->addRow(lblDataFinal, edtDataFinal);
    form->addRow(lblDias);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAbrir);
    buttons->addWidget(btnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    retranslateUi();
}

void TF_CotaEstoqueComercialPeriodoIntervalo::boundLastDate() {
    const QDate from = edtDataInicial->date();
    // The range is inclusive at both ends, so maxDays 31 allows the first date through the first
    // date + 30, which is 31 days.
    edtDataFinal->setDateRange(from, from.addDays(maxDays_ - 1));
}

void TF_CotaEstoqueComercialPeriodoIntervalo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialPeriodoIntervalo::retranslateUi() {
    setWindowTitle(tr("Planejar Período"));
    lblDataInicial->setText(tr("&De"));
    lblDataFinal->setText(tr("&Até"));
    // Counts inclusively: from F to F+6, daysTo gives 6, plus 1 makes 7 days.
    lblDias->setText(tr("%1 dia(s); no máximo %2.").arg(first().daysTo(last()) + 1).arg(maxDays_));
    btnAbrir->setText(tr("&Abrir"));
    btnCancelar->setText(tr("Ca&ncelar"));
}
