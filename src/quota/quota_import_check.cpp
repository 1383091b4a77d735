/*
 * Turns the rows of a quota spreadsheet into ImportEntry records and gives each a verdict, with
 * one builder per layout: product rows, region cells and sector rows. Each builder copies the
 * reader's figures into an entry and runs the quantity checks. The region and sector builders also
 * test visibility through the caller's isVisible predicate. refuse keeps only the first reason, so
 * the order of checks inside a builder decides which fault the user sees. refuseRepeats then runs
 * over a built list and refuses every entry whose product and part appear on more than one row,
 * and ImportCheck counts verdicts and words the summary of stored quotas the import would clear.
 */
#include "quota_import_check.h"

#include "quota_import_reading.h"
#include "quota_workbook.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <algorithm>

namespace quota {

namespace {

// Looks the source text up under the QuotaImport translation context, so every message of this
// file shares one context.
QString text(const char* source) {
    return QCoreApplication::translate("QuotaImport", source);
}

// Sets the verdict once: a later call on an entry already refused leaves the first reason in
// place, so the earliest failing check is the one reported.
void refuse(ImportEntry& entry, const QString& reason) {
    if (entry.verdict == ImportVerdict::Refused)
        return;
    entry.verdict = ImportVerdict::Refused;
    entry.reason = reason;
}

// The quantity's own faults: not a number, below 0.
void checkQuantity(ImportEntry& entry, bool isNumber) {
    // A non-number is reported before the sign is tested, since the sign of a value that is not a
    // number says nothing; zero passes both tests.
    if (!isNumber)
        refuse(entry, text("não é um número"));
    else if (entry.quantity < 0)
        refuse(entry, text("quantidade negativa"));
}

QString cellText(const spreadsheet::Worksheet& sheet, spreadsheet::CellAddress address,
                 const spreadsheet::NumberFormat& format) {
    // Reads the cell's text as the reader renders it with the given number format, then converts
    // the std::string result to QString.
    return QString::fromStdString(spreadsheet::readText(sheet, address, format));
}

} // namespace

// Counts the entries carrying the given verdict with one linear scan; the iterator difference is
// narrowed to int.
int ImportCheck::count(ImportVerdict verdict) const {
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(),
                      [verdict](const ImportEntry& entry) { return entry.verdict == verdict; }));
}

// Lists at most named cleared quotas as code, description, optional part name and quantity, then
// adds how many were left out. With five cleared quotas and named 3, three names are joined by
// semicolons and the text ends with the count 2. When named covers them all, it ends with a full
// stop. An empty cleared list gives an empty string.
QString ImportCheck::clearedSummary(int named) const {
    if (cleared.empty())
        return {};
    QStringList names;
    for (std::size_t index = 0; index < cleared.size() && index < static_cast<std::size_t>(named); ++index) {
        const ClearedQuota& quota = cleared[index];
        QString name = quota.code + u' ' + quota.description;
        if (!quota.partName.isEmpty())
            name += QStringLiteral(" / ") + quota.partName;
        // The quantity is printed with no decimals, so 12.6 shows as 13.
        names.append(name + QStringLiteral(" (") + QString::number(quota.quantity, 'f', 0) + u')');
    }
    QString summary =
        text("A importação apaga %1 cota(s) gravada(s) que a planilha não traz: ").arg(cleared.size()) +
        names.join(QStringLiteral("; "));
    // qsizetype arithmetic keeps the difference signed; it is zero when every quota was named.
    const auto more = static_cast<qsizetype>(cleared.size()) - names.size();
    if (more > 0)
        summary += text(" e mais %1.").arg(more);
    else
        summary += u'.';
    return summary;
}

// One entry per row the product reader returns, in its order; only the quantity is checked here,
// and repeats are left to refuseRepeats.
std::vector<ImportEntry> productEntries(const spreadsheet::Worksheet& sheet,
                                        const spreadsheet::NumberFormat& format) {
    std::vector<ImportEntry> entries;
    for (const ProductQuotaRow& row : productQuotaRows(sheet, format)) {
        ImportEntry entry;
        // The reported row is one more than the reader's row index, so index 4 appears as row 5;
        // the region and sector builders do the same.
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

// One entry per cell the region reader returns. The code is the product number printed without
// decimals, and part and region both hold the region number, so refuseRepeats keys on product and
// region.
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
        // An absent weight is stored as 0 here; whether that matters is recorded separately
        // through weightFault below.
        entry.weight = cell.weight.value_or(0);
        checkQuantity(entry, cell.isNumber);
        // Visibility is tested after the quantity, so a cell that is both not a number and outside
        // the user's regions reports the number fault. A visible cell without a weight is not
        // refused, only marked with the weight cell's address.
        if (!isVisible(cell.region))
            refuse(entry, text("região não visível para o usuário ou de outra empresa"));
        else if (!cell.weight)
            entry.weightFault = cell.weightCell;
        entries.push_back(entry);
    }
    return entries;
}

// Reads every row SectorQuotaRow lists and skips blank ones. The quantity cell's address and raw
// text and the trimmed product text are taken even for rows that are later refused, so the report
// can still point at them.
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
        // Product, quantity, weight and sector are copied only when the three required figures are
        // numbers; a refused row keeps the entry's defaults for them.
        if (entry.verdict != ImportVerdict::Refused) {
            entry.codeNumber = record.product();
            entry.quantity = record.quantity();
            if (record.hasNumber(SectorQuotaRow::kWeight))
                entry.weight = record.weight();
            else
                entry.weightFault = QString::fromStdString(spreadsheet::a1({row, SectorQuotaRow::kWeight}));
            entry.part = record.sector();
            // The quantity is known to be a number here, so this call only tests for a negative
            // value.
            checkQuantity(entry, true);
            if (!isVisible(entry.part))
                refuse(entry, text("setor não visível para o usuário ou de outra empresa"));
        }
        // Description, region and names are filled for refused rows too; the region becomes 0 when
        // its cell is not a number.
        entry.description = record.productDescription();
        entry.region = record.hasNumber(SectorQuotaRow::kRegion) ? record.region() : 0;
        entry.regionName = record.regionName();
        entry.sectorName = record.sectorName();
        entries.push_back(entry);
    }
    return entries;
}

// Works in two passes. The first groups the rows of every entry that has a product code under a
// key of product number and part. The second refuses each such entry whose group has two or more
// rows. Product 1020 in region 3 on rows 5 and 9 gives key 1020/3, and both entries are refused
// with the list 5, 9. Entries with an empty code are neither grouped nor refused. An entry refused
// earlier keeps its first reason.
void refuseRepeats(std::vector<ImportEntry>& entries) {
    // A product (with its region or sector) written twice: which one the user meant is not
    // for the import to guess.
    QHash<QString, QList<int>> rowsOfKey;
    const auto keyOf = [](const ImportEntry& entry) {
        // Both numbers are printed without decimals, so values that round to the same whole number
        // share a key.
        return QString::number(entry.codeNumber, 'f', 0) + u'/' + QString::number(entry.part, 'f', 0);
    };
    for (const ImportEntry& entry : entries)
        if (!entry.code.isEmpty())
            rowsOfKey[keyOf(entry)].append(entry.row);
    for (ImportEntry& entry : entries) {
        const QList<int>& rows = rowsOfKey.value(keyOf(entry));
        if (entry.code.isEmpty() || rows.size() < 2)
            continue;
        QStringList numbers;
        for (const int row : rows)
            numbers.append(QString::number(row));
        refuse(entry, text("repetido na planilha (linhas %1)").arg(numbers.join(QStringLiteral(", "))));
    }
}

} // namespace quota
