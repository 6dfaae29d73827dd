/*
 * Checks a store of robot paths that answers who stands on a vertex at a step and lists the stays
 * on a vertex. The fixture loads the same two paths before each test, so a test may remove one
 * without disturbing the other test. Single lookups are compared with a table, visits with a list
 * of robot, first step and last step.
 */
#include "search/space_time_occupancy.h"

#include <gtest/gtest.h>
#include <tuple>

namespace sMovra
{
namespace
{

// Two robots over steps 0 ... 4 on vertices 0 ... 3: robot 0 goes 0 -> 1 -> 2
// and stays, robot 1 waits on 3, then goes to 1 once robot 0 has left it.
class SpaceTimeOccupancyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_occupancy.reset_Occupancy(4, 4);
        m_occupancy.add_Path(0, m_first, 1);
        m_occupancy.add_Path(1, m_second, 1);
    }
    // The index is the step, and the last entry holds from then on: step 100 still finds robot 0
    // on 2.
    const std::vector<sInt_32> m_first{0, 1, 2, 2, 2};
    const std::vector<sInt_32> m_second{3, 3, 3, 1, 1};
    sSpaceTimeOccupancy m_occupancy;
};

TEST_F(SpaceTimeOccupancyTest, AnswersWhoStandsWhereFromStepOneOnAndForEverAfterTheHorizon)
{
    // step, vertex, robot (-1: none)
    const std::tuple<sInt_32, sInt_32, sInt_32> cases[] = {
        {0, 0, -1}, {1, 1, 0}, {2, 1, -1}, {3, 1, 1}, {2, 2, 0}, {4, 2, 0}, {100, 2, 0},
        {100, 1, 1}, {2, 3, 1}, {3, 3, -1}, {1, 0, -1}, {50, 0, -1}};
    for (const auto& test_case : cases)
    {
        sInt_32 step = std::get<0>(test_case), vertex = std::get<1>(test_case);
        SCOPED_TRACE("step " + std::to_string(step) + ", vertex " + std::to_string(vertex));
        EXPECT_EQ(std::get<2>(test_case), m_occupancy.find_Occupant(step, vertex));
        // Robot 0 is a valid answer, so occupied means >= 0, not nonzero.
        EXPECT_EQ(std::get<2>(test_case) >= 0, m_occupancy.is_Occupied(step, vertex));
    }
}

TEST_F(SpaceTimeOccupancyTest, VisitsStaysInOrderOfTimeAndForgetsRemovedPaths)
{
    std::vector<std::tuple<sInt_32, sInt_32, sInt_32>> stays;
    // Robot 0 stood on vertex 1 at step 1 only.
    auto collect = [&](sInt_32 robot, sInt_32 from, sInt_32 to) { stays.emplace_back(robot, from, to); };
    m_occupancy.visit_Stays(1, 1, 3, collect);
    typedef std::vector<std::tuple<sInt_32, sInt_32, sInt_32>> Stays;
    // Robot 1's stay starts at 3, the end of the range asked for, yet is reported with its full,
    // unbounded end.
    const Stays expected{{0, 1, 1}, {1, 3, sSpaceTimeOccupancy::FOREVER}};
    EXPECT_EQ(expected, stays);
    stays.clear();
    m_occupancy.visit_StaysBackwards(1, collect);
    const Stays backwards(expected.rbegin(), expected.rend());
    EXPECT_EQ(backwards, stays);

    m_occupancy.remove_Path(1, m_second, 1);
    // Runs past step 4, the last one in the path, so that the endless final stay is seen to be
    // gone too.
    for (sInt_32 step = 1; step <= 6; ++step)
    {
        EXPECT_EQ(-1, m_occupancy.find_Occupant(step, 3));
        EXPECT_FALSE(m_occupancy.is_Occupied(step, 3));
        EXPECT_EQ(step == 1 ? 0 : -1, m_occupancy.find_Occupant(step, 1));
    }
    EXPECT_EQ(0, m_occupancy.find_Occupant(3, 2));
}

} // namespace
} // namespace sMovra
