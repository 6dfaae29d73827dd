#include "tools/mrp/tool_support.h"

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "multirobot/instance_file.h"
#include "multirobot/plan_check.h"

#include <cstdio>

namespace sMovra
{
namespace mrp
{

int report_Error(const std::string& file, const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "mrp: %s: %s\n", file.c_str(), message.c_str());
    return EXIT_FAILED;
}

void report_Progress(const std::string& message)
{
    std::fflush(stdout);
    std::fprintf(stderr, "mrp: %s\n", message.c_str());
}

std::string describe_Code(int code)
{
    switch (code)
    {
    case sUndirectedGraph::GRAPH_FILE_ERROR:
    case sRobotArrangement::ARRANGEMENT_FILE_ERROR:
    case sMultirobotSolution::SOLUTION_FILE_ERROR:
    case sINSTANCE_FILE_OPEN_ERROR:
        return "cannot open the file";
    case sUndirectedGraph::GRAPH_SECTION_ERROR:
    case sRobotArrangement::ARRANGEMENT_SECTION_ERROR:
        return "no vertex section (a line starting with \"V\")";
    case sUndirectedGraph::GRAPH_EDGE_LINE_ERROR:
        return "an edge line does not start with \"{U,V\"";
    case sUndirectedGraph::GRAPH_EDGE_VERTEX_ERROR:
        return "an edge names a vertex that does not exist";
    case sRobotArrangement::ARRANGEMENT_REWIND_ERROR:
        return "cannot return to the start of the vertex lines";
    case sRobotArrangement::ARRANGEMENT_LINE_ERROR:
        return "a vertex line is malformed";
    case sRobotArrangement::ARRANGEMENT_VERTEX_ERROR:
        return "a vertex line names a vertex outside the graph";
    case sRobotArrangement::ARRANGEMENT_ROBOT_ERROR:
        return "a robot number is larger than the number of robots";
    case sRobotArrangement::ARRANGEMENT_DUPLICATE_ROBOT_ERROR:
        return "a robot stands on two vertices";
    case sRobotArrangement::ARRANGEMENT_OCCUPIED_VERTEX_ERROR:
        return "two robots stand on one vertex";
    case sMultirobotSolution::SOLUTION_SECTION_ERROR:
        return "no solution section (a line starting with \"F\")";
    case sMultirobotSolution::SOLUTION_HEADER_ERROR:
        return "the solution header or its length line is malformed";
    case sMultirobotSolution::SOLUTION_MISSING_MOVES_ERROR:
        return "fewer move lines than the length line states";
    case sMultirobotSolution::SOLUTION_MOVE_RANGE_ERROR:
        return "a move line holds a robot, vertex or step out of range";
    case sINSTANCE_FILE_ROBOTS_ERROR:
        return "the initial and the goal arrangement do not hold the same robots";
    case sINSTANCE_FILE_POSITION_ERROR:
        return "a malformed grid line or vertex position";
    default:
        return "error " + std::to_string(code);
    }
}

bool load_Instance(const std::string& file_name, sGridInstance& grid)
{
    const int result = sRead_InstanceFile(file_name, grid);
    if (result != 0)
    {
        report_Error(file_name, describe_Code(result));
        return false;
    }
    return true;
}

bool load_Solution(const std::string& file_name, sMultirobotSolution& solution)
{
    const int result = solution.from_File_multirobot(file_name);
    if (result != 0)
    {
        report_Error(file_name, describe_Code(result));
        return false;
    }
    return true;
}

bool check_Plan(const sMultirobotInstance& instance, const sMultirobotSolution& solution,
                const std::string& solution_file)
{
    const std::string fault = sFind_PlanFault(instance.m_environment, instance.m_initial_arrangement,
                                              instance.m_goal_arrangement, solution);
    if (!fault.empty())
    {
        report_Error(solution_file, fault);
        return false;
    }
    return true;
}

int calc_LowerBound(const sMultirobotInstance& instance)
{
    std::vector<std::vector<sInt_32>> distances;
    instance.m_environment.calc_AllPairsShortestPaths(distances);
    return sMultirobotSolutionCompressor::calc_MakespanLowerBound(instance.m_initial_arrangement,
                                                                  instance.m_goal_arrangement, distances);
}

void print_JsonSummary(const std::string& command, const sMultirobotSolution& solution, int lower_bound,
                       double start_wall, double start_cpu)
{
    const sSATCallTotals calls = sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
    std::printf("{\"command\":\"%s\",\"makespan\":%d,\"moves\":%d,\"lower_bound\":%d,"
                "\"sat_calls\":{\"total\":%lld,\"sat\":%lld,\"unsat\":%lld,\"indet\":%lld},"
                "\"wall_seconds\":%.3f,\"cpu_seconds\":%.3f}\n",
                command.c_str(), solution.get_StepCount(), solution.get_MoveCount(), lower_bound,
                static_cast<long long>(calls.m_total), static_cast<long long>(calls.m_satisfiable),
                static_cast<long long>(calls.m_unsatisfiable), static_cast<long long>(calls.m_indeterminate),
                sGet_WC_Seconds() - start_wall, sGet_CPU_Seconds() - start_cpu);
    std::fflush(stdout);
}

} // namespace mrp
} // namespace sMovra
