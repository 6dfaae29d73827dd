/*
 * Works out how many bytes the process should plan to hold; nothing here enforces the figure. The
 * smallest live scope wins, then a non-zero set limit, then a default drawn from free memory and
 * the process's resource limits. Scopes share a multiset behind a mutex, while the set limit is an
 * atomic read without it.
 */
#include "foundation/memory_limit.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <sys/resource.h>

namespace sMovra
{

namespace
{

// 0 means that none is set, so storing 0 brings the default back.
std::atomic<sUInt_64> s_limit(0);

std::mutex s_scopes_Mutex;
// Ordered, so begin() is the smallest; a multiset, because overlapping scopes may carry equal
// limits.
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
    // Stays 0 when no line matches, which callers treat like an unreadable file.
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

// Seven eighths of the smaller of the address-space and data limits (the
// rest for code, stacks and the allocator's reserves); 0 when neither is set.
sUInt_64 address_SpaceShare()
{
    sUInt_64 share = 0;
    for (int resource : {RLIMIT_AS, RLIMIT_DATA})
    {
        struct rlimit limit;
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        {
            // Dividing first keeps the product from overflowing.
            const sUInt_64 seven_Eighths = sUInt_64(limit.rlim_cur) / 8 * 7;
            // 0 stands for "none yet" and must not enter the minimum.
            share = share == 0 ? seven_Eighths : std::min(share, seven_Eighths);
        }
    }
    return share;
}

sUInt_64 share_OfAvailable()
{
    const sUInt_64 available = available_Memory();
    if (available == 0)
    {
        return sDEFAULT_MEMORY_CAP;
    }
    // 40 GiB available gives the 16 GiB cap, 10 GiB gives 5 GiB, and 300 MiB gives the 256 MiB
    // floor.
    return std::max<sUInt_64>(std::min(available / 2, sDEFAULT_MEMORY_CAP), sUInt_64(256) << 20);
}

struct DefaultLimit
{
    sUInt_64 m_bytes;
    bool m_by_AddressSpace;
};

DefaultLimit default_Limit()
{
    const sUInt_64 share = address_SpaceShare();
    const sUInt_64 available = share_OfAvailable();
    // The floor does not bind the share: a 128 MiB ulimit yields 112 MiB.
    if (share != 0 && share < available)
    {
        return DefaultLimit{share, true};
    }
    return DefaultLimit{available, false};
}

// The default of this process, computed once: what is free changes while it runs.
const DefaultLimit& process_Default()
{
    static const DefaultLimit fallback = default_Limit();
    return fallback;
}

} // namespace

sUInt_64 sDefault_MemoryLimit()
{
    // Measured afresh on each call, so it can differ from the stored process_Default.
    return default_Limit().m_bytes;
}

sMemoryLimitSource sGet_MemoryLimitSource()
{
    {
        std::lock_guard<std::mutex> lock(s_scopes_Mutex);
        if (!s_scoped_Limits.empty())
        {
            return sMemoryLimitSource::GIVEN;
        }
    }
    if (s_limit.load() > 0)
    {
        return sMemoryLimitSource::GIVEN;
    }
    return process_Default().m_by_AddressSpace ? sMemoryLimitSource::ADDRESS_SPACE : sMemoryLimitSource::DEFAULT;
}

std::string sDescribe_LimitInForce(const char* option)
{
    const char* bound = sGet_MemoryLimitSource() == sMemoryLimitSource::ADDRESS_SPACE ? "ulimit" : option;
    return "limit " + std::to_string(sGet_MemoryLimit() >> 20) + " MiB, " + bound;
}

void sSet_MemoryLimit(sUInt_64 bytes)
{
    s_limit.store(bytes);
}

sUInt_64 sGet_MemoryLimit()
{
    {
        // The inner block frees the mutex before the default is possibly computed.
        std::lock_guard<std::mutex> lock(s_scopes_Mutex);
        if (!s_scoped_Limits.empty())
        {
            return *s_scoped_Limits.begin();
        }
    }
    const sUInt_64 set = s_limit.load();
    return set > 0 ? set : process_Default().m_bytes;
}

sMemoryLimitScope::sMemoryLimitScope(sUInt_64 bytes) : m_bytes(bytes)
{
    std::lock_guard<std::mutex> lock(s_scopes_Mutex);
    s_scoped_Limits.insert(m_bytes);
}

sMemoryLimitScope::~sMemoryLimitScope()
{
    std::lock_guard<std::mutex> lock(s_scopes_Mutex);
    // Erasing by iterator removes one entry; erasing by value would also drop equal limits of
    // other live scopes.
    s_scoped_Limits.erase(s_scoped_Limits.find(m_bytes));
}

} // namespace sMovra
