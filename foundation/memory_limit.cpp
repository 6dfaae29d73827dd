#include "foundation/memory_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace sMovra
{

namespace
{

std::atomic<sUInt_64> s_limit(0);

std::mutex s_scopes_Mutex;
std::multiset<sUInt_64> s_scoped_Limits;

// MemAvailable of /proc/meminfo in bytes, 0 when it cannot be read.
sUInt_64 available_Memory()
{
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr)
    {
        return 0;
    }
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1)
        {
            break;
        }
    }
    std::fclose(file);
    return sUInt_64(kib) * 1024;
}

} // namespace

sUInt_64 sDefault_MemoryLimit()
{
    const sUInt_64 available = available_Memory();
    if (available == 0)
    {
        return sDEFAULT_MEMORY_CAP;
    }
    return std::max<sUInt_64>(std::min(available / 2, sDEFAULT_MEMORY_CAP), sUInt_64(256) << 20);
}

void sSet_MemoryLimit(sUInt_64 bytes)
{
    s_limit.store(bytes);
}

sUInt_64 sGet_MemoryLimit()
{
    {
        std::lock_guard<std::mutex> lock(s_scopes_Mutex);
        if (!s_scoped_Limits.empty())
        {
            return *s_scoped_Limits.begin();
        }
    }
    static const sUInt_64 fallback = sDefault_MemoryLimit();
    const sUInt_64 set = s_limit.load();
    return set > 0 ? set : fallback;
}

sMemoryLimitScope::sMemoryLimitScope(sUInt_64 bytes) : m_bytes(bytes)
{
    std::lock_guard<std::mutex> lock(s_scopes_Mutex);
    s_scoped_Limits.insert(m_bytes);
}

sMemoryLimitScope::~sMemoryLimitScope()
{
    std::lock_guard<std::mutex> lock(s_scopes_Mutex);
    s_scoped_Limits.erase(s_scoped_Limits.find(m_bytes));
}

} // namespace sMovra
