#include "engine/quota_import_check.h"

#include "engine/quota_import_reading.h"
#include "engine/quota_workbook.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace quota {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("QuotaImport", source);
}

void refuse(ImportEntry& entry, const QString& reason) {
    if (entry.verdict == ImportVerdict::Refused)
        return;
    entry.verdict = ImportVerdict::Refused;
    entry.reason = reason;
}

// The largest figures the quota columns hold: their display formats, "###,###,##0" for
// quantities and "###,###,##0.000" for weights, show nine whole digits.
constexpr double kLargestQuantity = 999'999'999;
constexpr double kLargestWeight = 999'999'999.999;

// The row's own faults: a quantity that is not a number, below 0, beyond what the column
// holds or not a whole number of units (the product table keeps no unit, so no product is
// sold in fractions), or a weight beyond its column.
void checkQuantity(ImportEntry& entry, bool isNumber) {
    if (!isNumber)
        refuse(entry, text("não é um número"));
    else if (entry.quantity < 0)
        refuse(entry, text("quantidade negativa"));
    else if (entry.quantity > kLargestQuantity)
        refuse(entry, text("quantidade acima de 999.999.999, a maior cota"));
    else if (entry.quantity != std::floor(entry.quantity))
        refuse(entry, text("quantidade fracionada: as cotas são em unidades inteiras"));
    else if (std::abs(entry.weight) > kLargestWeight)
        refuse(entry, text("peso acima de 999.999.999,999, o maior peso de uma cota"));
}

QString cellText(const spreadsheet::Worksheet& sheet, spreadsheet::CellAddress address,
                 const spreadsheet::NumberFormat& format) {
    return QString::fromStdString(spreadsheet::readText(sheet, address, format));
}

} // namespace

int ImportCheck::count(ImportVerdict verdict) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(),
                      [verdict](const ImportEntry& entry) { return entry.verdict == verdict; }));
}

QString ImportCheck::clearedSummary(int named) const {
    if (cleared.empty())
        return {};
    QStringList names;
    for (std::size_t index = 0; index < cleared.size() && index < static_cast<std::size_t>(named); ++index) {
        const ClearedQuota& quota = cleared[index];
        QString name = quota.code + u' ' + quota.description;
        if (!quota.partName.isEmpty())
            name += QStringLiteral(" / ") + quota.partName;
        names.append(name + QStringLiteral(" (") + QString::number(quota.quantity, 'f', 0) + u')');
    }
    QString summary =
        text("A importação apaga %1 cota(s) gravada(s) que a planilha não traz: ").arg(cleared.size()) +
        names.join(QStringLiteral("; "));
    const auto more = static_cast<qsizetype>(cleared.size()) - names.size();
    if (more > 0)
        summary += text(" e mais %1.").arg(more);
    else
        summary += u'.';
    return summary;
}

std::vector<ImportEntry> productEntries(const spreadsheet::Worksheet& sheet,
                                        const spreadsheet::NumberFormat& format) {
    std::vector<ImportEntry> entries;
    for (const ProductQuotaRow& row : productQuotaRows(sheet, format)) {
        ImportEntry entry;
        entry.row = row.row + 1;
        entry.cell = row.quantityCell;
        entry.value = row.quantityText;
        entry.code = row.code;
        entry.codeNumber = row.codeNumber;
        entry.quantity = row.quantity;
        entry.weight = row.weight;
        checkQuantity(entry, row.quantityIsNumber);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<ImportEntry> regionEntries(const spreadsheet::Worksheet& sheet,
                                       const std::function<bool(double)>& isVisible,
                                       const spreadsheet::NumberFormat& format) {
    std::vector<ImportEntry> entries;
    for (const RegionQuotaCell& cell : regionQuotaCells(sheet, isVisible, format)) {
        ImportEntry entry;
        entry.row = cell.row + 1;
        entry.cell = cell.cell;
        entry.value = cell.text;
        entry.codeNumber = cell.product;
        entry.code = QString::number(cell.product, 'f', 0);
        entry.part = cell.region;
        entry.region = cell.region;
        entry.quantity = cell.quantity;
        entry.description = cell.description;
        entry.weight = cell.weight.value_or(0);
        checkQuantity(entry, cell.isNumber);
        if (!isVisible(cell.region))
            refuse(entry, text("região não visível para o usuário ou de outra empresa"));
        else if (!cell.weight)
            entry.weightFault = cell.weightCell;
        entries.push_back(entry);
    }
    return entries;
}

std::vector<ImportEntry> sectorEntries(const spreadsheet::Worksheet& sheet,
                                       const std::function<bool(double)>& isVisible,
                                       const spreadsheet::NumberFormat& format) {
    std::vector<ImportEntry> entries;
    for (const int row : SectorQuotaRow::rowsOf(sheet)) {
        const SectorQuotaRow record(sheet, row, format);
        if (record.isBlank())
            continue;
        ImportEntry entry;
        entry.row = row + 1;
        entry.cell = QString::fromStdString(spreadsheet::a1({row, SectorQuotaRow::kQuantity}));
        entry.value = cellText(sheet, {row, SectorQuotaRow::kQuantity}, format);
        entry.code = cellText(sheet, {row, SectorQuotaRow::kProduct}, format).trimmed();
        // Every figure the row needs must be a number; the first that is not is named. The
        // weight is needed only for a quantity below what is sold, as in the region layout.
        for (const int column :
             {SectorQuotaRow::kProduct, SectorQuotaRow::kQuantity, SectorQuotaRow::kSector}) {
            if (!record.hasNumber(column)) {
                refuse(entry, text("a célula %1 não contém um número")
                                  .arg(QString::fromStdString(spreadsheet::a1({row, column}))));
                break;
            }
        }
        if (entry.verdict != ImportVerdict::Refused) {
            entry.codeNumber = record.product();
            entry.quantity = record.quantity();
            if (record.hasNumber(SectorQuotaRow::kWeight))
                entry.weight = record.weight();
            else
                entry.weightFault = QString::fromStdString(spreadsheet::a1({row, SectorQuotaRow::kWeight}));
            entry.part = record.sector();
            checkQuantity(entry, true);
            if (!isVisible(entry.part))
                refuse(entry, text("setor não visível para o usuário ou de outra empresa"));
        }
        entry.description = record.productDescription();
        entry.region = record.hasNumber(SectorQuotaRow::kRegion) ? record.region() : 0;
        entry.regionName = record.regionName();
        entry.sectorName = record.sectorName();
        entries.push_back(entry);
    }
    return entries;
}

void refuseRepeats(std::vector<ImportEntry>& entries) {
    // A product (with its region or sector) written twice: which one the user meant is not
    // for the import to guess. One reason per key, naming its rows when they are few and
    // counting them with the first few named otherwise: a code on thousands of rows must not
    // make each row's reason list them all.
    constexpr int kRowsNamed = 3;
    struct Repeats {
        int count = 0;
        QStringList firstRows;
        QString reason;
        // The row of the first entry refused for the repeat, which tells it for all.
        int toldOn = 0;
    };
    QHash<QString, Repeats> repeatsOfKey;
    const auto keyOf = [](const ImportEntry& entry) {
        return QString::number(entry.codeNumber, 'f', 0) + u'/' + QString::number(entry.part, 'f', 0);
    };
    for (const ImportEntry& entry : entries) {
        if (entry.code.isEmpty())
            continue;
        Repeats& repeats = repeatsOfKey[keyOf(entry)];
        if (++repeats.count <= kRowsNamed)
            repeats.firstRows.append(QString::number(entry.row));
    }
    for (Repeats& repeats : repeatsOfKey) {
        const QString rows = repeats.firstRows.join(QStringLiteral(", "));
        if (repeats.count > kRowsNamed)
            repeats.reason = text("repetido na planilha (%1 linhas: %2, ...)").arg(repeats.count).arg(rows);
        else if (repeats.count > 1)
            repeats.reason = text("repetido na planilha (linhas %1)").arg(rows);
    }
    for (ImportEntry& entry : entries) {
        if (entry.code.isEmpty())
            continue;
        Repeats& repeats = repeatsOfKey[keyOf(entry)];
        if (repeats.count < 2 || entry.verdict == ImportVerdict::Refused)
            continue;
        refuse(entry, repeats.reason);
        if (repeats.toldOn == 0)
            repeats.toldOn = entry.row;
        else
            entry.repeatOf = repeats.toldOn;
    }
}

} // namespace quota
