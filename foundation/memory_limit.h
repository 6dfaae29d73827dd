#ifndef MOVRA_FOUNDATION_MEMORY_LIMIT_H
#define MOVRA_FOUNDATION_MEMORY_LIMIT_H

// The memory this process means to hold at most: what every estimate of the
// toolkit (the SAT searches' memory budgets, sGet_UsableMemory) is measured
// against, so that one run leaves room for the others on a shared machine.

#include "foundation/definitions.h"

namespace sMovra
{

// The cap of the default limit: 16 GiB.
const sUInt_64 sDEFAULT_MEMORY_CAP = sUInt_64(16) << 30;

// Half of the memory available now (MemAvailable), at most
// sDEFAULT_MEMORY_CAP and at least 256 MiB; the cap when it cannot be read.
sUInt_64 sDefault_MemoryLimit();

// Sets the limit in bytes for the rest of the process (0: back to the
// default). Thread-safe.
void sSet_MemoryLimit(sUInt_64 bytes);

// The limit set, else the default (computed once).
sUInt_64 sGet_MemoryLimit();

} // namespace sMovra

#endif
