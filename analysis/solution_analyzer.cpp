/*
 * Replays a solution step by step and condenses it into totals, averages and histograms, then
 * prints them. analyze_Solution fills the public result fields and the printing methods only read
 * them, so it has to run first for a report to show more than zeros. Distance compares where each
 * robot starts and ends, while trajectory counts the moves it makes, so a robot that returns to
 * its start adds to the second but not to the first.
 */
#include "analysis/solution_analyzer.h"

#include "graph/pair_distances.h"

#include <vector>

namespace sMovra
{

namespace
{

// The cast comes before the division to keep the fraction: 7 moves in 2 steps give 3.5, not 3.
double sQuotient(sInt_32 dividend, sInt_32 divisor)
{
    return divisor > 0 ? static_cast<double>(dividend) / divisor : 0.0;
}

} // namespace

sMultirobotSolutionAnalyzer::sMultirobotSolutionAnalyzer()
    : m_total_Makespan(0), m_total_Distance(0), m_total_Trajectory(0), m_average_Parallelism(0.0),
      m_average_Distance(0.0), m_average_Trajectory(0.0)
{
}

void sMultirobotSolutionAnalyzer::analyze_Solution(const sMultirobotSolution& solution,
                                                   const sRobotArrangement& initial_arrangement,
                                                   const sUndirectedGraph& graph)
{
    const sInt_32 step_count = solution.get_StepCount();
    const sInt_32 robot_count = initial_arrangement.get_RobotCount();

    // The maps are only incremented below, so counts from an earlier call would otherwise leak
    // into this one.
    m_parallelism_Distribution.clear();
    m_distance_Distribution.clear();
    m_trajectory_Distribution.clear();

    sInt_32 move_count = 0;
    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        const sInt_32 step_moves = static_cast<sInt_32>(step.m_Moves.size());
        // A step without moves is counted under key 0.
        ++m_parallelism_Distribution[step_moves];
        move_count += step_moves;
    }
    m_average_Parallelism = sQuotient(move_count, step_count);

    sRobotArrangement final_arrangement;
    solution.execute_Solution(initial_arrangement, final_arrangement, -1);

    // Only the robots that end elsewhere have a distance to search for.
    std::vector<sVertexPair> moved;
    for (sInt_32 r = 1; r <= robot_count; ++r)
    {
        const sVertexPair pair = {initial_arrangement.get_RobotLocation(r), final_arrangement.get_RobotLocation(r)};
        if (pair.m_from != pair.m_to)
        {
            moved.push_back(pair);
        }
    }
    m_total_Distance = 0;
    for (sInt_32 distance : sCalc_PairDistances(graph, moved))
    {
        ++m_distance_Distribution[distance];
        m_total_Distance += distance;
    }
    // Robots that end where they began were left out of the search and are added here under key 0.
    // The guard keeps that key absent when every robot ends elsewhere, since even a zero entry
    // would print as an extra leading column.
    if (robot_count > static_cast<sInt_32>(moved.size()))
    {
        m_distance_Distribution[0] += robot_count - static_cast<sInt_32>(moved.size());
    }
    // Divides by all robots, not just the displaced ones: distances 3 and 5 among 4 robots average
    // 2.0.
    m_average_Distance = sQuotient(m_total_Distance, robot_count);

    // Robot ids start at 1 and index this vector directly, hence the extra slot.
    std::vector<sInt_32> robot_moves(robot_count < 0 ? 1 : robot_count + 1, 0);
    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            ++robot_moves[move.m_robot_id];
        }
    }
    sInt_32 trajectory_sum = 0;
    for (sInt_32 r = 1; r <= robot_count; ++r)
    {
        // Idle robots stay out of the histogram but still lower the average, whose divisor is
        // robot_count.
        if (robot_moves[r] > 0)
        {
            ++m_trajectory_Distribution[robot_moves[r]];
            trajectory_sum += robot_moves[r];
        }
    }
    m_average_Trajectory = sQuotient(trajectory_sum, robot_count);

    m_total_Makespan = step_count;
    m_total_Trajectory = move_count;
}

void sMultirobotSolutionAnalyzer::to_Screen(const std::string& indent) const
{
    // to_Stream is virtual, so an override of it changes the screen report too.
    to_Stream(stdout, indent);
}

void sMultirobotSolutionAnalyzer::to_Stream(FILE* output, const std::string& indent) const
{
    const char* in = indent.c_str();
    const char* I = sMOVRA_INDENT.c_str();
    std::fprintf(output, "%sMultirobot solution analysis: (\n", in);
    std::fprintf(output, "%s%stotal makespan           = %d\n", in, I, m_total_Makespan);
    std::fprintf(output, "%s%stotal distance           = %d\n", in, I, m_total_Distance);
    std::fprintf(output, "%s%stotal trajectory         = %d\n", in, I, m_total_Trajectory);
    std::fprintf(output, "%s%saverage parallelism      = %.3f\n", in, I, m_average_Parallelism);
    std::fprintf(output, "%s%saverage distance         = %.3f\n", in, I, m_average_Distance);
    std::fprintf(output, "%s%saverage trajectory       = %.3f\n", in, I, m_average_Trajectory);
    // The label leaves the line open; the distribution call completes it and gets an empty indent
    // for that reason.
    std::fprintf(output, "%s%sparallelism distribution  = ", in, I);
    to_Stream_distribution(output, m_parallelism_Distribution, "");
    std::fprintf(output, "%s%sdistance distribution     = ", in, I);
    to_Stream_distribution(output, m_distance_Distribution, "");
    std::fprintf(output, "%s%strajectory distribution   = ", in, I);
    to_Stream_distribution(output, m_trajectory_Distribution, "");
    std::fprintf(output, "%s)\n", in);
}

void sMultirobotSolutionAnalyzer::to_Screen_distribution(const Distribution& distribution,
                                                         const std::string& indent) const
{
    to_Stream_distribution(stdout, distribution, indent);
}

void sMultirobotSolutionAnalyzer::to_Stream_distribution(FILE* output, const Distribution& distribution,
                                                         const std::string& indent) const
{
    std::fprintf(output, "%s[ ", indent.c_str());
    sInt_32 position = 0;
    for (const auto& entry : distribution)
    {
        // Here position becomes the key expected next, and the loop prints a 0 for each key
        // skipped before the entry's own. With {1:3, 4:2} the output is "[ 3 0 0 2 ]". This relies
        // on the map's ascending key order.
        ++position;
        while (position < entry.first)
        {
            std::fprintf(output, "0 ");
            ++position;
        }
        std::fprintf(output, "%d ", entry.second);
        position = entry.first;
    }
    std::fprintf(output, "]\n");
}

} // namespace sMovra
