#pragma once

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The dates of a period of quota days to plan: from a first date (the calendar's day
// proposed) to a last one, a week proposed; the last date never comes before the first nor
// more than `maxDays` days after it.
class TF_CotaEstoqueComercialPeriodoIntervalo : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPeriodoIntervalo(const QDate& first, int maxDays, QWidget* parent);

    QDate first() const { return edtDataInicial->date(); }
    QDate last() const { return edtDataFinal->date(); }

    QLabel* lblDataInicial;
    QDateEdit* edtDataInicial;
    QLabel* lblDataFinal;
    QDateEdit* edtDataFinal;
    QLabel* lblDias;
    QPushButton* btnAbrir;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    // The last date follows the first within the period's bounds.
    void boundLastDate();
    void retranslateUi();

    int maxDays_;
};
