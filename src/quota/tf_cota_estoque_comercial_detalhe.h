#pragma once

#include "db/query.h"
#include "db/update_sql.h"
#include "framework/tdb_edit.h"
#include "framework/tf_detail_grid5.h"
#include "ui/data_grid.h"
#include "ui/wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <memory>
#include <optional>

class TF_CotaEstoqueComercial;
class TF_CotaEstoqueComercialPlanilhaItens;

// One quota day of one company: every active finished product with its quota, campaign
// reservation, sales and availability; quotas typed by product (mode 'P') or split over
// sales regions ('R') or sectors ('S'). The calendar hands it its day row through the
// detail base; product edits stay in memory until saved.
class TF_CotaEstoqueComercialDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_CotaEstoqueComercialDetalhe(TF_CotaEstoqueComercial& calendar, QWidget* parent = nullptr);
    ~TF_CotaEstoqueComercialDetalhe() override;

    // The quota day as decided at show.
    enum class DayState { Open, Locked, Campaign };

    void FormShow();
    void CarregaDados(bool PrimeiraCarga);
    bool FiltrosDinamicosMarcados() const;
    bool HabilitaFiltrosGrade(bool Value);
    void Q_ProdutoBeforeOpen();
    void Q_ProdutoAfterScroll();
    void Q_ProdutoBeforePost();
    void cmbLinhaProdutoCloseUp();
    void ckbFiltrosDinamicosClick();
    void Panel1Resize();
    void btnVisualizarClick();

    // Spreadsheet import: saves the day when it is being edited, then fills it from the
    // workbook of the company's mode.
    void btnImportarClick(QObject* Sender);
    // The weight of a quantity of the product with the given code; 0 for an unknown code.
    double CalculaPeso(double codigo, double quantidade);
    // Read-only commands: the product grid to a workbook, the day's change history.
    void btnExportarClick();
    void btnHistoricoClick();

    // Saving (the button passes itself; a reload passes no sender and keeps the screen open).
    void B_GravaClick() override;
    void B_GravaClick(QObject* Sender);
    void ckbFiltrarLinhaClick();
    void AtualizaCotaProdutos();
    void AtualizaCotaRegioes();
    void AtualizaCotaSetores();
    // Breakdown rows: the typed quantity is written at once and rolled up into the product.
    void Q_RegiaoVendaBeforePost();
    void Q_SetorVendaBeforePost();
    void AtualizaTotaisProduto(double ID_DISPONIBILIDADE_VENDA, double SEQUENCIAL_PRODUTO);
    void Expandir1Click() {}

    // The company's segmentation mode ('P', 'R' or 'S') as read at show.
    QString modoSegmentacao() const;
    DayState dayState() const { return dayState_; }

    QFrame* Template_Separator3;
    TSpeedButton* btnImportar;
    TSpeedButton* btnExportar;
    QFrame* Template_Separator4;
    TSpeedButton* btnHistorico;
    QFrame* Template_Separator5;
    TSpeedButton* btnVisualizar;
    QFrame* pnlTop;
    QLabel* lblCodigo;
    QLabel* lblCodigoValor;
    QLabel* lblEmpresa;
    QLineEdit* edtEmpresa;
    QLabel* lblData;
    TDBEdit* edtData;
    QFrame* PnCampanha;
    QLabel* lblCampanha;
    QLineEdit* edtCampanha;
    QFrame* pnlClient;
    QGroupBox* cxGroupBox1;
    QFrame* Panel1;
    QCheckBox* ckbFiltrarLinha;
    QComboBox* cmbLinhaProduto;
    QCheckBox* ckbFiltrosDinamicos;
    ui::DataGrid* grdProdutos;
    QFrame* pnlAguarde;
    QLabel* lblAguarde;
    QProgressBar* ProgressBar1;
    QGroupBox* rgGrupoRegiaoSetor;
    ui::DataGrid* grdRegiaoVenda;
    ui::DataGrid* grdSetorVenda;
    TMenuItem* Expandir1;

    db::Query Q_Parametros;
    db::Query Q_VerificaCotaPosterior;
    db::Query Q_Produto;
    db::UpdateSql Upd_Produto;
    db::Query Q_LinhaProduto;
    db::Query Q_RegiaoVenda;
    db::UpdateSql Upd_RegiaoVenda;
    db::Query Q_SetorVenda;
    db::UpdateSql UPD_SetorVenda;
    db::Query Q_ExcluiProduto;
    db::Query Q_AtualizaProduto;
    db::Query Q_ExcluiRegiao;
    db::Query Q_AtualizaRegiao;
    db::Query Q_ExcluiSetor;
    db::Query Q_AtualizaSetor;
    db::Query Q_AtualizaCotaVazia;
    db::Query Q_AtualizaCotaVaziaRegiao;
    db::Query Q_AtualizaCotaVaziaSetor;
    db::Dataset cds_Atualizacao;
    db::Dataset cds_Inconsistencias;
    std::unique_ptr<TF_CotaEstoqueComercialPlanilhaItens> F_CotaEstoqueComercialPlanilhaItens;

    bool abrindoQueryProduto = false;
    bool filtrosDinamicosAtivos = false;
    bool filtroLinhaAtivo = false;
    int linhaSelecionada = 0;
    QDateTime vDataCota;
    // The import's file dialog filter for the company's mode.
    QString OpenDialogFilter;

protected:
    void retranslateUi() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildProductGrid();
    void buildBreakdownGrids();
    void layOut();
    void abreBreakdown();
    void setProgress(int position);
    void fillLineCombo();
    void postBreakdownRow(bool regions);
    void rebuildBreakdown(bool regions);
    void dropUnfinishedRow();
    // Saves the day record when it is in edit or insert, then puts it back into edit.
    void gravaDiaEmEdicao();
    // Binds the day's id, company and reference date of a save statement.
    void bindDay(db::Query& statement);
    void showProgress(const QString& text);
    void hideProgress();

    TF_CotaEstoqueComercial& calendar_;
    db::Connection& connection_;
    DayState dayState_ = DayState::Open;
    std::optional<ui::WaitCursor> progressCursor_;

    // Spreadsheet import (one per mode) and its shared steps.
    void ImportaPlanilhaProdutos();
    void ImportaPlanilhaRegioes();
    void ImportaPlanilhaSetores();
    QString escolhePlanilha();
    bool sobrepoeCotas();
    void avisaInconsistencias();
    // The last workbook chosen, offered again by the next import's file dialog.
    QString planilhaImportada_;
};
