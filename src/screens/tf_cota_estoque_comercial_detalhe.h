#pragma once

#include "engine/quota_day.h"
#include "engine/quota_drill_down.h"
#include "engine/quota_saves_watch.h"
#include "engine/quota_typing.h"
#include "framework/tdb_edit.h"
#include "framework/tf_detail_grid5.h"
#include "screens/day_grid_editing.h"
#include "screens/progress_panel.h"
#include "screens/typed_quotas.h"
#include "ui/data_grid.h"
#include "ui/wait_cursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <functional>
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

    using DayState = quota::DayState;

    // The day's rows and operations; the grids are bound to its rows.
    quota::QuotaDay& day() { return day_; }

    void FormShow();
    void CarregaDados(bool PrimeiraCarga);
    bool FiltrosDinamicosMarcados() const;
    bool HabilitaFiltrosGrade(bool Value);
    void cmbLinhaProdutoCloseUp();
    void ckbFiltrosDinamicosClick();
    void Panel1Resize();
    void btnVisualizarClick();

    // Spreadsheet import of the workbook the user picks, in the layout of the company's mode.
    void btnImportarClick(QObject* Sender);
    // Read-only commands: the product grid to a workbook, the day's change history.
    void btnExportarClick();
    void btnHistoricoClick();
    // Planning the day: a copy of another day, a split of totals over regions or sectors by
    // their sales; each previewed, written only when the user confirms.
    void btnCopiarDiaClick();
    void btnRatearClick();
    // What the sold figure of the focused row is made of: of the region or sector row when the
    // focus is in that grid, of the product row otherwise.
    void btnPedidosClick();
    // Shows what a figure of the day is made of (TF_CotaEstoqueComercialPedidos).
    void mostraComposicao(const quota::DrillDownSubject& subject);
    // The day's quota, sold and available as stored, in a chart window.
    void btnGraficoClick();

    // Saving (the button passes itself and the screen closes; any other sender keeps it open).
    void B_GravaClick() override;
    void B_GravaClick(QObject* Sender);
    // Saves the quotas typed into this day before the base saves it and starts a new one.
    void B_NovoClick() override;
    void ckbFiltrarLinhaClick();
    void AtualizaCotaProdutos();
    void Expandir1Click() {}

    // The company's segmentation mode ('P', 'R' or 'S') as read at show.
    QString modoSegmentacao() const { return day_.modoSegmentacao(); }
    DayState dayState() const { return day_.state(); }

    QFrame* Template_Separator3;
    TSpeedButton* btnImportar;
    TSpeedButton* btnExportar;
    QFrame* Template_Separator4;
    TSpeedButton* btnHistorico;
    TSpeedButton* btnPedidos;
    TSpeedButton* btnGrafico;
    QFrame* Template_Separator5;
    TSpeedButton* btnCopiarDia;
    TSpeedButton* btnRatear;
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
    // The status line: a quota being typed below what is sold and reserved.
    QLabel* lblAvisoCota;
    TMenuItem* Expandir1;

    std::unique_ptr<TF_CotaEstoqueComercialPlanilhaItens> F_CotaEstoqueComercialPlanilhaItens;

    bool filtrosDinamicosAtivos = false;
    bool filtroLinhaAtivo = false;
    int linhaSelecionada = 0;
    // The import's file dialog filter for the company's mode.
    QString OpenDialogFilter;

protected:
    void retranslateUi() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool hasUnsavedWork() override;
    void saveBeforeClosing() override;

private:
    void buildProductGrid();
    void buildBreakdownGrids();
    // A double click on a sold or campaign figure shows what it is made of.
    void wireDrillDowns();
    void layOut();
    void focusFirstBreakdownRow();
    // Saves the day record when it is in edit or insert, then puts it back into edit.
    void gravaDiaEmEdicao();
    // The product line the rows are limited to (0: every line).
    int chosenLine() const;
    // Runs one command; none starts while another runs (the progress panel lets window
    // messages through, user input excepted).
    void runCommand(const std::function<void()>& command);

    // The product lines as the line box lists them, read when it lists none yet.
    std::vector<std::pair<int, QString>> linhasDeProduto();
    // Saves typed quotas, previews the plan and writes it when confirmed; the rows are read
    // again after any write.
    void aplicaPlano(const quota::QuotaPlan& plan, const QString& title);

    QString escolhePlanilha();
    void avisaInconsistencias();

    TF_CotaEstoqueComercial& calendar_;
    db::Connection& connection_;
    quota::QuotaDay day_;
    ProgressPanel progress_;
    DayGridEditing editing_;
    TypedQuotas typed_;
    bool busy_ = false;
    // Saves of the day by other sessions, taken when no command runs and no cell is typed.
    std::optional<quota::DaySavesWatch> gravacoesDeOutros_;
    // The zero-quota warning waits for the cell's commit to end; a paste or a fill that zeroes
    // many rows shows it once.
    bool avisoZeroAgendado_ = false;
    // The last workbook chosen, offered again by the next import's file dialog.
    QString planilhaImportada_;
};
