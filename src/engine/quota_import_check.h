#pragma once

#include <QString>
#include <vector>

// What an import would do with each row or cell of a workbook, decided before anything is
// written.
namespace quota {

enum class ImportVerdict {
    Accepted, // written
    Warned,   // written, below what is already sold
    Refused   // never written; the reason says why
};

// One quantity of the workbook: a product row (mode 'P'), a product's region cell ('R'), a
// product and sector row ('S').
struct ImportEntry {
    // The sheet row as the user numbers it ("1" = first row) and the quantity's cell.
    int row = 0;
    QString cell;
    // The quantity cell as read.
    QString value;
    ImportVerdict verdict = ImportVerdict::Accepted;
    QString reason;

    QString code; // the product code as written in the workbook
    double codeNumber = 0;
    double product = 0; // sequencial_produto; 0 when the code is unknown
    double part = 0;    // the region or sector key; 0 for a product row
    double quantity = 0;
    double weight = 0;
    // Already sold, for a warned entry.
    double sold = 0;
    double soldWeight = 0;
    // Names the inconsistency list shows (regions and sectors).
    QString description;
    double region = 0;
    QString regionName;
    QString sectorName;
    // A region row's weight figure that is no number, by its cell: the entry cannot be listed
    // as below what is sold.
    QString weightFault;
    // For an entry refused as a repeat of its product (and region or sector), the row of the
    // first entry refused for it, whose reason counts and names the repeats; 0 for any other.
    // A report may tell the repeats once, on that first row.
    int repeatOf = 0;
};

// A quota stored on the day that confirming the import clears: the breakdown layouts rebuild
// the day around the current product first, and the workbook does not write it again.
struct ClearedQuota {
    QString code;
    QString description;
    // The region or sector; empty for a product quota.
    QString partName;
    double quantity = 0;
};

struct ImportCheck {
    // The company's segmentation mode the workbook was read for.
    QString mode;
    std::vector<ImportEntry> entries;
    // In the order of the product grid.
    std::vector<ClearedQuota> cleared;

    int count(ImportVerdict verdict) const;
    // What confirming clears, counted, with the first few named; empty when nothing.
    QString clearedSummary(int named = 5) const;
    // Entries that are written: accepted and warned ones.
    int writable() const { return count(ImportVerdict::Accepted) + count(ImportVerdict::Warned); }
};

} // namespace quota
