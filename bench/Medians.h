#pragma once
// What the benchmarks print: medians over repeated runs, with the spread.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One line: the median, least and most milliseconds of `ms`, and the reference or target.
inline void report(const char *what, const std::vector<double> &ms, const char *target)
{
    const auto [least, most] = std::minmax_element(ms.begin(), ms.end());
    std::printf("%-34s median %7.2f ms   min %7.2f   max %7.2f   target %s\n", what, median(ms), *least, *most, target);
}

} // namespace bench
