// The read-only toolbar commands of the quota day: the product grid to a workbook, and the
// day's change history.
#include "data/grid_export.h"
#include "tf_cota_estoque_comercial_detalhe.h"
#include "tf_historico_alteracao_cota_comercial.h"

void TF_CotaEstoqueComercialDetalhe::btnExportarClick() {
    // Only the product grid goes, and only with rows to write: no file is asked for otherwise.
    ExportaGridComLinhas(*grdProdutos);
}

void TF_CotaEstoqueComercialDetalhe::btnHistoricoClick() {
    TF_HistoricoAlteracaoCotaComercial history(connection_, MainTable->fieldByName("Código").asFloat(),
                                               modoSegmentacao().left(1));
    history.exec();
}
