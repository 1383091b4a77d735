// The spreadsheet import of the quota day: product quotas (mode 'P'), a matrix of products
// by sales region ('R') or product and sector rows ('S'), each compared with what is already
// sold. The workbook is read, and the user asked about quotas already stored, before
// anything is written.
#include "data/common_routines.h"
#include "db/connection.h"
#include "quota_day.h"
#include "quota_day_progress.h"
#include "quota_import_statements.h"
#include "quota_workbook.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>

namespace quota {

namespace {

// What is already sold of the product a sold check was opened for.
struct Sold {
    // A sold quantity above the imported quota puts the row on the inconsistency list.
    double quantity;
    double weight;
};

// The caller binds the parameters on a closed query before each call; an empty result means
// nothing is sold, and then no inconsistency is possible.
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
    QVariant description;
    QVariant region;
    QVariant regionName;
    QVariant sector;
    QVariant sectorName;
};

// Fields are set by name, so the list must have all ten columns; a product import passes empty
// values, which leaves the region and sector fields null.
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

// encodeName gives the local 8-bit form of the name, so names with accented letters reach the file
// system in the form it expects.
std::filesystem::path pathOf(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Runs the writes, then the closing step however they ended. The first error (the writes'
// before the step's) reaches the caller once the step has run.
void withClosingStep(const std::function<void()>& writes, const std::function<void()>& closing) {
    // Holds only the first error, so a later one cannot hide it.
    std::exception_ptr failure;
    try {
        writes();
    } catch (...) {
        failure = std::current_exception();
    }
    // The closing step runs even when the writes threw.
    try {
        closing();
    } catch (...) {
        // An error from the closing step is kept only if the writes succeeded. For example, if the
        // writes throw A and the closing step throws B, A is rethrown.
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// A row or cell whose write fails is left out; the import goes on with the next one.
template <typename Write> void skipOnError(Write write) {
    // Only std::exception is swallowed; anything else still leaves the import.
    try {
        write();
    } catch (const std::exception&) {
    }
}

} // namespace

// True when the day has at least one product row stored, whatever its quota.
bool QuotaDay::hasStoredQuotas() {
    db::Query rows(connection_);
    rows.setSql(dayProductRows());
    rows.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
    rows.open();
    return !rows.isEmpty();
}

ImportOutcome QuotaDay::importWorkbook(const QString& file, const SaveOptions& pendingSave) {
    // This runs before the workbook check and the question, so the list is closed and reopened
    // even when the import stops early.
    cds_Inconsistencias.close();
    cds_Inconsistencias.open();
    // A workbook that cannot be read stops the import before anything is written.
    spreadsheet::Workbook::open(pathOf(file));
    // With no ask hook, or when the answer is No, nothing has been written yet; without stored
    // quotas there is no question.
    if (hasStoredQuotas() && !(hooks_.ask && hooks_.ask(Question::OverwriteQuotas)))
        return ImportOutcome::Declined;
    // What was typed is saved where it was typed before the workbook's quotas go on top.
    if (hasUnsavedQuotas())
        saveQuotas(pendingSave);
    else
        saveDayRecord();
    // The mode decides which layout the first sheet is read as.
    if (regionMode())
        importRegions(file);
    else if (breakdownMode())
        importSectors(file);
    else
        importProducts(file);
    return ImportOutcome::Done;
}

// Gives 0 when the statement returns no row for the code.
double QuotaDay::CalculaPeso(double codigo, double quantidade) {
    db::Query weight(connection_);
    weight.setSql(productWeightByCode());
    weight.param(QStringLiteral("QUANTIDADE")).setFloat(quantidade);
    weight.param(QStringLiteral("CODIGO_PRODUTO")).setFloat(codigo);
    weight.open();
    return weight.isEmpty() ? 0 : weight.fieldByName(QStringLiteral("PESO_CALCULADO")).asFloat();
}

// Progress steps to 15 before the workbook is read, to 33 after it, and to 66 once all rows are
// done.
void QuotaDay::importProducts(const QString& file) {
    const double day = dayId();
    withClosingStep(
        [&] {
            Progress progress(progress_, Stage::StartingImport);
            progress.stage(Stage::FilteringProducts);
            progress.step(15);
            // The workbook is read again here; the read in importWorkbook only stopped an
            // unreadable file early.
            const spreadsheet::Workbook workbook = spreadsheet::Workbook::open(pathOf(file));
            progress.step(33);
            progress.stage(Stage::UpdatingProducts);
            db::Query check(connection_);
            check.setSql(soldOfProduct());
            for (const ProductQuotaRow& row :
                 productQuotaRows(workbook.firstSheet(), workstationNumberFormat())) {
                // Closed before its parameters are rebound for the next row.
                check.close();
                check.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(day);
                check.param(QStringLiteral("V_CODIGO_PRODUTO")).setText(row.code);
                const std::optional<Sold> sold = soldOf(check);
                // A weight of 0 in the sheet is replaced by the computed one. For example, weight
                // 0 and quantity 10 give CalculaPeso(code, 10).
                double weight = row.weight;
                skipOnError([&] {
                    if (weight == 0)
                        weight = CalculaPeso(row.codeNumber, row.quantity);
                    // Only a sold quantity strictly above the quota is listed: sold 12 against
                    // quota 10 is listed, 10 against 10 is not. A listed row is still written.
                    if (sold && sold->quantity > row.quantity)
                        add(cds_Inconsistencias,
                            {row.codeNumber, row.quantity, weight, *sold, {}, {}, {}, {}, {}});
                });
                // Kept apart from the block above, so a failed weight lookup or list row does not
                // stop the quota from being written.
                skipOnError([&] {
                    const double product = BuscaValor(connection_, QStringLiteral("VORTA_VEN.PRODUTO"),
                                                      QStringLiteral("SEQUENCIAL_PRODUTO"),
                                                      QStringLiteral("CODIGO_PRODUTO"), QString(), row.code)
                                               .toDouble();
                    // A code with no product gives a null or non-numeric value, which converts to
                    // 0, so the row is skipped.
                    if (product <= 0)
                        return;
                    bindDay(Q_AtualizaProduto);
                    Q_AtualizaProduto.param(QStringLiteral("V_SEQUENCIAL_PRODUTO")).setFloat(product);
                    Q_AtualizaProduto.param(QStringLiteral("V_QUANTIDADE")).setFloat(row.quantity);
                    Q_AtualizaProduto.param(QStringLiteral("V_PESO")).setFloat(weight);
                    Q_AtualizaProduto.execSql();
                });
            }
            progress.step(66);
        },
        [&] {
            bindDay(Q_AtualizaCotaVazia);
            Q_AtualizaCotaVazia.execSql();
        });
}

void QuotaDay::importRegions(const QString& file) {
    const double day = dayId();
    // Moving through the product rows must neither repaint the grids nor reopen the regions.
    Q_Produto.disableControls();
    Q_RegiaoVenda.disableControls();
    abrindoQueryProduto = true;
    // Puts back the flag and the controls on every way out, including an error thrown from
    // withClosingStep.
    const auto restore = qScopeGuard([this] {
        abrindoQueryProduto = false;
        Q_Produto.enableControls();
        Q_RegiaoVenda.enableControls();
    });
    withClosingStep(
        [&] {
            AtualizaCotaRegioes();
            db::Query check(connection_);
            check.setSql(soldOfProductRegion());
            const spreadsheet::Workbook workbook = spreadsheet::Workbook::open(pathOf(file));
            // Reports whether a region is in the open region list; a failed locate counts as not
            // listed, so the reader only ever gets yes or no.
            const auto listed = [this](double region) {
                try {
                    return Q_RegiaoVenda.locate(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {region});
                } catch (const std::exception&) {
                    return false;
                }
            };
            for (const RegionQuotaCell& cell :
                 regionQuotaCells(workbook.firstSheet(), listed, workstationNumberFormat())) {
                check.close();
                check.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(day);
                check.param(QStringLiteral("V_CODIGO_PRODUTO")).setFloat(cell.product);
                check.param(QStringLiteral("V_SEQUENCIAL_REGIAO_VENDA")).setFloat(cell.region);
                const std::optional<Sold> sold = soldOf(check);
                if (sold && sold->quantity > cell.quantity) {
                    // A missing weight matters only for a cell that must be listed; the error ends
                    // the writes, and cells already written stay written.
                    if (!cell.weight)
                        throw spreadsheet::WorkbookError(
                            QCoreApplication::translate("TF_CotaEstoqueComercialDetalhe",
                                                        "A célula %1 da planilha não contém um número.")
                                .arg(cell.weightCell)
                                .toStdString());
                    // Region rows carry an empty name and sector 0 rather than null.
                    add(cds_Inconsistencias, {cell.product, cell.quantity, *cell.weight, *sold,
                                              cell.description, cell.region, QString(), 0.0, QString()});
                }
                skipOnError([&] {
                    // Both the product and the region must be found. Finding the product moves
                    // Q_Produto onto it, which is why SEQUENCIAL_PRODUTO is read from there.
                    if (!Q_Produto.locate(QStringLiteral("CODIGO_PRODUTO"), {cell.product}) ||
                        !Q_RegiaoVenda.locate(QStringLiteral("SEQUENCIAL_REGIAO_VENDA"), {cell.region}))
                        return;
                    bindDay(Q_AtualizaRegiao);
                    Q_AtualizaRegiao.param(QStringLiteral("V_SEQUENCIAL_PRODUTO"))
                        .setFloat(Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
                    Q_AtualizaRegiao.param(QStringLiteral("V_SEQUENCIAL_REGIAO_VENDA")).setFloat(cell.region);
                    Q_AtualizaRegiao.param(QStringLiteral("V_QUANTIDADE")).setFloat(cell.quantity);
                    Q_AtualizaRegiao.execSql();
                });
            }
        },
        [&] {
            bindDay(Q_AtualizaCotaVaziaRegiao);
            Q_AtualizaCotaVaziaRegiao.execSql();
        });
}

void QuotaDay::importSectors(const QString& file) {
    const double day = dayId();
    // Unlike the region import, the grids' controls stay enabled here; only the flag is set.
    abrindoQueryProduto = true;
    const auto restore = qScopeGuard([this] { abrindoQueryProduto = false; });
    withClosingStep(
        [&] {
            AtualizaCotaSetores();
            const spreadsheet::Workbook workbook = spreadsheet::Workbook::open(pathOf(file));
            db::Query check(connection_);
            check.setSql(soldOfProductSector());
            const spreadsheet::NumberFormat format = workstationNumberFormat();
            const spreadsheet::Worksheet& sheet = workbook.firstSheet();
            for (int row : SectorQuotaRow::rowsOf(sheet)) {
                // An empty code, sector, or a figure a short row needs, ends the import here.
                const SectorQuotaRow record(sheet, row, format);
                check.close();
                check.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(day);
                check.param(QStringLiteral("V_CODIGO_PRODUTO")).setFloat(record.product());
                check.param(QStringLiteral("V_SEQUENCIAL_SETOR_VENDA")).setFloat(record.sector());
                const std::optional<Sold> sold = soldOf(check);
                // Same rule as the other modes: only sold strictly above the quota is listed.
                if (sold && sold->quantity > record.quantity())
                    add(cds_Inconsistencias, {record.product(), record.quantity(), record.weight(), *sold,
                                              record.productDescription(), record.region(),
                                              record.regionName(), record.sector(), record.sectorName()});
                skipOnError([&] {
                    // Finding the product moves Q_Produto onto it, and its SEQUENCIAL_PRODUTO is
                    // read below; a product or sector not found skips the row.
                    if (!Q_Produto.locate(QStringLiteral("CODIGO_PRODUTO"), {record.product()}) ||
                        !Q_SetorVenda.locate(QStringLiteral("SEQUENCIAL_SETOR_VENDA"), {record.sector()}))
                        return;
                    bindDay(Q_AtualizaSetor);
                    Q_AtualizaSetor.param(QStringLiteral("V_SEQUENCIAL_PRODUTO"))
                        .setFloat(Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
                    Q_AtualizaSetor.param(QStringLiteral("V_SEQUENCIAL_SETOR_VENDA"))
                        .setFloat(record.sector());
                    Q_AtualizaSetor.param(QStringLiteral("V_QUANTIDADE")).setFloat(record.quantity());
                    Q_AtualizaSetor.execSql();
                });
            }
        },
        [&] {
            // This step runs once the rows are done, including when a short row ended them with an
            // error.
            bindDay(Q_AtualizaCotaVaziaSetor);
            Q_AtualizaCotaVaziaSetor.execSql();
        });
}

} // namespace quota
