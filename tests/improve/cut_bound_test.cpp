#include "improve/cut_bound.h"

#include "support/multirobot_fixtures.h"
#include "support/random_instances.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sMovra
{
namespace
{

sNeighborTable sMake_Table(sInt_32 vertex_count, const std::vector<std::pair<sInt_32, sInt_32>>& edges)
{
    sNeighborTable table;
    table.build_Table(sMake_Graph(vertex_count, edges));
    return table;
}

// The bound is a bound: never above the breadth-first optimum, on small
// grids and random graphs (which have many narrow passages), for every width.
TEST(CutBoundTest, NeverPassesTheReferenceOptimum)
{
    test::sInstanceMaker maker(5);
    int above_Distance = 0;
    for (int round = 0; round < 400; ++round)
    {
        const test::sRandomInstance random = round % 2 == 0 ? maker.make_Grid(&test::sFor_ParallelSuccessors)
                                                            : maker.make_RandomGraph(&test::sFor_ParallelSuccessors);
        const int optimum = test::sCalc_OptimalMakespan(random, &test::sFor_ParallelSuccessors, 40);
        if (optimum < 0)
        {
            continue;
        }
        const sNeighborTable table = sMake_Table(random.m_vertex_Count, random.m_edges);
        for (sInt_32 width = 1; width <= 3; ++width)
        {
            sCutBoundOptions options;
            options.m_max_Width = width;
            options.m_seed = sUInt_64(round);
            const sInt_32 bound = sCalc_CutBound(table, random.m_initial, random.m_goal, options);
            EXPECT_LE(bound, optimum) << random.m_label << ", width " << width;
            above_Distance += bound > 2 ? 1 : 0;
        }
    }
    EXPECT_GT(above_Distance, 0); // the table must hold passages that bound something
}

// Two rooms of 2 x 2 cells (0-3 and 5-8) joined by a door (4) next to cells
// 3 and 5: robots that change rooms enter the door at least two steps
// apart.
TEST(CutBoundTest, RobotsChangingRoomsQueueAtTheDoor)
{
    const std::vector<std::pair<sInt_32, sInt_32>> edges = {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4},
                                                            {4, 5}, {5, 6}, {5, 7}, {6, 8}, {7, 8}};
    const sNeighborTable table = sMake_Table(9, edges);
    struct Case
    {
        const char* name;
        std::vector<sInt_32> starts, goals;
        sInt_32 bound;
    } const cases[] = {
        // Entries at steps 1, 3 and 5 at the earliest, then a step on: 6, two
        // above the largest distance.
        {"three robots leave the left room", {3, 1, 2}, {5, 6, 7}, 6},
        // Entries at steps 1, 3, 5 and 7 at the earliest, then a step on.
        {"the rooms swap two robots each", {3, 1, 5, 6}, {6, 5, 1, 3}, 8},
        // Only the rooms' own passages ({1, 2} and {6, 7}): their distances.
        {"robots staying in their rooms", {0, 8}, {3, 5}, 2},
    };
    for (const Case& test_case : cases)
    {
        EXPECT_EQ(test_case.bound, sCalc_CutBound(table, test_case.starts, test_case.goals)) << test_case.name;
        const test::sRandomInstance instance{test_case.name, 9, edges, test_case.starts, test_case.goals};
        EXPECT_LE(test_case.bound, test::sCalc_OptimalMakespan(instance, &test::sFor_ParallelSuccessors, 40))
            << test_case.name;
    }
}

} // namespace
} // namespace sMovra
