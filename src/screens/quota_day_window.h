#pragma once

#include <functional>

class TF_CotaEstoqueComercial;
class TF_CotaEstoqueComercialDetalhe;

namespace quota {

// Opens a quota day of the calendar's company in a new detail window, as the calendar's edit
// command does, listing every date first; `whileOpen` runs once the window is in its own
// modal loop with its rows loaded, and ends by closing it. False when the day is not found.
bool openDayForEditing(TF_CotaEstoqueComercial& calendar, double day,
                       const std::function<void(TF_CotaEstoqueComercialDetalhe&)>& whileOpen);

} // namespace quota
