#pragma once

#include "db/query.h"
#include "engine/quota_operations.h"
#include "framework/tf_single_form5.h"
#include "ui/data_grid.h"

#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <vector>

namespace db {
class Connection;
} // namespace db

// Who changed the quotas of one quota day, when, and from what to what: by product for a
// company that types quotas by product (mode 'P'), by region or sector for one that splits
// them ('R', 'S'). Only one of the two pages is ever seen; any other mode shows the empty
// product page and reads nothing. Above the lines, the operations that changed the day's quotas
// (kind, login, time, how many quotas): selecting one shows its lines alone, and "Desfazer"
// takes it back after a preview. Built to be shown once.
class TF_HistoricoAlteracaoCotaComercial : public TF_Single_Form5 {
    Q_OBJECT
public:
    // pParametroSQL: the quota day's id; pTipoCotaSegmentar: the company's segmentation mode,
    // of which the first letter counts. Database errors propagate.
    TF_HistoricoAlteracaoCotaComercial(db::Connection& connection, double pParametroSQL,
                                       const QString& pTipoCotaSegmentar, QWidget* AOwner = nullptr);
    ~TF_HistoricoAlteracaoCotaComercial() override;

    QSplitter* splOperacoes;
    QTreeWidget* grdOperacoes;
    QPushButton* btnDesfazer;
    QStackedWidget* pgctrlGrids;
    QWidget* tbProdutos;
    QWidget* tbRegiaoSetor;
    ui::DataGrid* grdHistoricoProduto;
    ui::DataGrid* grdHistoricoRegiao_e_Setor;

    db::Query qryProduto;
    db::Query qryRegiaoSetor;

    // Whether an undo was written while the window was open: the day's quotas changed.
    bool desfezOperacao() const { return desfezOperacao_; }

protected:
    void retranslateUi() override;

private:
    enum OperationColumn { OperationNumber, OperationKind, OperationUser, OperationTime, OperationQuotas };
    void grdOperacoesSelectionChanged();
    void btnDesfazerClick();
    // The day's operations read again into their list, and the history lines.
    void showOperations();
    // The operation selected, or none.
    const quota::OperationSummary* selectedOperation() const;

    db::Connection& connection_;
    double day_;
    std::vector<quota::OperationSummary> operations_;
    bool desfezOperacao_ = false;
    // The region or sector description column's caption, as the history names it; empty
    // until a history with rows is open.
    QString descriptionCaption_;
};
