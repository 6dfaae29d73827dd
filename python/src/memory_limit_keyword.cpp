/*
 * Holds one call's work to its memory_limit. The bounds are checked before anything else, a scope
 * object then carries the limit while the work runs, and a failed allocation leaves as a
 * MemoryError worded from the limit in force.
 */
#include "memory_limit_keyword.h"

#include "foundation/memory_limit.h"
#include "python_errors.h"

#include <memory>
#include <new>
#include <string>

namespace sMovra
{
namespace python
{

namespace
{

void check_MemoryLimit(const std::optional<long long>& mebibytes)
{
    if (mebibytes && (*mebibytes < sMEMORY_LIMIT_MIN_MIB || *mebibytes > sMEMORY_LIMIT_MAX_MIB))
    {
        raise_ValueError("memory_limit must be None or from " + std::to_string(sMEMORY_LIMIT_MIN_MIB) +
                         " to " + std::to_string(sMEMORY_LIMIT_MAX_MIB) + " MiB");
    }
}

} // namespace

std::string sDescribe_MemoryLimit()
{
    return "memory_limit: MiB the SAT searches' memory estimates and the configuration search are held to, as "
           "mrp's --memory-limit (" +
           std::to_string(sMEMORY_LIMIT_MIN_MIB) + " to " + std::to_string(sMEMORY_LIMIT_MAX_MIB) +
           "), None for half of the memory available when first needed, at most " +
           std::to_string(sDEFAULT_MEMORY_CAP >> 20) + " MiB";
}

void sRun_WithinMemoryLimit(const std::optional<long long>& mebibytes, const std::function<void()>& work)
{
    check_MemoryLimit(mebibytes);
    std::unique_ptr<sMemoryLimitScope> scope;
    if (mebibytes)
    {
        // MiB become bytes here: 512 shifted by 20 is 536870912. Without a value no scope is made.
        scope.reset(new sMemoryLimitScope(static_cast<sUInt_64>(*mebibytes) << 20));
    }
    try
    {
        work();
    }
    catch (const std::bad_alloc&)
    {
        // The scope is declared outside the try block, so this call's limit is still set while the
        // message is built.
        sRaise_OutOfMemory();
    }
}

void sRaise_OutOfMemory()
{
    raise_MemoryError("out of memory (" + sDescribe_LimitInForce("memory_limit") + ")");
}

} // namespace python
} // namespace sMovra
