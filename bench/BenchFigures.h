#pragma once
// Minimum, median and maximum of a bench's repeated timings.
#include <algorithm>
#include <ctime>
#include <vector>

struct Figures {
    double Min = 0, Median = 0, Max = 0;
};

// The figures of at least one timing.
inline Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    return {ms.front(), n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2, ms.back()};
}

// The processor time of the calling thread in milliseconds: on a loaded
// machine the wall clock counts the time other processes took too.
inline double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
