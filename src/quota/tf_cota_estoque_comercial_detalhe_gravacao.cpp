// Saving the quota day: the product save pass, the breakdown writes of the region and sector
// grids with their roll-up into the product row, and the breakdown rebuilds of the imports.
#include "data/common_routines.h"
#include "db/connection.h"
#include "db/pipeline.h"
#include "quota_formats.h"
#include "quota_statements.h"
#include "tf_cota_estoque_comercial_detalhe.h"
#include "ui/display_format.h"

#include <QApplication>
#include <QScopeGuard>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// List id given to LimpaClausulaIn and InsereClausulaIn for the product sequences a pass keeps.
constexpr int kKeepList = 10;
// List id for the region or sector keys; only the breakdown rebuild fills it.
constexpr int kBreakdownKeys = 11;

// True only for a dataset that exists and is in Edit or Insert; a null pointer counts as not
// editing.
bool editing(const db::Dataset* rows) {
    return rows && (rows->state() == db::DatasetState::Edit || rows->state() == db::DatasetState::Insert);
}

// A grid value as the grid shows it: quantities in whole units, weights to three decimals,
// read back with the workstation's separators (numbers without their text, to the same value).
double displayed(const db::Dataset& rows, int position, const QString& field, const QString& format = {}) {
    // Looks the cell up by grid position and field index, not through the current record, so the
    // grid's row order decides what is read. A value that ui::shownNumber turns into a number is
    // returned as it is. Anything else is formatted as the grid would show it and read back. A
    // text that does not read as a number throws, and the passes catch that to leave the row out.
    const QVariant value = rows.valueAt(position, rows.fieldByName(field).index());
    if (const std::optional<double> shown = ui::shownNumber(value, format))
        return *shown;
    const QString text = ui::displayText(value, format);
    bool ok = false;
    const double read = ui::readNumber(text, &ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor numérico válido").arg(text).toStdString());
    return read;
}

// Used at the start of each pass so neither list carries rows from an earlier pass.
void emptyList(db::Dataset& list) {
    list.close();
    list.open();
}

} // namespace

// The statement is closed first so its parameters can be set again. Company and date are set only
// when the statement declares them, matched without regard to case. That lets one helper serve
// statements whose parameter sets differ.
void TF_CotaEstoqueComercialDetalhe::bindDay(db::Query& statement) {
    statement.close();
    statement.param("V_ID_DISPONIBILIDADE_VENDA").setFloat(MainTable->fieldByName("Código").asFloat());
    if (statement.paramNames().contains(QStringLiteral("V_CODIGO_EMPRESA"), Qt::CaseInsensitive))
        statement.param("V_CODIGO_EMPRESA").setFloat(MainTable->fieldByName("Empresa").asFloat());
    if (statement.paramNames().contains(QStringLiteral("DATA_COTA"), Qt::CaseInsensitive))
        statement.param("DATA_COTA").setDateTime(vDataCota);
}

void TF_CotaEstoqueComercialDetalhe::gravaDiaEmEdicao() {
    // The day record is saved (and the transaction committed) before its quotas are written.
    if (editing(MainTable)) {
        Grava();
        // Going back into edit keeps the day editable. A day that was in edit before a save is
        // therefore still in edit afterwards, and B_GravaClick then takes the base save instead of
        // closing.
        Altera();
    }
}

void TF_CotaEstoqueComercialDetalhe::dropUnfinishedRow() {
    // A grid row that cannot be read is left out of the pass, with what was begun for it.
    for (db::Dataset* list : {&cds_Inconsistencias, &cds_Atualizacao})
        if (editing(list))
            list->cancel();
}

// The panel is laid over the product grid with the bar centred at half its width; for a grid 800
// wide the bar sits at x 200 with width 400. The wait cursor lasts until hideProgress resets it.
// processEvents lets the panel paint before the long pass begins.
void TF_CotaEstoqueComercialDetalhe::showProgress(const QString& text) {
    pnlAguarde->setGeometry(grdProdutos->geometry());
    lblAguarde->setGeometry(0, 100, pnlAguarde->width(), 48);
    ProgressBar1->setGeometry(pnlAguarde->width() / 4, 160, pnlAguarde->width() / 2, 24);
    pnlAguarde->raise();
    pnlAguarde->show();
    progressCursor_.emplace();
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lblAguarde->setText(text);
    QApplication::processEvents();
}

void TF_CotaEstoqueComercialDetalhe::hideProgress() {
    // Resetting an empty optional does nothing, so a second call only repeats the hide.
    setProgress(100);
    pnlAguarde->hide();
    progressCursor_.reset();
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick() {
    // Passing the button itself selects the path that ends the edit or closes the screen.
    B_GravaClick(B_Grava);
}

// The day is saved and committed in its own step. The product pass then runs in a transaction,
// which is opened only if none is. Any exception is held until that transaction has been committed
// or rolled back. The Visualizar button is shown even when the pass failed.
void TF_CotaEstoqueComercialDetalhe::B_GravaClick(QObject* Sender) {
    gravaDiaEmEdicao();
    if (!connection_.inTransaction())
        connection_.startTransaction();
    std::exception_ptr failure;
    try {
        AtualizaCotaProdutos();
    } catch (...) {
        failure = std::current_exception();
    }
    // A commit or rollback is issued only if the transaction is still open after the pass.
    if (connection_.inTransaction()) {
        if (failure)
            connection_.rollback();
        else
            connection_.commit();
    }
    if (!cds_Inconsistencias.isEmpty())
        btnVisualizar->show();
    // A failed save keeps the screen open with what was typed, so nothing is lost.
    if (failure)
        std::rethrow_exception(failure);
    // With no sender, as on a reload, the screen stays as it is once the product pass has run.
    if (Sender == B_Grava) {
        if (editing(MainTable))
            TF_DetailGrid5::B_GravaClick();
        else
            close();
    }
}

// The product grid is filtered and walked in display order, collecting one update row per readable
// product. Products whose quota is below sold plus campaign are noted once per code; for example
// quota 80, sold 60 and campaign 30 gives 80 < 90. The day's product quotas are then deleted and
// the collected rows written.
void TF_CotaEstoqueComercialDetalhe::AtualizaCotaProdutos() {
    showProgress(tr("Aguarde, filtrando os produtos ..."));
    setProgress(15);
    // The guard also runs when the pass throws, so the grid never stays filtered and the panel
    // never stays up.
    const auto finish = qScopeGuard([this] {
        grdProdutos->clearGridFilter();
        hideProgress();
    });
    LimpaClausulaIn(connection_, kKeepList);
    emptyList(cds_Inconsistencias);
    emptyList(cds_Atualizacao);
    // With dynamic filters checked only quotas above zero are visited; otherwise every row with a
    // quota of zero or more is.
    grdProdutos->setGridFilter(
        {{QStringLiteral("QUANTIDADE"),
          FiltrosDinamicosMarcados() ? ui::Comparison::Greater : ui::Comparison::GreaterOrEqual, 0.0}});
    // The keep list and the product writes go out pipelined: the order and the outcome of
    // every write stay those of running them one by one.
    db::Pipeline keepList(connection_);
    std::vector<int> rowsNotKept;
    grdProdutos->forEachRowInDisplayOrder([&](int position) {
        try {
            const double cota = displayed(Q_Produto, position, "QUANTIDADE", quota::kQuantityFormat);
            const double venda = displayed(Q_Produto, position, "QUANTIDADE_VENDA", quota::kQuantityFormat);
            const double campanha =
                displayed(Q_Produto, position, "QUANTIDADE_CAMPANHA", quota::kQuantityFormat);
            const double peso = displayed(Q_Produto, position, "PESO", quota::kWeightFormat);
            const double codigo = displayed(Q_Produto, position, "CODIGO_PRODUTO");
            const double produto = displayed(Q_Produto, position, "SEQUENCIAL_PRODUTO");
            if (cota < venda + campanha &&
                !cds_Inconsistencias.locate(QStringLiteral("CODIGO_PRODUTO"), {codigo})) {
                cds_Inconsistencias.append();
                cds_Inconsistencias.fieldByName("CODIGO_PRODUTO").setFloat(codigo);
                cds_Inconsistencias.fieldByName("QUANTIDADE").setFloat(cota);
                cds_Inconsistencias.fieldByName("PESO").setFloat(peso);
                cds_Inconsistencias.fieldByName("QUANTIDADE_VENDA").setFloat(venda);
                cds_Inconsistencias.fieldByName("PESO_VENDA")
                    .setFloat(displayed(Q_Produto, position, "PESO_VENDA", quota::kWeightFormat));
                cds_Inconsistencias.fieldByName("QUANTIDADE_CAMPANHA").setFloat(campanha);
                cds_Inconsistencias.fieldByName("PESO_CAMPANHA")
                    .setFloat(displayed(Q_Produto, position, "PESO_CAMPANHA", quota::kWeightFormat));
                cds_Inconsistencias.post();
            }
            // A product whose keep-list insert fails is left out of the writes, as it is when
            // its row cannot be read.
            const int updateRow = cds_Atualizacao.recordCount();
            InsereClausulaIn(
                keepList, kKeepList, produto,
                [&rowsNotKept, updateRow](const db::DatabaseError&) { rowsNotKept.push_back(updateRow); });
            cds_Atualizacao.append();
            cds_Atualizacao.fieldByName("SEQUENCIAL_PRODUTO").setFloat(produto);
            cds_Atualizacao.fieldByName("QTDE_COTA").setFloat(cota);
            cds_Atualizacao.fieldByName("PESO_COTA").setFloat(peso);
            cds_Atualizacao.post();
        } catch (const std::exception&) {
            dropUnfinishedRow();
        }
    });
    // Once the pipeline has finished, every failed keep-list insert has recorded its row.
    keepList.finish();
    // Rows are removed from the highest index down, so earlier indices stay valid. With failures
    // at 2 and 5, row 5 goes first and then row 2.
    for (auto row = rowsNotKept.rbegin(); row != rowsNotKept.rend(); ++row) {
        cds_Atualizacao.moveTo(*row);
        cds_Atualizacao.remove();
    }
    setProgress(33);
    lblAguarde->setText(tr("Aguarde, atualizando os produtos ..."));
    QApplication::processEvents();

    bindDay(Q_ExcluiProduto);
    // Parameter 0 is passed when no line filter is active. The flag is the one in force when the
    // rows were typed, because ckbFiltrarLinhaClick updates it only after this pass.
    Q_ExcluiProduto.param("V_SEQUENCIAL_LINHA").setInteger(filtroLinhaAtivo ? linhaSelecionada : 0);
    Q_ExcluiProduto.execSql();
    db::Pipeline writes(connection_);
    // Bound once because the day's parameters are the same for every row; only the product
    // parameters change in the loop.
    bindDay(Q_AtualizaProduto);
    for (cds_Atualizacao.first(); !cds_Atualizacao.eof(); cds_Atualizacao.next()) {
        Q_AtualizaProduto.param("V_SEQUENCIAL_PRODUTO")
            .setFloat(cds_Atualizacao.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
        Q_AtualizaProduto.param("V_QUANTIDADE").setFloat(cds_Atualizacao.fieldByName("QTDE_COTA").asFloat());
        Q_AtualizaProduto.param("V_PESO").setFloat(cds_Atualizacao.fieldByName("PESO_COTA").asFloat());
        Q_AtualizaProduto.execSql(writes);
    }
    writes.finish();
    setProgress(66);
}

// Pending product edits are written before the product list changes, still under the previous line
// filter. Checking the line filter selects the first line, or none when there are no lines, and
// also checks dynamic filters. Unchecking it clears dynamic filters.
void TF_CotaEstoqueComercialDetalhe::ckbFiltrarLinhaClick() {
    gravaDiaEmEdicao();
    if (Q_Produto.isActive() && Q_Produto.updatesPending())
        AtualizaCotaProdutos();
    Q_LinhaProduto.close();
    if (ckbFiltrarLinha->isChecked()) {
        Q_LinhaProduto.open();
        fillLineCombo();
        cmbLinhaProduto->setCurrentIndex(Q_LinhaProduto.isEmpty() ? -1 : 0);
        // With no line selected, linhaSelecionada is 0, the same value the delete statement gets
        // when no line filter is active.
        linhaSelecionada = cmbLinhaProduto->currentIndex() >= 0 ? cmbLinhaProduto->currentData().toInt() : 0;
        ckbFiltrosDinamicos->setChecked(true);
    } else {
        ckbFiltrosDinamicos->setChecked(false);
    }
    filtroLinhaAtivo = ckbFiltrarLinha->isChecked();
}

void TF_CotaEstoqueComercialDetalhe::Q_RegiaoVendaBeforePost() {
    postBreakdownRow(true);
}

void TF_CotaEstoqueComercialDetalhe::Q_SetorVendaBeforePost() {
    postBreakdownRow(false);
}

// The typed QUANTIDADE_INICIAL is written as soon as the row is posted, not kept for the save. The
// product row's totals are then recomputed. The posting row gets its weight, sold and available
// figures back from a fresh read. If that read finds nothing, the row keeps its old figures.
void TF_CotaEstoqueComercialDetalhe::postBreakdownRow(bool regions) {
    db::Query& row = regions ? Q_RegiaoVenda : Q_SetorVenda;
    const QString key =
        regions ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("SEQUENCIAL_SETOR_VENDA");
    gravaDiaEmEdicao();
    const double product = Q_Produto.fieldByName("SEQUENCIAL_PRODUTO").asFloat();
    db::Query& write = regions ? Q_AtualizaRegiao : Q_AtualizaSetor;
    bindDay(write);
    write.param("V_SEQUENCIAL_PRODUTO").setFloat(product);
    // The parameter name is built from the key, for example V_SEQUENCIAL_REGIAO_VENDA.
    write.param("V_" + key).setFloat(row.fieldByName(key).asFloat());
    write.param("V_QUANTIDADE").setFloat(row.fieldByName("QUANTIDADE_INICIAL").asFloat());
    write.execSql();

    const double day = MainTable->fieldByName("Código").asFloat();
    AtualizaTotaisProduto(day, product);

    db::Query refreshed(connection_);
    refreshed.setSql(regions ? quota::regionRow() : quota::sectorRow());
    refreshed.param("V_ID_DISPONIBILIDADE_VENDA").setFloat(day);
    refreshed.param("V_SEQUENCIAL_PRODUTO").setFloat(product);
    refreshed.param("V_" + key).setFloat(row.fieldByName(key).asFloat());
    refreshed.open();
    if (refreshed.isEmpty())
        return;
    for (const char* field :
         {"PESO_INICIAL", "VENDIDO", "PESO_VENDIDO", "QUANTIDADE_DISPONIVEL", "PESO_DISPONIVEL"})
        row.fieldByName(QLatin1String(field)).setValue(refreshed.fieldByName(QLatin1String(field)).value());
}

void TF_CotaEstoqueComercialDetalhe::AtualizaTotaisProduto(double ID_DISPONIBILIDADE_VENDA,
                                                           double SEQUENCIAL_PRODUTO) {
    db::Query totals(connection_);
    // Mode 'R' sums the regions; any other mode sums the sectors.
    totals.setSql(modoSegmentacao().startsWith(u'R') ? quota::regionTotals() : quota::sectorTotals());
    totals.param("ID_DISPONIBILIDADE_VENDA").setFloat(ID_DISPONIBILIDADE_VENDA);
    totals.param("SEQUENCIAL_PRODUTO").setFloat(SEQUENCIAL_PRODUTO);
    totals.open();
    if (totals.isEmpty())
        return;
    // The flag stays set only while the product row is edited and posted; the guard clears it even
    // if the post throws.
    abrindoQueryProduto = true;
    const auto done = qScopeGuard([this] { abrindoQueryProduto = false; });
    Q_Produto.edit();
    for (const char* field :
         {"QUANTIDADE", "PESO", "QUANTIDADE_VENDA", "PESO_VENDA", "QUANTIDADE_DISPO", "PESO_DISPO"})
        Q_Produto.fieldByName(QLatin1String(field))
            .setValue(totals.fieldByName(QLatin1String(field)).value());
    db::Field& productQuotaId = Q_Produto.fieldByName("ID_DISPONIBILIDADE_PRODUTO");
    // An id the product row already has is kept; only a null or zero id is taken from the totals.
    if (productQuotaId.isNull() || productQuotaId.asFloat() == 0)
        productQuotaId.setValue(totals.fieldByName("ID_DISPONIBILIDADE_PRODUTO").value());
    Q_Produto.post();
}

void TF_CotaEstoqueComercialDetalhe::AtualizaCotaRegioes() {
    rebuildBreakdown(true);
}

void TF_CotaEstoqueComercialDetalhe::AtualizaCotaSetores() {
    rebuildBreakdown(false);
}

// Only rows whose QUANTIDADE_INICIAL is above zero are visited. Each collected row gets the
// product sequence and code of the current product row. A row whose initial quantity is below what
// was sold, such as initial 10 against 12 sold, is listed once per product and key. Then all of
// the day's breakdown rows are deleted and the collected rows written one by one.
void TF_CotaEstoqueComercialDetalhe::rebuildBreakdown(bool regions) {
    ui::DataGrid* grid = regions ? grdRegiaoVenda : grdSetorVenda;
    db::Query& rows = regions ? Q_RegiaoVenda : Q_SetorVenda;
    const QString key =
        regions ? QStringLiteral("SEQUENCIAL_REGIAO_VENDA") : QStringLiteral("SEQUENCIAL_SETOR_VENDA");
    const QString name = regions ? QStringLiteral("NOME_REGIAO_VENDA") : QStringLiteral("NOME_SETOR_VENDA");
    LimpaClausulaIn(connection_, kKeepList);
    emptyList(cds_Inconsistencias);
    emptyList(cds_Atualizacao);
    // Unlike the product pass, there is no progress panel; the guard restores only the grid's
    // filter.
    const auto finish = qScopeGuard([grid] { grid->clearGridFilter(); });
    grid->setGridFilter({{QStringLiteral("QUANTIDADE_INICIAL"), ui::Comparison::Greater, 0.0}});
    const double product = Q_Produto.fieldByName("SEQUENCIAL_PRODUTO").asFloat();
    const double code = Q_Produto.fieldByName("CODIGO_PRODUTO").asFloat();
    grid->forEachRowInDisplayOrder([&](int position) {
        try {
            const double inicial = displayed(rows, position, "QUANTIDADE_INICIAL", quota::kQuantityFormat);
            const double vendido = displayed(rows, position, "VENDIDO", quota::kQuantityFormat);
            const double part = displayed(rows, position, key);
            if (inicial < vendido && !cds_Inconsistencias.locate("CODIGO_PRODUTO;" + key, {code, part})) {
                cds_Inconsistencias.append();
                cds_Inconsistencias.fieldByName("CODIGO_PRODUTO").setFloat(code);
                cds_Inconsistencias.fieldByName("DESCRICAO_PRODUTO")
                    .setValue(Q_Produto.fieldByName("DESCRICAO").value());
                cds_Inconsistencias.fieldByName("QUANTIDADE").setFloat(inicial);
                cds_Inconsistencias.fieldByName("PESO").setFloat(
                    displayed(rows, position, "PESO_INICIAL", quota::kWeightFormat));
                cds_Inconsistencias.fieldByName("QUANTIDADE_VENDA").setFloat(vendido);
                cds_Inconsistencias.fieldByName("PESO_VENDA")
                    .setFloat(displayed(rows, position, "PESO_VENDIDO", quota::kWeightFormat));
                cds_Inconsistencias.fieldByName(key).setFloat(part);
                cds_Inconsistencias.fieldByName(name).setValue(
                    rows.valueAt(position, rows.fieldByName("NOME").index()));
                cds_Inconsistencias.post();
            }
            InsereClausulaIn(connection_, kKeepList, product);
            InsereClausulaIn(connection_, kBreakdownKeys, part);
            cds_Atualizacao.append();
            cds_Atualizacao.fieldByName("SEQUENCIAL_PRODUTO").setFloat(product);
            cds_Atualizacao.fieldByName(key).setFloat(part);
            cds_Atualizacao.fieldByName("QTDE_COTA").setFloat(inicial);
            cds_Atualizacao.fieldByName("PESO_COTA")
                .setFloat(displayed(rows, position, "PESO_INICIAL", quota::kWeightFormat));
            cds_Atualizacao.post();
        } catch (const std::exception&) {
            dropUnfinishedRow();
        }
    });
    // The delete binds only the day, so it clears the whole day's breakdown rows before any
    // collected row is written back.
    db::Query& clear = regions ? Q_ExcluiRegiao : Q_ExcluiSetor;
    bindDay(clear);
    clear.execSql();
    db::Query& write = regions ? Q_AtualizaRegiao : Q_AtualizaSetor;
    for (cds_Atualizacao.first(); !cds_Atualizacao.eof(); cds_Atualizacao.next()) {
        // The statement is bound again for each row because bindDay closes it first.
        bindDay(write);
        write.param("V_SEQUENCIAL_PRODUTO")
            .setFloat(cds_Atualizacao.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
        write.param("V_" + key).setFloat(cds_Atualizacao.fieldByName(key).asFloat());
        write.param("V_QUANTIDADE").setFloat(cds_Atualizacao.fieldByName("QTDE_COTA").asFloat());
        write.execSql();
    }
}
