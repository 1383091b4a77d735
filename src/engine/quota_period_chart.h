#pragma once

#include "engine/quota_chart_data.h"

#include <vector>

namespace quota {

class QuotaPeriod;

// The charts of a period as it was read, each of quota against sold and reserved on each of
// its dates: first of every row together, then one for each product line (mode 'P') in the
// period's order, or for each region or sector by name (modes 'R' and 'S').
std::vector<ChartFigures> periodCharts(const QuotaPeriod& period);

} // namespace quota
