/*
 * Takes the smallest of physical memory, the soft address-space and data limits and
 * sGet_MemoryLimit, where 0 in usable means that no figure is known yet.
 */
#include "foundation/usable_memory.h"

#include "foundation/memory_limit.h"

#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace sMovra
{

sUInt_64 sGet_UsableMemory()
{
    sUInt_64 usable = 0;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_size > 0)
    {
        usable = sUInt_64(pages) * sUInt_64(page_size);
    }
    for (int resource : {RLIMIT_AS, RLIMIT_DATA})
    {
        struct rlimit limit;
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        {
            // A plain min would keep the 0 of an unknown memory size, so the first limit replaces
            // it.
            usable = usable == 0 ? sUInt_64(limit.rlim_cur) : std::min<sUInt_64>(usable, limit.rlim_cur);
        }
    }
    const sUInt_64 limit = sGet_MemoryLimit();
    return usable == 0 ? limit : std::min(usable, limit);
}

} // namespace sMovra
