#include "analysis/solution_analyzer.h"

#include <gtest/gtest.h>

#include "support/stream_capture.h"

namespace sMovra
{
namespace
{

typedef sMultirobotSolution::Move Move;

std::string report(const sMultirobotSolutionAnalyzer& analyzer, const std::string& indent = "")
{
    return sCapture_Stream([&](FILE* file) { analyzer.to_Stream(file, indent); });
}

// Cycle 0 - 1 - 2 - 3 - 0.
sUndirectedGraph cycle_Graph()
{
    sUndirectedGraph graph;
    graph.add_Vertices(4);
    graph.add_Edge(0, 1);
    graph.add_Edge(1, 2);
    graph.add_Edge(2, 3);
    graph.add_Edge(3, 0);
    return graph;
}

TEST(SolutionAnalyzer, DistributionLineFillsMissingKeysWithZero)
{
    const sMultirobotSolutionAnalyzer analyzer;
    const sMultirobotSolutionAnalyzer::Distribution distribution = {{2, 4}, {5, 1}};
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { analyzer.to_Stream_distribution(file, distribution, "  "); }),
              "  [ 0 4 0 0 1 ]\n");
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { analyzer.to_Stream_distribution(file, {{0, 3}, {1, 2}}, ""); }),
              "[ 3 2 ]\n");
}

TEST(SolutionAnalyzer, SwapAlongCycleReportsEveryFigure)
{
    // Robot 1 goes 0 -> 1 -> 2 while robot 2 goes 2 -> 3 -> 0; then robot 1
    // makes a detour 2 -> 3 -> 2, which adds to its trajectory only. The last
    // step is left empty.
    const sUndirectedGraph graph = cycle_Graph();
    sRobotArrangement initial(4, 2);
    initial.place_Robot(1, 0);
    initial.place_Robot(2, 2);
    sMultirobotSolution solution;
    solution.add_Move(0, Move(2, 2, 3));
    solution.add_Move(0, Move(1, 0, 1));
    solution.add_Move(1, Move(2, 3, 0));
    solution.add_Move(1, Move(1, 1, 2));
    solution.add_Move(2, Move(1, 2, 3));
    solution.add_Move(3, Move(1, 3, 2));
    solution.m_Steps.push_back(sMultirobotSolution::Step(4));

    sMultirobotSolutionAnalyzer analyzer;
    analyzer.analyze_Solution(solution, initial, graph);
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

    const sMultirobotSolutionAnalyzer copy(analyzer);
    sMultirobotSolutionAnalyzer assigned;
    assigned = analyzer;
    EXPECT_EQ(report(copy), report(analyzer));
    EXPECT_EQ(report(assigned), report(analyzer));
}

TEST(SolutionAnalyzer, StepSizesTwoZeroOne)
{
    const sUndirectedGraph graph = cycle_Graph();
    sRobotArrangement initial(4, 2);
    initial.place_Robot(1, 0);
    initial.place_Robot(2, 2);
    sMultirobotSolution solution;
    solution.add_Move(0, Move(1, 0, 1));
    solution.add_Move(0, Move(2, 2, 3));
    solution.add_Move(2, Move(1, 1, 0));

    sMultirobotSolutionAnalyzer analyzer;
    analyzer.analyze_Solution(solution, initial, graph);
    EXPECT_EQ(analyzer.m_total_Makespan, 3);
    EXPECT_EQ(analyzer.m_total_Trajectory, 3);
    EXPECT_DOUBLE_EQ(analyzer.m_average_Parallelism, 1.0);
    EXPECT_EQ(analyzer.m_parallelism_Distribution, (sMultirobotSolutionAnalyzer::Distribution{{0, 1}, {1, 1}, {2, 1}}));
    // Robot 1 came back: distance 0, two moves; robot 2 ends one edge away.
    EXPECT_EQ(analyzer.m_distance_Distribution, (sMultirobotSolutionAnalyzer::Distribution{{0, 1}, {1, 1}}));
    EXPECT_EQ(analyzer.m_trajectory_Distribution, (sMultirobotSolutionAnalyzer::Distribution{{1, 1}, {2, 1}}));

    // A second analysis replaces the first.
    analyzer.analyze_Solution(sMultirobotSolution(), initial, graph);
    EXPECT_EQ(analyzer.m_total_Makespan, 0);
    EXPECT_EQ(analyzer.m_distance_Distribution, (sMultirobotSolutionAnalyzer::Distribution{{0, 2}}));
    EXPECT_TRUE(analyzer.m_parallelism_Distribution.empty());
    EXPECT_TRUE(analyzer.m_trajectory_Distribution.empty());
}

TEST(SolutionAnalyzer, NoStepsAndNoRobotsGiveZeroAverages)
{
    sMultirobotSolutionAnalyzer fresh;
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
    EXPECT_EQ(report(fresh), zero_report);

    sMultirobotSolutionAnalyzer analyzer;
    analyzer.analyze_Solution(sMultirobotSolution(), sRobotArrangement(4, 0), cycle_Graph());
    EXPECT_EQ(report(analyzer), zero_report);

    // Steps without robots: parallelism is defined, the robot averages are not.
    sMultirobotSolution empty_steps;
    empty_steps.m_Steps.push_back(sMultirobotSolution::Step(0));
    analyzer.analyze_Solution(empty_steps, sRobotArrangement(4, 0), cycle_Graph());
    EXPECT_EQ(analyzer.m_total_Makespan, 1);
    EXPECT_EQ(analyzer.m_average_Parallelism, 0.0);
    EXPECT_EQ(analyzer.m_average_Distance, 0.0);
    EXPECT_EQ(analyzer.m_average_Trajectory, 0.0);
}

TEST(SolutionAnalyzer, SingleRobotDistanceIsCounted)
{
    sRobotArrangement initial(4, 1);
    initial.place_Robot(1, 0);
    sMultirobotSolution solution;
    solution.add_Move(0, Move(1, 0, 3));
    sMultirobotSolutionAnalyzer analyzer;
    analyzer.analyze_Solution(solution, initial, cycle_Graph());
    EXPECT_EQ(analyzer.m_total_Distance, 1);
    EXPECT_DOUBLE_EQ(analyzer.m_average_Distance, 1.0);
    EXPECT_DOUBLE_EQ(analyzer.m_average_Trajectory, 1.0);
}

} // namespace
} // namespace sMovra
