#pragma once

#include "engine/quota_plan.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <utility>
#include <vector>

// The choices of a split over regions or sectors: the focused product with the total to split
// (its present total proposed), or every product of a line with its own total; and the days
// of sales the shares come from.
class TF_CotaEstoqueComercialRateio : public QDialog {
    Q_OBJECT
public:
    struct Product {
        double key = 0;
        QString name;
        double total = 0;
    };

    TF_CotaEstoqueComercialRateio(const std::optional<Product>& product,
                                  const std::vector<std::pair<int, QString>>& lines, int chosenLine,
                                  bool sectors, QWidget* parent);

    quota::SplitOptions options() const;

    QRadioButton* rbProduto;
    QLabel* lblTotal;
    QSpinBox* edtTotal;
    QRadioButton* rbLinha;
    QComboBox* cmbLinha;
    QLabel* lblDias;
    QSpinBox* edtDias;
    QPushButton* btnVisualizar;
    QPushButton* btnCancelar;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    std::optional<Product> product_;
    bool sectors_;
};
