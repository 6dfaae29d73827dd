#include "foundation/memory_limit.h"

#include <gtest/gtest.h>
#include <memory>

namespace sMovra
{
namespace
{

const sUInt_64 MIB = sUInt_64(1) << 20;

// Scopes of overlapping calls, ended in another order than they began: the
// smallest alive holds, and the limit set comes back after the last.
TEST(MemoryLimit, SmallestScopeAliveHoldsThenTheLimitSet)
{
    sSet_MemoryLimit(300 * MIB);
    {
        std::unique_ptr<sMemoryLimitScope> first(new sMemoryLimitScope(200 * MIB));
        EXPECT_EQ(200 * MIB, sGet_MemoryLimit());
        sMemoryLimitScope second(100 * MIB);
        sMemoryLimitScope same(100 * MIB);
        EXPECT_EQ(100 * MIB, sGet_MemoryLimit());
        sMemoryLimitScope larger(800 * MIB);
        EXPECT_EQ(100 * MIB, sGet_MemoryLimit());
        first.reset();
        EXPECT_EQ(100 * MIB, sGet_MemoryLimit());
    }
    EXPECT_EQ(300 * MIB, sGet_MemoryLimit());
    sSet_MemoryLimit(0);
    EXPECT_GE(sGet_MemoryLimit(), 256 * MIB);
    EXPECT_LE(sGet_MemoryLimit(), sDEFAULT_MEMORY_CAP);
}

} // namespace
} // namespace sMovra
