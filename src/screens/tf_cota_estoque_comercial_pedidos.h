#pragma once

#include "db/query.h"
#include "engine/quota_drill_down.h"
#include "framework/tf_single_form5.h"
#include "ui/data_grid.h"

#include <QLabel>

namespace db {
class Connection;
} // namespace db

// What a figure of the quota day is made of: the open order items behind a sold figure, or
// the campaigns behind a campaign figure, each with its units and weight, and their total,
// which is the figure. Read-only; the rows are read once, as the window is made.
class TF_CotaEstoqueComercialPedidos : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Database errors propagate.
    TF_CotaEstoqueComercialPedidos(db::Connection& connection, quota::DrillDownSubject subject,
                                   QWidget* AOwner = nullptr);
    ~TF_CotaEstoqueComercialPedidos() override;

    // The rows shown to a workbook, as the detail screen exports its grid.
    void btnExportarClick();

    TSpeedButton* btnExportar;
    QLabel* lblTitulo;
    ui::DataGrid* grdPedidos;
    db::Query qryPedidos;

protected:
    void retranslateUi() override;

private:
    quota::DrillDownSubject subject_;
};
