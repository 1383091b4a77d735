#pragma once

#include "engine/quota_period.h"
#include "framework/tf_single_form5.h"
#include "screens/progress_panel.h"
#include "screens/quota_period_table.h"
#include "ui/data_grid.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <functional>

class QAbstractButton;

// The quotas of a company over a period of dates (up to 31) in one grid: products grouped by
// product line with the lines' totals (or products by region or sector), and for each date
// the quota, what is sold and reserved and what is available, then the period's total.
// Locked and campaign dates are read-only; a date without a quota day shows empty and gets
// one when a quota is first written on it. Quotas are typed, pasted or filled as on the other
// grids, set for a selection of dates (the same each date, or a total spread by the weekday
// pattern of sales), copied from a week onto the next, or carried over by the company's rule;
// every change is previewed and written only when confirmed.
class TF_CotaEstoqueComercialPeriodo : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPeriodo(db::Connection& connection, double company, const QString& companyName,
                                   const QDate& from, const QDate& to, QWidget* parent = nullptr);
    ~TF_CotaEstoqueComercialPeriodo() override;

    const quota::QuotaPeriod& period() const { return period_; }
    quota::PeriodTable& table() { return table_; }
    // A command (the first reading included) is running.
    bool busy() const { return busy_; }

    // Reads the period and shows it; what was typed and not written is dropped.
    void CarregaDados();
    // Previews the quotas typed and writes them when confirmed.
    void btnGravarClick();
    // The same quota, or a total spread by weekday, on the selected rows and dates.
    void btnDistribuirClick();
    // A week's quotas onto the next, times a percentage.
    void btnCopiarSemanaClick();
    // The company's carry-over over the selected dates (every date when none is selected).
    void btnTransportarClick();
    // Quota against sold and reserved per date, of the period, of each line or region.
    void btnGraficoClick();
    void ckbFiltrosDinamicosClick();

    TSpeedButton* btnGravar;
    TSpeedButton* btnDistribuir;
    TSpeedButton* btnCopiarSemana;
    TSpeedButton* btnTransportar;
    TSpeedButton* btnGrafico;
    QFrame* pnlTop;
    QLabel* lblEmpresa;
    QLineEdit* edtEmpresa;
    QLabel* lblPeriodo;
    QLineEdit* edtPeriodo;
    QLabel* lblTransporte;
    QCheckBox* ckbFiltrosDinamicos;
    ui::DataGrid* grdPeriodo;
    QLabel* lblLegenda;
    QFrame* pnlAguarde;
    QLabel* lblAguarde;
    QProgressBar* ProgressBar1;

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    void buildGrid();
    // The period's rows and dates of the grid's selected cells (the current one when none).
    quota::CellSelection selectedCells() const;
    // Quotas typed and not written are previewed and written first; false when the user
    // cancelled that preview.
    bool gravaDigitadas();
    // Previews a plan and writes it when confirmed (true); the period is read again after any
    // write.
    bool aplicaPlano(const quota::PeriodPlan& plan, const QString& title);
    QString periodText() const;
    QString ruleText() const;
    // Runs one command; none starts while another runs.
    void runCommand(const std::function<void()>& command);

    ProgressPanel progress_;
    quota::QuotaPeriod period_;
    quota::PeriodTable table_;
    double company_;
    QDate from_;
    QDate to_;
    bool updateRight_ = true;
    bool busy_ = false;
};

namespace quota {

// Clicks a command that opens the period screen and runs `whileOpen` once the window is in
// its own modal loop, done with its first reading; the window is closed after. False when no period
// screen came up. For those who drive the windows without a user: tests and pictures.
bool onPeriodWindow(QAbstractButton& command,
                    const std::function<void(TF_CotaEstoqueComercialPeriodo&)>& whileOpen);

} // namespace quota
