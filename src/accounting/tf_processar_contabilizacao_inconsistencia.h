#pragma once

#include "db/query.h"
#include "framework/tf_single_form5.h"
#include "inconsistency_report.h"
#include "ui/data_grid.h"

class TDataModule_Library;

// Lists the accounting inconsistencies the server recorded for the operation that just
// failed, and prints them.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ProcessarContabilizacaoInconsistencia(TDataModule_Library& dataModule, QWidget* parent = nullptr);

    void FormCreate();
    void B_ImprimeClick();
    // The printout as the report shows it: header texts and one line per row.
    accounting::InconsistencyReport Relatorio() const;
    void RelatorioBeforePrint(accounting::ReportHeader& header) const;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    QFrame* ToolButton1;
    QToolButton* B_Imprime;
    db::Query Q_Inconsistencia;
    ui::DataGrid* cxGrid1;

protected:
    void retranslateUi() override;

private:
    QList<ui::GridColumn> columns() const;

    TDataModule_Library& dataModule_;
};
