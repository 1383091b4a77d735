#pragma once

#include "ui/data_grid.h"

#include <QDialog>

// The products (and regions or sectors) whose quota given on the screen or in a workbook is
// below what is already sold, as the last save or import listed them.
class TF_CotaEstoqueComercialPlanilhaItens : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPlanilhaItens(db::Dataset& dsr_ItensPlanilha, QWidget* parent);

    ui::DataGrid* cxGrid1;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
};
