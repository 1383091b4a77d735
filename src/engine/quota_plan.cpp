#include "engine/quota_plan.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace quota {

PlanOutdated::PlanOutdated()
    : std::runtime_error(QCoreApplication::translate(
                             "quota::QuotaDay", "Outro usuário alterou cotas deste dia depois da prévia; "
                                                "nada foi gravado. Gere a prévia novamente.")
                             .toStdString()) {}

std::optional<Shortfall> shortfallOf(double quota, double sold, double reserved) {
    if (quota < sold + reserved)
        return Shortfall{quota, sold, reserved};
    return std::nullopt;
}

double quotaWeight(double quantity, double netWeight) {
    // Net weights have a few decimals: a product of whole units rounded to the millionth is
    // the exact decimal the server would compute, which the shortest text of a double keeps.
    return std::round(quantity * netWeight * 1e6) / 1e6;
}

double zeroQuotaTakesSold(double now, double after, double sold) {
    return after == 0 && now > 0 && sold > 0 ? sold : after;
}

double PlannedQuota::weightAfter() const {
    return quotaWeight(after, netWeight);
}

bool QuotaPlan::changesAnything() const {
    return std::any_of(quotas.begin(), quotas.end(),
                       [](const PlannedQuota& quota) { return quota.after != quota.now; });
}

double scaledQuota(double quantity, double percent) {
    return std::round(quantity * percent / 100.0);
}

std::vector<long long> splitByShares(long long total, const std::vector<double>& shares) {
    std::vector<long long> parts(shares.size(), 0);
    if (shares.empty() || total <= 0)
        return parts;
    std::vector<double> weights(shares.size());
    std::transform(shares.begin(), shares.end(), weights.begin(),
                   [](double share) { return share > 0 ? share : 0.0; });
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    if (sum <= 0)
        std::fill(weights.begin(), weights.end(), 1.0);
    const double weightSum = sum > 0 ? sum : static_cast<double>(weights.size());
    long long given = 0;
    std::vector<long double> leftOver(weights.size());
    for (std::size_t index = 0; index < weights.size(); ++index) {
        const long double exact = static_cast<long double>(total) * weights[index] / weightSum;
        // Rounded down; a quotient such as 10 * 0.3 / 1 must not lose a unit to the binary
        // fraction, hence the small tolerance.
        parts[index] = static_cast<long long>(std::floor(exact + 1e-9L));
        leftOver[index] = exact - static_cast<long double>(parts[index]);
        given += parts[index];
    }
    // The units left over go to the parts that lost most to the rounding, the largest share
    // first among those that lost as much.
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        if (std::fabs(leftOver[left] - leftOver[right]) > 1e-9L)
            return leftOver[left] > leftOver[right];
        return weights[left] > weights[right];
    });
    for (std::size_t next = 0; given < total; next = (next + 1) % order.size(), ++given)
        ++parts[order[next]];
    return parts;
}

} // namespace quota
