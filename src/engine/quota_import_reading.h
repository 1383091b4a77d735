#pragma once

#include "engine/quota_import_check.h"
#include "spreadsheet/cell_reading.h"
#include "spreadsheet/worksheet.h"

#include <functional>
#include <vector>

// The entries of each workbook layout with the faults the workbook alone shows; what the
// database knows (products, sales) is checked by the quota day.
namespace quota {

std::vector<ImportEntry> productEntries(const spreadsheet::Worksheet& sheet,
                                        const spreadsheet::NumberFormat& format);
// isVisible: whether a region or sector key is one the login may write for the company.
std::vector<ImportEntry> regionEntries(const spreadsheet::Worksheet& sheet,
                                       const std::function<bool(double)>& isVisible,
                                       const spreadsheet::NumberFormat& format);
std::vector<ImportEntry> sectorEntries(const spreadsheet::Worksheet& sheet,
                                       const std::function<bool(double)>& isVisible,
                                       const spreadsheet::NumberFormat& format);
// Refuses every entry whose product (and region or sector) the workbook holds more than once,
// with one reason per product that counts its rows and names the first few.
void refuseRepeats(std::vector<ImportEntry>& entries);

} // namespace quota
