/*
 * Runs small hand-made solutions on a four-vertex cycle through the analyzer and checks its
 * totals, averages and distributions. The analysis takes a solution, the robots' starting
 * arrangement and the graph, and leaves its figures in the analyzer's fields, which the tests
 * either read directly or compare as the printed text of to_Stream. A move is written as step,
 * robot, from, to, with robots numbered from 1. The cycle is the only data the tests share and it
 * is const, so they can run in any order.
 */
#include "analysis/solution_analyzer.h"
#include "support/multirobot_fixtures.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionAnalyzer::Distribution Distribution;

std::string report(const sMultirobotSolutionAnalyzer& analyzer, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* file) { analyzer.to_Stream(file, indent); });
}

// Cycle 0 - 1 - 2 - 3 - 0.
const sUndirectedGraph CYCLE = sMake_Graph(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}});

// The printed line carries no keys, so position alone tells them. It starts at key 1 unless key 0
// is present: {2: 4, 5: 1} prints zeros for 1, 3 and 4, while {0: 3, 1: 2} starts with the count
// for 0.
TEST(SolutionAnalyzer, DistributionLineFillsMissingKeysWithZero)
{
    const sMultirobotSolutionAnalyzer analyzer;
    EXPECT_EQ(sCapture_Stream(
                  [&](FILE* file) {
                      analyzer.to_Stream_distribution(file, {{2, 4}, {5, 1}}, "  ");
                  }),
              "  [ 0 4 0 0 1 ]\n");
    EXPECT_EQ(sCapture_Stream(
                  [&](FILE* file) {
                      analyzer.to_Stream_distribution(file, {{0, 3}, {1, 2}}, "");
                  }),
              "[ 3 2 ]\n");
}

TEST(SolutionAnalyzer, SwapAlongCycleReportsEveryFigure)
{
    // Robot 1 goes 0 -> 1 -> 2 while robot 2 goes 2 -> 3 -> 0; then robot 1
    // makes a detour 2 -> 3 -> 2, which adds to its trajectory only. The last
    // step is left empty.
    sMultirobotSolution solution =
        sMake_Solution({{0, 2, 2, 3}, {0, 1, 0, 1}, {1, 2, 3, 0}, {1, 1, 1, 2}, {2, 1, 2, 3}, {3, 1, 3, 2}});
    // The makespan counts steps, not moves, so this empty fifth step makes it 5. The steps hold 2,
    // 2, 1, 1 and 0 moves: parallelism is 6 / 5 = 1.2, and its distribution has one step of size
    // 0, two of size 1 and two of size 2.
    solution.m_Steps.push_back(sMultirobotSolution::Step(4));

    sMultirobotSolutionAnalyzer analyzer;
    analyzer.analyze_Solution(solution, sMake_Arrangement(4, {0, 2}), CYCLE);
    EXPECT_EQ(report(analyzer, "# "), "# Multirobot solution analysis: (\n"
                                      "#     total makespan           = 5\n"
                                      "#     total distance           = 4\n"
                                      "#     total trajectory         = 6\n"
                                      "#     average parallelism      = 1.200\n"
                                      "#     average distance         = 2.000\n"
                                      "#     average trajectory       = 3.000\n"
                                      "#     parallelism distribution  = [ 1 2 2 ]\n"
                                      "#     distance distribution     = [ 0 2 ]\n"
                                      "#     trajectory distribution   = [ 0 1 0 1 ]\n"
                                      "# )\n");

    // Comparing whole reports covers every printed figure, so a field lost in copying or
    // assignment shows up if the report prints it.
    const sMultirobotSolutionAnalyzer copy(analyzer);
    sMultirobotSolutionAnalyzer assigned;
    assigned = analyzer;
    EXPECT_EQ(report(copy), report(analyzer));
    EXPECT_EQ(report(assigned), report(analyzer));
}

// No move is given for step 1, yet it counts as an empty step between steps 0 and 2. That gives a
// makespan of 3 and 3 moves / 3 steps = 1.
TEST(SolutionAnalyzer, StepSizesTwoZeroOne)
{
    const sRobotArrangement initial = sMake_Arrangement(4, {0, 2});
    sMultirobotSolutionAnalyzer analyzer;
    analyzer.analyze_Solution(sMake_Solution({{0, 1, 0, 1}, {0, 2, 2, 3}, {2, 1, 1, 0}}), initial, CYCLE);
    EXPECT_EQ(analyzer.m_total_Makespan, 3);
    EXPECT_EQ(analyzer.m_total_Trajectory, 3);
    EXPECT_DOUBLE_EQ(analyzer.m_average_Parallelism, 1.0);
    EXPECT_EQ(analyzer.m_parallelism_Distribution, (Distribution{{0, 1}, {1, 1}, {2, 1}}));
    // Robot 1 came back: distance 0, two moves; robot 2 ends one edge away.
    EXPECT_EQ(analyzer.m_distance_Distribution, (Distribution{{0, 1}, {1, 1}}));
    EXPECT_EQ(analyzer.m_trajectory_Distribution, (Distribution{{1, 1}, {2, 1}}));

    // A second analysis replaces the first.
    analyzer.analyze_Solution(sMultirobotSolution(), initial, CYCLE);
    EXPECT_EQ(analyzer.m_total_Makespan, 0);
    // Robots that stand still are counted here under distance 0, but the trajectory distribution
    // below stays empty instead of holding {0: 2}.
    EXPECT_EQ(analyzer.m_distance_Distribution, (Distribution{{0, 2}}));
    EXPECT_TRUE(analyzer.m_parallelism_Distribution.empty());
    EXPECT_TRUE(analyzer.m_trajectory_Distribution.empty());
}

TEST(SolutionAnalyzer, NoStepsAndNoRobotsGiveZeroAverages)
{
    const std::string zero_report = "Multirobot solution analysis: (\n"
                                    "    total makespan           = 0\n"
                                    "    total distance           = 0\n"
                                    "    total trajectory         = 0\n"
                                    "    average parallelism      = 0.000\n"
                                    "    average distance         = 0.000\n"
                                    "    average trajectory       = 0.000\n"
                                    "    parallelism distribution  = [ ]\n"
                                    "    distance distribution     = [ ]\n"
                                    "    trajectory distribution   = [ ]\n"
                                    ")\n";
    EXPECT_EQ(report(sMultirobotSolutionAnalyzer()), zero_report);

    sMultirobotSolutionAnalyzer analyzer;
    // Four vertices and no robots: both the steps and the robots are zero as divisors here, and
    // the averages must print as 0.000, the same as for an analyzer that has analyzed nothing.
    analyzer.analyze_Solution(sMultirobotSolution(), sRobotArrangement(4, 0), CYCLE);
    EXPECT_EQ(report(analyzer), zero_report);

    // Steps without robots: parallelism is defined, the robot averages are not.
    sMultirobotSolution empty_steps;
    empty_steps.m_Steps.push_back(sMultirobotSolution::Step(0));
    analyzer.analyze_Solution(empty_steps, sRobotArrangement(4, 0), CYCLE);
    EXPECT_EQ(analyzer.m_total_Makespan, 1);
    EXPECT_EQ(analyzer.m_average_Parallelism, 0.0);
    EXPECT_EQ(analyzer.m_average_Distance, 0.0);
    EXPECT_EQ(analyzer.m_average_Trajectory, 0.0);
}

TEST(SolutionAnalyzer, SingleRobotDistanceIsCounted)
{
    sMultirobotSolutionAnalyzer analyzer;
    // The distance is the shortest way in the graph, so 0 to 3 is 1 over the closing edge of the
    // cycle, not 3 by way of 1 and 2.
    analyzer.analyze_Solution(sMake_Solution({{0, 1, 0, 3}}), sMake_Arrangement(4, {0}), CYCLE);
    EXPECT_EQ(analyzer.m_total_Distance, 1);
    EXPECT_DOUBLE_EQ(analyzer.m_average_Distance, 1.0);
    EXPECT_DOUBLE_EQ(analyzer.m_average_Trajectory, 1.0);
}

} // namespace
} // namespace sMovra
