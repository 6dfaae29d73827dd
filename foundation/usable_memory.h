#ifndef MOVRA_FOUNDATION_USABLE_MEMORY_H
#define MOVRA_FOUNDATION_USABLE_MEMORY_H

#include "foundation/definitions.h"

namespace sMovra
{

// Bytes this process may hold: the machine's physical memory, or less where
// the process's address-space or data limit says so (a campaign's memory
// limit, say), and never more than its memory limit (sGet_MemoryLimit).
sUInt_64 sGet_UsableMemory();

} // namespace sMovra

#endif
