#pragma once

#include "framework/tcf_disponibilidade.h"

#include <memory>

class TF_CotaEstoqueComercialDetalhe;

// The calendar of quota days of one company over a period: lists the days, and creates,
// changes or deletes a day through the quota detail window, guarding the date rules.
class TF_CotaEstoqueComercial : public TCF_Disponibilidade {
    Q_OBJECT
public:
    explicit TF_CotaEstoqueComercial(db::Connection& connection, QWidget* parent = nullptr);
    ~TF_CotaEstoqueComercial() override;

    void FormShow();
    void B_LocalizaClick() override;
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterOpen();
    void MainTableAfterInsert();
    void MainTableBeforePost();
    // Quota against sold on each day of the period chosen, in a chart window.
    void B_GraficoClick();
    // The quotas of a period from the selected day (a week proposed) in the period screen.
    void B_PeriodoClick();

    // Moves Q_Empresa to the company, as choosing it in the combo does.
    void selectCompany(double codigoEmpresa);

    db::Connection& connection() const { return connection_; }

    TSpeedButton* B_Grafico;
    TSpeedButton* B_Periodo;
    db::Query Q_Empresa;
    db::Query Q_VerificaCotaPosterior;
    // The detail window of the action under way (new, edit or delete), null otherwise.
    std::unique_ptr<TF_CotaEstoqueComercialDetalhe> F_CotaEstoqueComercialDetalhe;

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;

private:
    void runDetailAction(QObject* sender);
    void fillCompanyCombo();

    db::Connection& connection_;
};
