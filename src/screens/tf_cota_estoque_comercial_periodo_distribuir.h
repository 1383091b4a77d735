#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

// The quota of the days selected on the period screen: the same quota each day, or a total
// for the period spread over the days by the weekday pattern of the last weeks' sales.
class TF_CotaEstoqueComercialPeriodoDistribuir : public QDialog {
    Q_OBJECT
public:
    // What the selection holds: its rows and days, for the dialog's summary.
    TF_CotaEstoqueComercialPeriodoDistribuir(int rows, int days, QWidget* parent);

    bool spread() const { return rbTotalPeriodo->isChecked(); }
    double quantity() const { return edtQuantidade->value(); }
    int weeks() const { return edtSemanas->value(); }

    QLabel* lblSelecao;
    QRadioButton* rbMesmaCota;
    QRadioButton* rbTotalPeriodo;
    QLabel* lblQuantidade;
    QSpinBox* edtQuantidade;
    QLabel* lblSemanas;
    QSpinBox* edtSemanas;
    QPushButton* btnVisualizar;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    int rows_;
    int days_;
};
