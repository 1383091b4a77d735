// The read-only toolbar commands of the quota day: the product grid to a workbook, the day's
// change history and its chart.
#include "data/grid_export.h"
#include "engine/quota_chart_data.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "screens/tf_grafico_cota_comercial.h"
#include "screens/tf_historico_alteracao_cota_comercial.h"

void TF_CotaEstoqueComercialDetalhe::btnExportarClick() {
    // Only the product grid goes, and only with rows to write: no file is asked for otherwise.
    ExportaGridComLinhas(*grdProdutos);
}

void TF_CotaEstoqueComercialDetalhe::btnHistoricoClick() {
    TF_HistoricoAlteracaoCotaComercial history(connection_, MainTable->fieldByName("Código").asFloat(),
                                               modoSegmentacao().left(1));
    history.exec();
    // An operation undone there changed the day's quotas: they are read again, what was typed
    // here saved first (over the undo's values it meets the conflict list as any save does).
    if (history.desfezOperacao()) {
        typed_.saveIfTyped();
        CarregaDados(false);
    }
}

void TF_CotaEstoqueComercialDetalhe::btnGraficoClick() {
    const QDate date = MainTable->fieldByName("Data").asDateTime().date();
    TF_GraficoCotaComercial chart(
        quota::dayCharts(connection_,
                         {day_.dayId(), day_.company(), date,
                          MainTable->fieldByName("ID_CAMPANHA_FIFO").asFloat(), modoSegmentacao()}),
        date, date, this);
    chart.exec();
}
