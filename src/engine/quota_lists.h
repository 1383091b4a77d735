#pragma once

#include "db/dataset.h"

// The in-memory tables of the quota detail screen.
namespace quota {

// The quotas a save pass writes (`cds_Atualizacao`).
std::vector<db::FieldDef> pendingWriteFields();

// Products, regions or sectors whose quota is below what is sold (`cds_Inconsistencias`).
std::vector<db::FieldDef> inconsistencyFields();

} // namespace quota
