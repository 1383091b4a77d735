#pragma once

#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// The choices of a week's copy onto the next one: the first date of the week copied (the
// week before the period proposed) and the percentage its quotas are scaled by.
class TF_CotaEstoqueComercialPeriodoCopiaSemana : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPeriodoCopiaSemana(const QDate& proposedStart, QWidget* parent);

    QDate sourceStart() const { return edtInicioSemana->date(); }
    double percent() const { return edtPercentual->value(); }

    QLabel* lblInicioSemana;
    QDateEdit* edtInicioSemana;
    QLabel* lblDestino;
    QLabel* lblPercentual;
    QSpinBox* edtPercentual;
    QPushButton* btnVisualizar;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};
