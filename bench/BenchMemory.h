#pragma once
// The process's memory as the benchmarks report it.
#include <cstdlib>
#include <fstream>
#include <string>

// A size line of /proc/self/status ("VmRSS:" now, "VmHWM:" the peak) in MB;
// -1 when it is not there.
inline double ProcStatusMb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::string(key).size()) / 1024.0;
    return -1;
}
