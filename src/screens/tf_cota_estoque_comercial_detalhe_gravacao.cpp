// Saving the quota day from the screen: the save button, the line filter box, the close
// question and the new-day button hand the typed quotas to the day's save; the progress
// panel shows its long steps.
#include "db/connection.h"
#include "screens/tf_cota_estoque_comercial_detalhe.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

bool editing(const db::Dataset* rows) {
    return rows && (rows->state() == db::DatasetState::Edit || rows->state() == db::DatasetState::Insert);
}

} // namespace

void TF_CotaEstoqueComercialDetalhe::PanelProgress::begin(quota::Stage first) {
    if (depth_++ == 0) {
        QFrame& panel = *window_.pnlAguarde;
        panel.setGeometry(window_.grdProdutos->geometry());
        window_.lblAguarde->setGeometry(0, 100, panel.width(), 48);
        window_.ProgressBar1->setGeometry(panel.width() / 4, 160, panel.width() / 2, 24);
        panel.raise();
        panel.show();
        cursor_.emplace();
    }
    window_.ProgressBar1->setRange(0, 100);
    window_.ProgressBar1->setValue(0);
    stage(first);
}

void TF_CotaEstoqueComercialDetalhe::PanelProgress::stage(quota::Stage current) {
    using quota::Stage;
    switch (current) {
    case Stage::Loading:
        window_.lblAguarde->setText(tr("Aguarde, carregando os dados ..."));
        break;
    case Stage::PreparingFilters:
        window_.lblAguarde->setText(tr("Aguarde, preparando os filtros dinâmicos ..."));
        break;
    case Stage::FilteringProducts:
        window_.lblAguarde->setText(tr("Aguarde, filtrando os produtos ..."));
        break;
    case Stage::UpdatingProducts:
        window_.lblAguarde->setText(tr("Aguarde, atualizando os produtos ..."));
        break;
    case Stage::StartingImport:
        window_.lblAguarde->setText(tr("Aguarde, iniciando processo de importação... "));
        break;
    }
    step(window_.ProgressBar1->value());
}

void TF_CotaEstoqueComercialDetalhe::PanelProgress::step(int position) {
    window_.ProgressBar1->setValue(position);
    // The panel repaints; what the user types or clicks waits until the operation is over.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_CotaEstoqueComercialDetalhe::PanelProgress::end() {
    if (--depth_ > 0)
        return;
    window_.pnlAguarde->hide();
    cursor_.reset();
}

void TF_CotaEstoqueComercialDetalhe::runCommand(const std::function<void()>& command) {
    if (busy_)
        return;
    busy_ = true;
    {
        const auto done = qScopeGuard([this] { busy_ = false; });
        command();
    }
    if (gravacoesDeOutros_)
        gravacoesDeOutros_->resume();
}

void TF_CotaEstoqueComercialDetalhe::gravaDiaEmEdicao() {
    // The day record is saved (and the transaction committed) before its quotas are written.
    if (editing(MainTable)) {
        Grava();
        Altera();
    }
}

void TF_CotaEstoqueComercialDetalhe::commitTypedCells() {
    for (ui::DataGrid* grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda})
        grid->commitOpenEditor();
}

quota::SaveOptions TF_CotaEstoqueComercialDetalhe::saveOptions() const {
    // Rows a column filter hides are saved too: the filter narrows the view, not the day.
    return {FiltrosDinamicosMarcados(), grdProdutos->positionsShownFirst()};
}

void TF_CotaEstoqueComercialDetalhe::saveBeforeReload() {
    commitTypedCells();
    if (day_.hasUnsavedQuotas())
        gravaCotas();
}

bool TF_CotaEstoqueComercialDetalhe::hasUnsavedWork() {
    commitTypedCells();
    return day_.hasUnsavedQuotas();
}

void TF_CotaEstoqueComercialDetalhe::saveBeforeClosing() {
    commitTypedCells();
    if (day_.hasUnsavedQuotas())
        gravaCotas();
    else
        Grava();
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick() {
    runCommand([this] { B_GravaClick(B_Grava); });
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick(QObject* Sender) {
    commitTypedCells();
    ExecutaOnExit();
    std::exception_ptr failure;
    try {
        gravaCotas();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!day_.cds_Inconsistencias.isEmpty())
        btnVisualizar->show();
    // A failed save keeps the screen open with what was typed, so nothing is lost.
    if (failure)
        std::rethrow_exception(failure);
    if (Sender == B_Grava) {
        if (editing(MainTable))
            TF_DetailGrid5::B_GravaClick();
        else
            close();
    }
}

void TF_CotaEstoqueComercialDetalhe::B_NovoClick() {
    runCommand([this] {
        // What was typed belongs to this day: it is saved here before the new day is shown.
        saveBeforeReload();
        TF_DetailGrid5::B_NovoClick();
    });
}

void TF_CotaEstoqueComercialDetalhe::AtualizaCotaProdutos() {
    gravaCotas();
}

void TF_CotaEstoqueComercialDetalhe::ckbFiltrarLinhaClick() {
    try {
        saveBeforeReload();
        day_.closeProductLines();
        if (ckbFiltrarLinha->isChecked()) {
            cmbLinhaProduto->clear();
            for (const auto& [key, description] : day_.productLines())
                cmbLinhaProduto->addItem(description, key);
            cmbLinhaProduto->setCurrentIndex(cmbLinhaProduto->count() > 0 ? 0 : -1);
            linhaSelecionada =
                cmbLinhaProduto->currentIndex() >= 0 ? cmbLinhaProduto->currentData().toInt() : 0;
            ckbFiltrosDinamicos->setChecked(true);
        } else {
            ckbFiltrosDinamicos->setChecked(false);
        }
    } catch (...) {
        // The box shows the filter in force.
        const QSignalBlocker quiet(ckbFiltrarLinha);
        ckbFiltrarLinha->setChecked(filtroLinhaAtivo);
        throw;
    }
    filtroLinhaAtivo = ckbFiltrarLinha->isChecked();
}
