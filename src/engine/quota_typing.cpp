/*
 * Answers whether a quota cell takes typing, and then whether a typed value is taken; each answer
 * is the first reason for refusal that applies, or none.
 */
#include "engine/quota_typing.h"

namespace quota {

std::optional<TypingRefusal> quotaColumnRefusal(DayState state, bool breakdownMode, bool partRow,
                                                bool updateRight) {
    // The order of the checks matters: a locked campaign day reports CampaignDay.
    if (state == DayState::Campaign)
        return TypingRefusal::CampaignDay;
    if (state == DayState::Locked)
        return TypingRefusal::DayLocked;
    if (!updateRight)
        return TypingRefusal::NoUpdateRight;
    if (breakdownMode && !partRow)
        return TypingRefusal::SumOfParts;
    return std::nullopt;
}

std::optional<TypingRefusal> typedQuotaRefusal(double quota) {
    return quota < 0 ? std::optional(TypingRefusal::Negative) : std::nullopt;
}

} // namespace quota
