#pragma once

#include "engine/quota_day.h"

#include <optional>

// What a user may type into the grids of a quota day. The quotas typed are the product rows'
// in mode 'P' and the region or sector rows' in modes 'R' and 'S' (a product's quota there is
// the sum of its parts), on an open day, by a user with the update right; a quota is never
// below 0 (the save does not write one).
namespace quota {

enum class TypingRefusal { DayLocked, CampaignDay, NoUpdateRight, SumOfParts, Negative };

// Why the quota column of the product rows, or of the region or sector rows (`partRow`),
// takes nothing typed; none when it takes quotas.
std::optional<TypingRefusal> quotaColumnRefusal(DayState state, bool breakdownMode, bool partRow,
                                                bool updateRight);

// Why a quota typed, pasted or filled into a column that takes quotas is not taken.
std::optional<TypingRefusal> typedQuotaRefusal(double quota);

} // namespace quota
