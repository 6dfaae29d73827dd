#ifndef MOVRA_PYTHON_MEMORY_LIMIT_KEYWORD_H
#define MOVRA_PYTHON_MEMORY_LIMIT_KEYWORD_H

// memory_limit= of the calls that search with a SAT solver: the MiB the
// call's memory estimates are held to, as mrp's --memory-limit, with its
// bounds and its default (None: half of the memory available, at most
// 16 GiB).

#include <functional>
#include <optional>
#include <string>

namespace sMovra
{
namespace python
{

// The keyword's line of a call's documentation.
std::string sDescribe_MemoryLimit();

// Runs work under the limit (sMemoryLimitScope); an allocation that fails
// becomes MemoryError naming the limit, as mrp's line names it. Raises
// ValueError for a limit out of bounds, before work. Needs the GIL.
void sRun_WithinMemoryLimit(const std::optional<long long>& mebibytes, const std::function<void()>& work);

// MemoryError naming the limit: for an allocation that failed, or a search
// that would have outgrown the limit. Needs the GIL.
[[noreturn]] void sRaise_OutOfMemory();

} // namespace python
} // namespace sMovra

#endif
