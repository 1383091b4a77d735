// The spreadsheet import of the quota day: product quotas (mode 'P'), a matrix of products
// by sales region ('R') or product and sector rows ('S'), each compared with what is already
// sold. No import opens a transaction of its own: after the day's save every statement takes
// effect as it runs.
#include "data/common_routines.h"
#include "db/connection.h"
#include "quota_import_statements.h"
#include "quota_workbook.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_error.h"
#include "tf_cota_estoque_comercial_detalhe.h"
#include "ui/prompts.h"

#include <QFile>
#include <QFileInfo>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

// What is already sold of the product a sold check was opened for.
struct Sold {
    double quantity;
    double weight;
};

// The caller binds the parameters after closing the check. An empty result means no sale is
// recorded, and callers then skip the comparison.
std::optional<Sold> soldOf(db::Query& check) {
    check.open();
    if (check.isEmpty())
        return std::nullopt;
    return Sold{check.fieldByName("QUANTIDADE_VENDA").asFloat(), check.fieldByName("PESO_VENDA").asFloat()};
}

// A row of the inconsistency list; the breakdown fields stay null for a product import.
struct Inconsistency {
    double code;
    double quantity;
    double weight;
    Sold sold;
    // Left as default QVariants, these fields write nulls; the region import passes an empty name
    // and 0 for the sector instead.
    QVariant description;
    QVariant region;
    QVariant regionName;
    QVariant sector;
    QVariant sectorName;
};

// Every field is written for each row, so no value carries over from the row before.
void add(db::Dataset& list, const Inconsistency& row) {
    list.append();
    list.fieldByName("CODIGO_PRODUTO").setFloat(row.code);
    list.fieldByName("QUANTIDADE").setFloat(row.quantity);
    list.fieldByName("PESO").setFloat(row.weight);
    list.fieldByName("QUANTIDADE_VENDA").setFloat(row.sold.quantity);
    list.fieldByName("PESO_VENDA").setFloat(row.sold.weight);
    list.fieldByName("DESCRICAO_PRODUTO").setValue(row.description);
    list.fieldByName("SEQUENCIAL_REGIAO_VENDA").setValue(row.region);
    list.fieldByName("NOME_REGIAO_VENDA").setValue(row.regionName);
    list.fieldByName("SEQUENCIAL_SETOR_VENDA").setValue(row.sector);
    list.fieldByName("NOME_SETOR_VENDA").setValue(row.sectorName);
    list.post();
}

// "Descrição|*.xls|Descrição|*.xlsm" as the file dialog's "Descrição (*.xls)" entries.
QStringList dialogFilters(const QString& filter) {
    // Pairs are taken two at a time and an odd last part is dropped. "A|*.xls|B" gives only "A
    // (*.xls)", and an empty filter gives no entries.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype index = 0; index + 1 < parts.size(); index += 2)
        filters.append(parts[index] + QStringLiteral(" (") + parts[index + 1] + u')');
    return filters;
}

// Removes the breakdown grid's own filter and puts the focus on its first row as shown.
void showAllFromTheTop(ui::DataGrid& grid) {
    // The focus moves only when the grid has rows, onto the QUANTIDADE_INICIAL column.
    grid.clearGridFilter();
    if (grid.model() && grid.model()->rowCount() > 0)
        grid.focusCell(0, grid.model()->columnOfField(QStringLiteral("QUANTIDADE_INICIAL")));
}

std::filesystem::path pathOf(const QString& file) {
    // encodeName converts the name to the local file-system encoding before it becomes a path.
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Runs the import's body, then every closing step however the body ended. The first error
// (the body's before any step's) reaches the caller once every step has run.
void withClosingSteps(const std::function<void()>& body,
                      std::initializer_list<std::function<void()>> closing) {
    // For example, if the body throws E1 and the second step throws E2, every step still runs and
    // E1 is rethrown. A body that returns early, such as when the user declines to overwrite, runs
    // the same steps.
    std::exception_ptr failure;
    const auto attempt = [&failure](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    attempt(body);
    for (const std::function<void()>& step : closing)
        attempt(step);
    if (failure)
        std::rethrow_exception(failure);
}

// A row or cell whose write fails is left out; the import goes on with the next one.
template <typename Write> void skipOnError(Write write) {
    // Only std::exception is swallowed; any other exception still ends the import.
    try {
        write();
    } catch (const std::exception&) {
    }
}

} // namespace

// Modes other than 'P', 'R' and 'S' import nothing.
void TF_CotaEstoqueComercialDetalhe::btnImportarClick(QObject* /*Sender*/) {
    gravaDiaEmEdicao();
    const QString mode = modoSegmentacao();
    if (mode == QLatin1String("P"))
        ImportaPlanilhaProdutos();
    else if (mode == QLatin1String("R"))
        ImportaPlanilhaRegioes();
    else if (mode == QLatin1String("S"))
        ImportaPlanilhaSetores();
}

// The inconsistency list is emptied before the dialog, so a cancelled import also clears it. The
// remembered workbook changes only when a file is chosen. A cancel returns an empty name, and the
// callers stop there.
QString TF_CotaEstoqueComercialDetalhe::escolhePlanilha() {
    cds_Inconsistencias.close();
    cds_Inconsistencias.open();
    ui::FileDialogRequest request;
    request.filters = dialogFilters(OpenDialogFilter);
    // A file's name in place of a folder makes the dialog open there with that file chosen.
    request.directory = planilhaImportada_;
    const QString file = ui::Prompts::current().chooseOpenFile(request);
    if (!file.isEmpty())
        planilhaImportada_ = file;
    return file;
}

bool TF_CotaEstoqueComercialDetalhe::sobrepoeCotas() {
    db::Query Q_Valida(connection_);
    Q_Valida.setSql(quota::dayProductRows());
    Q_Valida.param("V_ID_DISPONIBILIDADE_VENDA").setFloat(MainTable->fieldByName("Código").asFloat());
    Q_Valida.open();
    // A day with no product rows is overwritten without asking; otherwise only a Yes goes on.
    return Q_Valida.isEmpty() ||
           ui::Prompts::current().ask(ui::MessageKind::Confirmation,
                                      tr("Existem produtos com Cota de Estoque informada.") + u'\r' +
                                          tr("Deseja sobrepor as quantidades da Cota de Estoque?"),
                                      {ui::Answer::Yes, ui::Answer::No}) == ui::Answer::Yes;
}

void TF_CotaEstoqueComercialDetalhe::avisaInconsistencias() {
    if (cds_Inconsistencias.isEmpty())
        return;
    btnVisualizar->show();
    ui::Prompts::current().show(
        ui::MessageKind::Information,
        tr("Alguns itens da planilha possuem quantidade menor que a quantidade vendida.") +
            QStringLiteral("\r\n") +
            tr("Clique no botão Visualizar para identificar os itens da planilha nesta situação."));
}

double TF_CotaEstoqueComercialDetalhe::CalculaPeso(double codigo, double quantidade) {
    db::Query weight(connection_);
    weight.setSql(quota::productWeightByCode());
    weight.param("QUANTIDADE").setFloat(quantidade);
    weight.param("CODIGO_PRODUTO").setFloat(codigo);
    weight.open();
    return weight.isEmpty() ? 0 : weight.fieldByName("PESO_CALCULADO").asFloat();
}

// Pending grid edits are saved before the workbook is read, so the sheet's values are written
// after them. Declining the overwrite hides the panel and leaves the body, but the closing steps
// still run. Those steps close the workbook, run the empty-quota statement, hide the panel, reload
// the day and warn about any inconsistencies, in that order.
void TF_CotaEstoqueComercialDetalhe::ImportaPlanilhaProdutos() {
    const QString file = escolhePlanilha();
    if (file.isEmpty())
        return;
    const double day = MainTable->fieldByName("Código").asFloat();
    std::optional<spreadsheet::Workbook> workbook;
    withClosingSteps(
        [&] {
            gravaDiaEmEdicao();
            if (Q_Produto.isActive() && Q_Produto.updatesPending())
                AtualizaCotaProdutos();
            showProgress(tr("Aguarde, iniciando processo de importação... "));
            lblAguarde->setText(tr("Aguarde, filtrando os produtos ..."));
            setProgress(15);
            workbook.emplace(spreadsheet::Workbook::open(pathOf(file)));
            setProgress(33);
            lblAguarde->setText(tr("Aguarde, atualizando os produtos ..."));
            if (!sobrepoeCotas()) {
                hideProgress();
                return;
            }
            db::Query check(connection_);
            check.setSql(quota::soldOfProduct());
            for (const quota::ProductQuotaRow& row :
                 quota::productQuotaRows(workbook->firstSheet(), quota::workstationNumberFormat())) {
                setProgress(100);
                check.close();
                check.param("V_ID_DISPONIBILIDADE_VENDA").setFloat(day);
                check.param("V_CODIGO_PRODUTO").setText(row.code);
                const std::optional<Sold> sold = soldOf(check);
                double weight = row.weight;
                skipOnError([&] {
                    // A zero weight in the sheet is computed from the quantity; for an unknown
                    // code CalculaPeso gives 0.
                    if (weight == 0)
                        weight = CalculaPeso(row.codeNumber, row.quantity);
                    // A product is listed only when more has been sold than the sheet gives; an
                    // equal quantity is not listed.
                    if (sold && sold->quantity > row.quantity)
                        add(cds_Inconsistencias,
                            {row.codeNumber, row.quantity, weight, *sold, {}, {}, {}, {}, {}});
                });
                skipOnError([&] {
                    const double product = BuscaValor(connection_, QStringLiteral("VORTA_VEN.PRODUTO"),
                                                      QStringLiteral("SEQUENCIAL_PRODUTO"),
                                                      QStringLiteral("CODIGO_PRODUTO"), QString(), row.code)
                                               .toDouble();
                    // A sequence of 0 or less skips the row, so its quota is not written.
                    if (product <= 0)
                        return;
                    bindDay(Q_AtualizaProduto);
                    Q_AtualizaProduto.param("V_SEQUENCIAL_PRODUTO").setFloat(product);
                    Q_AtualizaProduto.param("V_QUANTIDADE").setFloat(row.quantity);
                    Q_AtualizaProduto.param("V_PESO").setFloat(weight);
                    Q_AtualizaProduto.execSql();
                });
            }
            setProgress(66);
        },
        {[&] { workbook.reset(); },
         [&] {
             bindDay(Q_AtualizaCotaVazia);
             Q_AtualizaCotaVazia.execSql();
         },
         [&] { hideProgress(); }, [&] { CarregaDados(false); }, [&] { avisaInconsistencias(); }});
}

// Controls are disabled and the flag set before the body runs; the first closing step enables the
// controls again on every path. The grid's region quotas are written before the question is asked.
// A listed cell with no readable weight ends the body with an error, but only when it has to be
// listed.
void TF_CotaEstoqueComercialDetalhe::ImportaPlanilhaRegioes() {
    const QString file = escolhePlanilha();
    if (file.isEmpty())
        return;
    // The dialog offers existing files only; a name typed or kept from an earlier import may
    // no longer name one.
    if (!QFileInfo::exists(file)) {
        ui::Prompts::current().show(ui::MessageKind::Error, tr("Planilha não encontrada!"));
        return;
    }
    const double day = MainTable->fieldByName("Código").asFloat();
    // Moving through the product rows must neither repaint the grids nor reopen the regions.
    Q_Produto.disableControls();
    Q_RegiaoVenda.disableControls();
    abrindoQueryProduto = true;
    withClosingSteps(
        [&] {
            gravaDiaEmEdicao();
            AtualizaCotaRegioes();
            if (!sobrepoeCotas())
                return;
            db::Query check(connection_);
            check.setSql(quota::soldOfProductRegion());
            const spreadsheet::Workbook workbook = spreadsheet::Workbook::open(pathOf(file));
            // Passed to the cell reader to decide which region columns count; a failed lookup
            // counts as not listed.
            const auto listed = [this](double region) {
                try {
                    return Q_RegiaoVenda.locate(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {region});
                } catch (const std::exception&) {
                    return false;
                }
            };
            for (const quota::RegionQuotaCell& cell :
                 quota::regionQuotaCells(workbook.firstSheet(), listed, quota::workstationNumberFormat())) {
                check.close();
                check.param("V_ID_DISPONIBILIDADE_VENDA").setFloat(day);
                check.param("V_CODIGO_PRODUTO").setFloat(cell.product);
                check.param("V_SEQUENCIAL_REGIAO_VENDA").setFloat(cell.region);
                const std::optional<Sold> sold = soldOf(check);
                if (sold && sold->quantity > cell.quantity) {
                    // The throw ends the body before this cell's quota is written; the closing
                    // steps run and the error then reaches the caller.
                    if (!cell.weight)
                        throw spreadsheet::WorkbookError(tr("A célula %1 da planilha não contém um número.")
                                                             .arg(cell.weightCell)
                                                             .toStdString());
                    add(cds_Inconsistencias, {cell.product, cell.quantity, *cell.weight, *sold,
                                              cell.description, cell.region, QString(), 0.0, QString()});
                }
                skipOnError([&] {
                    // Locating moves the product and region cursors; with controls disabled this
                    // does not repaint the grids. An unknown product or region skips the cell.
                    if (!Q_Produto.locate(QStringLiteral("CODIGO_PRODUTO"), {cell.product}) ||
                        !Q_RegiaoVenda.locate(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {cell.region}))
                        return;
                    bindDay(Q_AtualizaRegiao);
                    Q_AtualizaRegiao.param("V_SEQUENCIAL_PRODUTO")
                        .setFloat(Q_Produto.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
                    Q_AtualizaRegiao.param("V_SEQUENCIAL_REGIAO_VENDA").setFloat(cell.region);
                    Q_AtualizaRegiao.param("V_QUANTIDADE").setFloat(cell.quantity);
                    Q_AtualizaRegiao.execSql();
                });
            }
        },
        {[&] {
             Q_Produto.enableControls();
             Q_RegiaoVenda.enableControls();
         },
         [&] {
             bindDay(Q_AtualizaCotaVaziaRegiao);
             Q_AtualizaCotaVaziaRegiao.execSql();
         },
         [&] { CarregaDados(false); }, [&] { showAllFromTheTop(*grdRegiaoVenda); },
         [&] { avisaInconsistencias(); },
         [&] { ui::Prompts::current().show(ui::MessageKind::Information, tr("Processo Concluído!")); }});
}

// Unlike the region import, the file's existence is not checked first, so a missing workbook fails
// at open. The closing steps then run and the error reaches the caller. The workbook is opened
// before the overwrite question.
void TF_CotaEstoqueComercialDetalhe::ImportaPlanilhaSetores() {
    const QString file = escolhePlanilha();
    if (file.isEmpty())
        return;
    const double day = MainTable->fieldByName("Código").asFloat();
    std::optional<spreadsheet::Workbook> workbook;
    withClosingSteps(
        [&] {
            abrindoQueryProduto = true;
            gravaDiaEmEdicao();
            AtualizaCotaSetores();
            workbook.emplace(spreadsheet::Workbook::open(pathOf(file)));
            if (!sobrepoeCotas())
                return;
            db::Query check(connection_);
            check.setSql(quota::soldOfProductSector());
            const spreadsheet::NumberFormat format = quota::workstationNumberFormat();
            const spreadsheet::Worksheet& sheet = workbook->firstSheet();
            for (int row : quota::SectorQuotaRow::rowsOf(sheet)) {
                // An empty code, sector, or a figure a short row needs, ends the import here.
                const quota::SectorQuotaRow record(sheet, row, format);
                check.close();
                check.param("V_ID_DISPONIBILIDADE_VENDA").setFloat(day);
                check.param("V_CODIGO_PRODUTO").setFloat(record.product());
                check.param("V_SEQUENCIAL_SETOR_VENDA").setFloat(record.sector());
                const std::optional<Sold> sold = soldOf(check);
                // Listed only when what was sold exceeds the sheet's quantity for that product and
                // sector.
                if (sold && sold->quantity > record.quantity())
                    add(cds_Inconsistencias, {record.product(), record.quantity(), record.weight(), *sold,
                                              record.productDescription(), record.region(),
                                              record.regionName(), record.sector(), record.sectorName()});
                skipOnError([&] {
                    if (!Q_Produto.locate(QStringLiteral("CODIGO_PRODUTO"), {record.product()}) ||
                        !Q_SetorVenda.locate(QStringLiteral("SEQUENCIAL_SETOR_VENDA"), {record.sector()}))
                        return;
                    bindDay(Q_AtualizaSetor);
                    Q_AtualizaSetor.param("V_SEQUENCIAL_PRODUTO")
                        .setFloat(Q_Produto.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
                    Q_AtualizaSetor.param("V_SEQUENCIAL_SETOR_VENDA").setFloat(record.sector());
                    Q_AtualizaSetor.param("V_QUANTIDADE").setFloat(record.quantity());
                    Q_AtualizaSetor.execSql();
                });
            }
        },
        {[&] { workbook.reset(); },
         [&] {
             bindDay(Q_AtualizaCotaVaziaSetor);
             Q_AtualizaCotaVaziaSetor.execSql();
         },
         [&] { CarregaDados(false); }, [&] { showAllFromTheTop(*grdSetorVenda); },
         [&] { avisaInconsistencias(); }});
}
