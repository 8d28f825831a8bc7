#pragma once

#include <vector>

// The figures the command-line tools print over many seeded runs.
namespace runfigures {

// The Wilson score interval at 95 % for k successes out of n runs, as the bounds lo and hi.
void wilson(long k, long n, double& lo, double& hi);

// The value below which a share q (0 to 1) of values lies, by the nearest-rank rule; values must
// not be empty.
double percentile(std::vector<double> values, double q);

} // namespace runfigures
