#ifndef MOVRA_FOUNDATION_MEMORY_LIMIT_H
#define MOVRA_FOUNDATION_MEMORY_LIMIT_H

// The memory this process means to hold at most: what every estimate of the
// toolkit (the SAT searches' memory budgets, sGet_UsableMemory) is measured
// against, so that one run leaves room for the others on a shared machine.

#include "foundation/definitions.h"

#include <string>

namespace sMovra
{

// The cap of the default limit: 16 GiB.
const sUInt_64 sDEFAULT_MEMORY_CAP = sUInt_64(16) << 30;

// The bounds of a limit given in MiB, wherever one is given (mrp's
// --memory-limit, a campaign's memory_limit, Python's memory_limit=): no
// machine has more than 16 TiB for a limit to mean.
const sInt_64 sMEMORY_LIMIT_MIN_MIB = 1;
const sInt_64 sMEMORY_LIMIT_MAX_MIB = sInt_64(1) << 24;

// Half of the memory available now (MemAvailable), at most
// sDEFAULT_MEMORY_CAP and at least 256 MiB; the cap when it cannot be read.
// Under an address-space or data limit (ulimit -v, ulimit -d) at most seven
// eighths of it, as code, stacks and the allocator's reserves take the rest.
sUInt_64 sDefault_MemoryLimit();

// Where the limit in force comes from, for the words that name it.
enum class sMemoryLimitSource
{
    DEFAULT,       // a share of the memory available at the start
    ADDRESS_SPACE, // the default, bounded by the process's ulimit
    GIVEN          // sSet_MemoryLimit or a live sMemoryLimitScope
};
sMemoryLimitSource sGet_MemoryLimitSource();

// "limit N MiB, BOUND" for a message on running out of memory: the limit in
// force, and "ulimit" where the process's ulimit set it, else option (the
// caller's way of giving one, such as "--memory-limit").
std::string sDescribe_LimitInForce(const char* option);

// Sets the limit in bytes for the rest of the process (0: back to the
// default). Thread-safe.
void sSet_MemoryLimit(sUInt_64 bytes);

// The smallest limit of the scopes alive (sMemoryLimitScope), else the
// limit set, else the default (computed once). Thread-safe.
sUInt_64 sGet_MemoryLimit();

// A limit for one call that brings its own (Python's memory_limit=), from
// construction to destruction. The limit is process-wide, as the threads of
// a call share it: while scopes of calls on several threads overlap, the
// smallest holds for all of them, so none exceeds its own.
class sMemoryLimitScope
{
public:
    // Pre: bytes > 0.
    explicit sMemoryLimitScope(sUInt_64 bytes);
    ~sMemoryLimitScope();

    sMemoryLimitScope(const sMemoryLimitScope&) = delete;
    sMemoryLimitScope& operator=(const sMemoryLimitScope&) = delete;

private:
    sUInt_64 m_bytes;
};

} // namespace sMovra

#endif
