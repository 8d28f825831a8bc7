/*
 * Condenses many runs into a success-rate interval or a percentile, through two independent
 * functions that keep no state.
 */
#include "RunFigures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace runfigures {

void wilson(long k, long n, double& lo, double& hi) {
    const double z = 1.959963984540054;
    const double p = static_cast<double>(k) / n;
    const double denom = 1 + z * z / n;
    const double centre = (p + z * z / (2.0 * n)) / denom;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / denom;
    // At k = 0 centre equals half, so rounding alone could push lo below 0.
    lo = std::max(0.0, centre - half);
    hi = std::min(1.0, centre + half);
}

double percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t rank = static_cast<size_t>(std::ceil(q * values.size()));
    // Ten values at q = 0.95 give rank 10, index 9; rank 0 (q = 0) must not wrap around.
    return values[std::min(rank > 0 ? rank - 1 : 0, values.size() - 1)];
}

} // namespace runfigures
