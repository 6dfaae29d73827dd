#ifndef MOVRA_ANALYSIS_SOLUTION_ANALYZER_H
#define MOVRA_ANALYSIS_SOLUTION_ANALYZER_H

// Measures a solution against the initial arrangement and graph it was made
// for: makespan, how far the robots end up from their starts, how many moves
// they make and how parallel the steps are, as totals, averages and
// distributions.

#include "foundation/definitions.h"
#include "graph/undirected_graph.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

#include <cstdio>
#include <map>
#include <string>

namespace sMovra
{

class sMultirobotSolutionAnalyzer
{
public:
    // key -> how many steps (moves in a step), robots (distance, own moves)
    typedef std::map<sInt_32, sInt_32> Distribution;

public:
    // All results 0, distributions empty.
    sMultirobotSolutionAnalyzer();

    // Computes all results, replacing earlier ones. Executing the solution
    // counts its moves in the current phase. An average whose divisor is 0
    // (no steps, no robots) is 0.
    // Pre: every robot of the arrangement stands on a vertex of the graph, and
    // the solution moves only these robots between these vertices.
    void analyze_Solution(const sMultirobotSolution& solution, const sRobotArrangement& initial_arrangement,
                          const sUndirectedGraph& graph);

    // The report.
    virtual void to_Screen(const std::string& indent = "") const;
    virtual void to_Stream(FILE* output, const std::string& indent = "") const;
    // One distribution on one line: the counts of consecutive keys from 1 (0
    // when present) to the largest key, 0 for missing keys.
    virtual void to_Screen_distribution(const Distribution& distribution,
                                        const std::string& indent = "") const;
    virtual void to_Stream_distribution(FILE* output, const Distribution& distribution,
                                        const std::string& indent = "") const;

public:
    sInt_32 m_total_Makespan;
    sInt_32 m_total_Distance;
    sInt_32 m_total_Trajectory;
    double m_average_Parallelism;
    double m_average_Distance;
    double m_average_Trajectory;
    Distribution m_parallelism_Distribution;
    Distribution m_distance_Distribution;
    Distribution m_trajectory_Distribution; // robots that never move are not counted
};

} // namespace sMovra

#endif
