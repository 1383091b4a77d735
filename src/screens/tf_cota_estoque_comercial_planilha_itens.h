#pragma once

#include "ui/data_grid.h"

#include <QDialog>

// The products (and regions or sectors) whose quota given on the screen or in a workbook is
// below what is already sold, as the last save or import listed them.
class TF_CotaEstoqueComercialPlanilhaItens : public QDialog {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPlanilhaItens(db::Dataset& dsr_ItensPlanilha, QWidget* parent);

    // Which breakdown the items belong to: 'R' regions, 'S' sectors, anything else products
    // alone. The region or sector column shows accordingly.
    void showBreakdown(const QString& mode);

    ui::DataGrid* cxGrid1;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QString mode_;
};
