#pragma once

#include "db/query.h"
#include "framework/tf_single_form5.h"
#include "ui/data_grid.h"

#include <QStackedWidget>

namespace db {
class Connection;
} // namespace db

// Who changed the quotas of one quota day, when, and from what to what: by product for a
// company that types quotas by product (mode 'P'), by region or sector for one that splits
// them ('R', 'S'). Only one of the two pages is ever seen; any other mode shows the empty
// product page and reads nothing. Read-only, and built to be shown once.
class TF_HistoricoAlteracaoCotaComercial : public TF_Single_Form5 {
    Q_OBJECT
public:
    // pParametroSQL: the quota day's id; pTipoCotaSegmentar: the company's segmentation mode,
    // of which the first letter counts. Database errors propagate.
    TF_HistoricoAlteracaoCotaComercial(db::Connection& connection, double pParametroSQL,
                                       const QString& pTipoCotaSegmentar, QWidget* AOwner = nullptr);
    ~TF_HistoricoAlteracaoCotaComercial() override;

    QStackedWidget* pgctrlGrids;
    QWidget* tbProdutos;
    QWidget* tbRegiaoSetor;
    ui::DataGrid* grdHistoricoProduto;
    ui::DataGrid* grdHistoricoRegiao_e_Setor;

    db::Query qryProduto;
    db::Query qryRegiaoSetor;

protected:
    void retranslateUi() override;

private:
    // The region or sector description column's caption, as the history names it; empty
    // until a history with rows is open.
    QString descriptionCaption_;
};
