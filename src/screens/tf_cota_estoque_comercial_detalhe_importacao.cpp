// The spreadsheet import from the screen: the workbook is chosen here, read and written by
// the day, and the rows shown again once something was written.
#include "screens/tf_cota_estoque_comercial_detalhe.h"
#include "ui/prompts.h"

#include <QFileInfo>
#include <exception>

namespace {

// "Descrição|*.xls|Descrição|*.xlsm" as the file dialog's "Descrição (*.xls)" entries.
QStringList dialogFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2)
        filters.append(parts[index] + QStringLiteral(" (") + parts[index + 1] + u')');
    return filters;
}

} // namespace

void TF_CotaEstoqueComercialDetalhe::btnImportarClick(QObject* /*Sender*/) {
    // A company without a known segmentation mode has no workbook layout.
    if (!day_.knownMode())
        return;
    typed_.commitOpenCells();
    const QString file = escolhePlanilha();
    if (file.isEmpty())
        return;
    // The dialog offers existing files only; a name typed or kept from an earlier import may
    // no longer name one.
    if (day_.regionMode() && !QFileInfo::exists(file)) {
        ui::Prompts::current().show(ui::MessageKind::Error, tr("Planilha não encontrada!"));
        return;
    }
    std::exception_ptr failure;
    quota::ImportOutcome outcome = quota::ImportOutcome::Declined;
    try {
        outcome = day_.importWorkbook(file, typed_.options());
    } catch (...) {
        failure = std::current_exception();
    }
    // The rows are read again when the import wrote, or may have; never over typed quotas
    // that are still to be saved.
    if ((outcome == quota::ImportOutcome::Done || failure) && !day_.hasUnsavedQuotas()) {
        try {
            CarregaDados(false);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
        avisaInconsistencias();
    }
    if (failure)
        std::rethrow_exception(failure);
    if (outcome == quota::ImportOutcome::Done && day_.regionMode())
        ui::Prompts::current().show(ui::MessageKind::Information, tr("Processo Concluído!"),
                                    tr(".:: Advertência ::."));
}

QString TF_CotaEstoqueComercialDetalhe::escolhePlanilha() {
    ui::FileDialogRequest request;
    request.filters = dialogFilters(OpenDialogFilter);
    // A file's name in place of a folder makes the dialog open there with that file chosen.
    request.directory = planilhaImportada_;
    const QString file = ui::Prompts::current().chooseOpenFile(request);
    if (!file.isEmpty())
        planilhaImportada_ = file;
    return file;
}

void TF_CotaEstoqueComercialDetalhe::avisaInconsistencias() {
    if (day_.cds_Inconsistencias.isEmpty())
        return;
    btnVisualizar->show();
    ui::Prompts::current().show(
        ui::MessageKind::Information,
        tr("Alguns itens da planilha possuem quantidade menor que a quantidade vendida.") +
            QStringLiteral("\r\n") +
            tr("Clique no botão Visualizar para identificar os itens da planilha nesta situação."));
}
