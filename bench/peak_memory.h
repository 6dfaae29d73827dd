#ifndef MOVRA_BENCH_PEAK_MEMORY_H
#define MOVRA_BENCH_PEAK_MEMORY_H

// Peak resident memory of this process, from the kernel's record: what the
// benchmark tables report beside the times.

#include <cstdlib>
#include <fstream>
#include <string>

namespace sMovra
{

// In MiB; -1 where the kernel does not say.
inline double sRead_PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, 6, "VmHWM:") == 0)
        {
            return std::atof(line.c_str() + 6) / 1024.0;
        }
    }
    return -1.0;
}

} // namespace sMovra

#endif
