// The spreadsheet import of the quota day: product quotas (mode 'P'), a matrix of products
// by sales region ('R') or product and sector rows ('S'). The whole workbook is read and
// checked against the day first, in a few statements; then the accepted entries are written
// in one transaction: all of them or, on any error, none.
#include "data/common_routines.h"
#include "db/connection.h"
#include "db/transaction.h"
#include "engine/quota_day.h"
#include "engine/quota_day_progress.h"
#include "engine/quota_import_reading.h"
#include "engine/quota_import_statements.h"
#include "engine/quota_operations.h"
#include "engine/quota_statements.h"
#include "engine/quota_workbook.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/workbook_error.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <set>

namespace quota {

namespace {

// QFile::encodeName gives the name in the local 8-bit encoding Qt uses for file names, so a name
// with accented letters reaches std::filesystem as the platform expects.
std::filesystem::path pathOf(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Codes joined for one look-up statement: product codes are whole numbers, never holding a comma.
QString codeList(const std::vector<ImportEntry>& entries, bool asText) {
    // Refused entries are left out, and each code is listed once, in the order first met. For
    // example, entries with codes 12, 12 and 7 give "12,7". With asText false the number is
    // written without decimals, so 1234.0 gives "1234". No accepted entry gives an empty list.
    QStringList codes;
    QSet<QString> seen;
    for (const ImportEntry& entry : entries) {
        if (entry.verdict == ImportVerdict::Refused)
            continue;
        const QString code = asText ? entry.code : QString::number(entry.codeNumber, 'f', 0);
        if (!seen.contains(code)) {
            seen.insert(code);
            codes.append(code);
        }
    }
    return codes.join(u',');
}

// The context "QuotaImport" picks the reasons' translations; without one installed, the Portuguese
// source text is returned.
QString reasonText(const char* source) {
    return QCoreApplication::translate("QuotaImport", source);
}

// The rows of an in-memory list, each as its field values.
std::vector<QVariantList> rowsOf(const db::Dataset& list) {
    // Values are kept by field index, so writeImport can put them back in the same fields after
    // the list is reopened.
    std::vector<QVariantList> rows;
    for (int position = 0; position < list.recordCount(); ++position) {
        QVariantList values;
        for (int field = 0; field < list.fieldCount(); ++field)
            values.append(list.valueAt(position, field));
        rows.push_back(values);
    }
    return rows;
}

} // namespace

// Opens a new statement on each call; true as soon as the day's product rows statement returns any
// row.
bool QuotaDay::hasStoredQuotas() {
    db::Query rows(connection_);
    rows.setSql(dayProductRows());
    rows.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
    rows.open();
    return !rows.isEmpty();
}

ImportOutcome QuotaDay::importWorkbook(const QString& file, const SaveOptions& pendingSave) {
    // Read and checked in full before anything is written; an unreadable workbook stops here.
    const ImportCheck check = checkWorkbook(file);
    // Without an ask hook, a day that already holds or is typing quotas is declined rather than
    // overwritten.
    if ((hasStoredQuotas() || hasUnsavedQuotas()) && !(hooks_.ask && hooks_.ask(Question::OverwriteQuotas)))
        return ImportOutcome::Declined;
    // Without a confirmImport hook the check is written without being shown.
    if (hooks_.confirmImport && !hooks_.confirmImport(check))
        return ImportOutcome::Declined;
    writeImport(check, pendingSave);
    return ImportOutcome::Done;
}

std::set<double> QuotaDay::visibleParts() {
    db::Query parts(connection_);
    parts.setSql(regionMode() ? visibleRegions() : visibleSectors());
    parts.param(QStringLiteral("CODIGO_EMPRESA")).setFloat(company());
    parts.open();
    std::set<double> keys;
    // The keys are read from the KEY field whichever of the two statements ran.
    const int key = parts.fieldByName(QStringLiteral("KEY")).index();
    for (int row = 0; row < parts.recordCount(); ++row)
        keys.insert(parts.valueAt(row, key).toDouble());
    return keys;
}

ImportCheck QuotaDay::checkWorkbook(const QString& file) {
    // Thrown before the file is opened, so an unknown mode never reads the workbook.
    if (!knownMode())
        throw UnknownMode(modoSegmentacao());
    const spreadsheet::Workbook workbook = spreadsheet::Workbook::open(pathOf(file));
    const spreadsheet::Worksheet& sheet = workbook.firstSheet();
    const spreadsheet::NumberFormat format = workstationNumberFormat();
    ImportCheck check;
    check.mode = modoSegmentacao();
    const bool byProduct = !breakdownMode();
    if (byProduct) {
        check.entries = productEntries(sheet, format);
    } else {
        // The readers get the login's regions or sectors as a predicate, so they can tell which
        // columns or rows it may write.
        const std::set<double> visible = visibleParts();
        const auto isVisible = [&visible](double key) { return visible.contains(key); };
        check.entries =
            regionMode() ? regionEntries(sheet, isVisible, format) : sectorEntries(sheet, isVisible, format);
    }
    // Runs before the look-ups: any entry it marks Refused is left out of the code list and of
    // every check below.
    refuseRepeats(check.entries);

    // The products of the whole workbook in one statement.
    struct Product {
        double key;
        QString description;
        double netWeight;
        bool active;
        QVariant sold;
        QVariant soldWeight;
    };
    QHash<QString, Product> products;
    {
        db::Query lookup(connection_);
        lookup.setSql(productsByCode(byProduct));
        // Product mode looks codes up as the sheet's text, the breakdown modes by the number. The
        // key built at the constFind below must take the same form, or a known product reads as
        // unknown.
        lookup.param(QStringLiteral("CODIGOS")).setText(codeList(check.entries, byProduct));
        lookup.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
        lookup.open();
        const auto field = [&lookup](const char* name) {
            return lookup.fieldByName(QLatin1String(name)).index();
        };
        const int code = field("CODIGO"), key = field("SEQUENCIAL_PRODUTO"), description = field("DESCRICAO"),
                  weight = field("PESO_LIQUIDO"), active = field("ATIVO"), sold = field("QUANTIDADE_VENDA"),
                  soldWeight = field("PESO_VENDA");
        for (int row = 0; row < lookup.recordCount(); ++row)
            products.insert(lookup.valueAt(row, code).toString(),
                            {lookup.valueAt(row, key).toDouble(), lookup.valueAt(row, description).toString(),
                             lookup.valueAt(row, weight).toDouble(), lookup.valueAt(row, active).toInt() == 1,
                             lookup.valueAt(row, sold), lookup.valueAt(row, soldWeight)});
    }
    // What each region or sector of the day has sold, in one statement.
    QHash<QPair<double, double>, std::pair<double, double>> partSales;
    if (!byProduct) {
        db::Query sales(connection_);
        sales.setSql(regionMode() ? soldByRegion() : soldBySector());
        sales.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
        sales.open();
        const auto field = [&sales](const char* name) {
            return sales.fieldByName(QLatin1String(name)).index();
        };
        const int product = field("SEQUENCIAL_PRODUTO"), part = field("PARTE"), sold = field("VENDIDO"),
                  weight = field("PESO_VENDIDO");
        for (int row = 0; row < sales.recordCount(); ++row)
            partSales.insert({sales.valueAt(row, product).toDouble(), sales.valueAt(row, part).toDouble()},
                             {sales.valueAt(row, sold).toDouble(), sales.valueAt(row, weight).toDouble()});
    }

    // Each entry ends in one of four ways: refused (unknown code, inactive product, or below what
    // is sold with a faulty weight cell), warned (below what is sold), or accepted unchanged.
    for (ImportEntry& entry : check.entries) {
        if (entry.verdict == ImportVerdict::Refused)
            continue;
        const auto found =
            products.constFind(byProduct ? entry.code : QString::number(entry.codeNumber, 'f', 0));
        if (found == products.constEnd()) {
            entry.verdict = ImportVerdict::Refused;
            entry.reason = reasonText("código de produto desconhecido");
            continue;
        }
        if (!found->active) {
            entry.verdict = ImportVerdict::Refused;
            entry.reason = reasonText("produto fora da cota (inativo ou não acabado)");
            continue;
        }
        entry.product = found->key;
        // The product's description is used only when the sheet gave none.
        if (entry.description.isEmpty())
            entry.description = found->description;
        std::optional<std::pair<double, double>> sold;
        if (byProduct) {
            // A weight of 0 or none comes from the product's net weight.
            if (entry.weight == 0)
                entry.weight = entry.quantity * found->netWeight;
            // A null sold quantity means no sales: sold stays empty and the entry is accepted as
            // read.
            if (!found->sold.isNull())
                sold = std::pair{found->sold.toDouble(), found->soldWeight.toDouble()};
        } else if (const auto part = partSales.constFind({entry.product, entry.part});
                   part != partSales.constEnd()) {
            sold = *part;
        }
        // Equal counts as enough. With 8 sold, a quantity of 10 is accepted; with 12 sold it goes
        // on to a warning.
        if (!sold || sold->first <= entry.quantity)
            continue;
        // A quota below what is sold whose weight cell held no number is refused rather than
        // written with a warning.
        if (!entry.weightFault.isEmpty()) {
            entry.verdict = ImportVerdict::Refused;
            entry.reason = reasonText("abaixo do vendido, e a célula %1 da planilha não contém um número")
                               .arg(entry.weightFault);
            continue;
        }
        // The sold figures travel with the entry so that addInconsistency can list them.
        entry.verdict = ImportVerdict::Warned;
        entry.sold = sold->first;
        entry.soldWeight = sold->second;
        entry.reason = reasonText("quantidade menor que a vendida (%1)").arg(sold->first);
    }
    if (!byProduct)
        check.cleared = quotasCleared(check.entries);
    return check;
}

std::vector<ClearedQuota> QuotaDay::quotasCleared(const std::vector<ImportEntry>& entries) {
    // The rebuild keeps the current product when its breakdown shows a quota above 0.
    const db::Dataset& parts = regionMode() ? Q_RegiaoVenda : Q_SetorVenda;
    bool currentKept = false;
    if (parts.isActive()) {
        const int quota = parts.fieldByName(QStringLiteral("QUANTIDADE_INICIAL")).index();
        // The open breakdown keeps the current product when any of its rows has a quota above 0,
        // which matches the rule rebuildBreakdown applies.
        for (int position = 0; position < parts.recordCount() && !currentKept; ++position)
            currentKept = parts.valueAt(position, quota).toDouble() > 0;
    }
    std::set<std::pair<double, double>> written;
    for (const ImportEntry& entry : entries)
        if (entry.verdict != ImportVerdict::Refused)
            written.insert({entry.product, entry.part});
    db::Query stored(connection_);
    stored.setSql(regionMode() ? regionQuotasCleared() : sectorQuotasCleared());
    stored.param(QStringLiteral("V_ID_DISPONIBILIDADE_VENDA")).setFloat(dayId());
    // The kept product is passed only when its breakdown shows a quota and a product row is
    // current; 0 otherwise.
    stored.param(QStringLiteral("SEQUENCIAL_PRODUTO_MANTIDO"))
        .setFloat(currentKept && Q_Produto.isActive() && !Q_Produto.isEmpty()
                      ? Q_Produto.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat()
                      : 0);
    stored.open();
    std::vector<ClearedQuota> cleared;
    for (stored.first(); !stored.eof(); stored.next()) {
        const auto field = [&stored](const char* name) -> db::Field& {
            return stored.fieldByName(QLatin1String(name));
        };
        // A stored quota that the import writes again for the same product and part is replaced,
        // not cleared, so it is not listed.
        if (written.contains({field("SEQUENCIAL_PRODUTO").asFloat(), field("PARTE").asFloat()}))
            continue;
        cleared.push_back({field("CODIGO_PRODUTO").asString(), field("DESCRICAO").asString(),
                           field("NOME_PARTE").asString(), field("QUANTIDADE").asFloat()});
    }
    return cleared;
}

void QuotaDay::writeImport(const ImportCheck& check, const SaveOptions& pendingSave) {
    // What was typed is saved where it was typed before the workbook's quotas go on top; its
    // quotas below what is sold stay listed, but those the workbook writes again.
    if (hasUnsavedQuotas())
        saveQuotas(pendingSave);
    else
        saveDayRecord();
    // The list is taken after the typed quotas' save, so it holds that save's shortfalls.
    std::vector<QVariantList> savedShortfalls = rowsOf(cds_Inconsistencias);
    {
        std::set<double> rewritten;
        for (const ImportEntry& entry : check.entries)
            if (entry.verdict != ImportVerdict::Refused)
                rewritten.insert(entry.codeNumber);
        const int code = cds_Inconsistencias.fieldByName(QStringLiteral("CODIGO_PRODUTO")).index();
        // Rows for a product the workbook writes again are dropped; if the new quota is still
        // below what is sold, addInconsistency lists it again below.
        std::erase_if(savedShortfalls,
                      [&](const QVariantList& row) { return rewritten.contains(row[code].toDouble()); });
    }
    const bool byProduct = !breakdownMode();
    const bool regions = regionMode();
    Progress progress(progress_, Stage::StartingImport);
    db::Transaction transaction(connection_);
    markOperation(connection_, OperationKind::Import);
    // The rebuild runs inside the import's transaction, so its deletions are committed together
    // with the new quotas.
    if (!byProduct)
        rebuildBreakdown(regions);
    cds_Inconsistencias.close();
    // The list is reopened, and the rows kept from the save are appended back field by field.
    cds_Inconsistencias.open();
    for (const QVariantList& row : savedShortfalls) {
        cds_Inconsistencias.append();
        for (int field = 0; field < row.size(); ++field)
            cds_Inconsistencias.field(field).setValue(row[field]);
        cds_Inconsistencias.post();
    }
    progress.stage(Stage::UpdatingProducts);
    progress.step(33);
    // The vectors run in parallel: index i of products, quantities, and weights (product mode) or
    // parts (breakdown modes) describes one entry.
    QuotaSet accepted;
    for (const ImportEntry& entry : check.entries) {
        if (entry.verdict == ImportVerdict::Refused)
            continue;
        accepted.products.push_back(entry.product);
        accepted.quantities.push_back(entry.quantity);
        if (byProduct)
            accepted.weights.push_back(entry.weight);
        else
            accepted.parts.push_back(entry.part);
        if (entry.verdict == ImportVerdict::Warned)
            addInconsistency(entry);
    }
    writeSet(byProduct ? Q_AtualizaProduto : regions ? Q_AtualizaRegiao : Q_AtualizaSetor, accepted);
    progress.step(66);
    // After the workbook's quotas are written, the mode's fill statement runs for the open day;
    // nothing is stored until the commit.
    db::Query& fill = byProduct ? Q_AtualizaCotaVazia
                      : regions ? Q_AtualizaCotaVaziaRegiao
                                : Q_AtualizaCotaVaziaSetor;
    bindDay(fill);
    fill.execSql();
    transaction.commit();
}

void QuotaDay::addInconsistency(const ImportEntry& entry) {
    db::Dataset& list = cds_Inconsistencias;
    // Sector mode only: in region mode the part is a region, and the sector key is written as 0.
    const bool sectors = breakdownMode() && !regionMode();
    list.append();
    list.fieldByName("CODIGO_PRODUTO").setFloat(entry.codeNumber);
    list.fieldByName("QUANTIDADE").setFloat(entry.quantity);
    list.fieldByName("PESO").setFloat(entry.weight);
    list.fieldByName("QUANTIDADE_VENDA").setFloat(entry.sold);
    list.fieldByName("PESO_VENDA").setFloat(entry.soldWeight);
    list.fieldByName("DESCRICAO_PRODUTO").setValue(entry.description);
    // Product mode leaves the region and sector fields of the row unset.
    if (breakdownMode()) {
        list.fieldByName("SEQUENCIAL_REGIAO_VENDA").setFloat(entry.region);
        list.fieldByName("NOME_REGIAO_VENDA").setValue(entry.regionName);
        list.fieldByName("SEQUENCIAL_SETOR_VENDA").setFloat(sectors ? entry.part : 0);
        list.fieldByName("NOME_SETOR_VENDA").setValue(entry.sectorName);
    }
    list.post();
}

} // namespace quota
