/*
 * Walks integer scopes with iterators and checks the comparisons, arithmetic and text of integer
 * indices. A scope yields begin and end iterators, and an iterator gives access to an sIndex that
 * the tests cast back to sIntegerIndex to read its value. Copies of iterators and clones of scopes
 * must work independently of their source.
 */
#include "cnf/index.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace sMovra;

namespace
{

std::vector<int> walk(const sIndexScope& scope)
{
    std::vector<int> values;
    // The loop stops on equality with the end alone, so an inverted scope must start at its end or
    // the walk would run past it.
    for (sIndex_iterator index = scope.get_Begin(); index != scope.get_End(); ++index)
    {
        values.push_back(static_cast<const sIntegerIndex&>(*index).get_Value());
    }
    return values;
}

} // namespace

TEST(IntegerScope, SizeAndWalk)
{
    struct Case
    {
        sIntegerScope scope;
        int size;
        std::vector<int> values;
    };
    const std::vector<Case> cases = {
        {sIntegerScope(), 1, {0}},
        {sIntegerScope(0, -1), 0, {}},
        {sIntegerScope(3, 7), 5, {3, 4, 5, 6, 7}},
        {sIntegerScope(-2, 0), 3, {-2, -1, 0}},
        // Inverted beyond the empty range: still empty, and the walk ends.
        {sIntegerScope(5, 1), 0, {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.size, c.scope.get_Size());
        EXPECT_EQ(c.values, walk(c.scope));
        // The caller owns the clone, hence the unique_ptr; deleting it goes through the base type.
        std::unique_ptr<sIndexScope> clone(c.scope.clone());
        EXPECT_EQ(c.values, walk(*clone));
    }
    // The end lies one past the upper bound: 7 + 1 = 8.
    EXPECT_EQ(8, static_cast<const sIntegerIndex&>(*sIntegerScope(3, 7).get_End()).get_Value());
}

TEST(IntegerIndex, ComparisonsAndArithmetic)
{
    for (int a = -2; a <= 2; ++a)
    {
        for (int b = -2; b <= 2; ++b)
        {
            sIntegerIndex x(a), y(b);
            // References to the base class make the comparisons run through the sIndex interface,
            // as generic code would use them.
            const sIndex& ix = x;
            const sIndex& iy = y;
            EXPECT_EQ(a == b, ix == iy);
            EXPECT_EQ(a != b, ix != iy);
            EXPECT_EQ(a <= b, ix <= iy);
            EXPECT_EQ(a < b, ix < iy);
            EXPECT_EQ(a >= b, ix >= iy);
            EXPECT_EQ(a > b, ix > iy);
            EXPECT_EQ(a - b, ix - iy);
        }
    }
    sIntegerIndex index(10);
    // The steps give 10 + 1 + 4 - 2 - 1 = 12.
    index.increment();
    index.increment(4);
    index.decrement(2);
    index.decrement();
    EXPECT_EQ(12, index.get_Value());
    EXPECT_EQ("12", index.to_String());
    // Text is the unsigned reading of the value.
    EXPECT_EQ("4294967295", sIntegerIndex(-1).to_String());

    testing::internal::CaptureStdout();
    index.to_Screen();
    EXPECT_EQ("Integer index (value = 12)\n", testing::internal::GetCapturedStdout());
}

TEST(IndexIterator, CopiesAdvanceIndependently)
{
    sIndex_iterator first(sIntegerIndex(0));
    sIndex_iterator second(first);
    // Moves second by 1 + 3 - 1 - 1 = 2, while first must stay at 0.
    ++second;
    second += 3;
    --second;
    second -= 1;
    EXPECT_EQ(0, static_cast<const sIntegerIndex&>(*first).get_Value());
    EXPECT_EQ(2, static_cast<const sIntegerIndex&>(*second).get_Value());
    EXPECT_TRUE(first != second);

    first = second;
    // After the assignment first has its own index, so this step must not carry it from 2 to 3.
    ++second;
    EXPECT_EQ(2, static_cast<const sIntegerIndex&>(*first).get_Value());
    const sIndex_iterator& self = first;
    first = self;
    EXPECT_EQ(2, static_cast<const sIntegerIndex&>(*first).get_Value());
    EXPECT_TRUE(first == sIndex_iterator(sIntegerIndex(2)));
}
