#include "tools/mrp/tool_support.h"

#include "compressor/solution_compressor.h"
#include "compressor/status_text.h"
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

bool load_Instance(const std::string& file_name, sGridInstance& grid)
{
    const int result = sRead_InstanceFile(file_name, grid);
    if (result != 0)
    {
        report_Error(file_name, sDescribe_Status(result));
        return false;
    }
    return true;
}

bool load_Solution(const std::string& file_name, sMultirobotSolution& solution)
{
    const int result = solution.from_File_multirobot(file_name);
    if (result != 0)
    {
        report_Error(file_name, sDescribe_Status(result));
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
                       double start_wall, double start_cpu, int proven_optimal)
{
    const sSATCallTotals calls = sSum_SATCalls(*s_GlobalPhaseStatistics.m_root_Phase);
    const char* proven = proven_optimal < 0 ? "" : proven_optimal > 0 ? ",\"proven_optimal\":true" : ",\"proven_optimal\":false";
    std::printf("{\"command\":\"%s\",\"makespan\":%d,\"moves\":%d,\"lower_bound\":%d%s,"
                "\"sat_calls\":{\"total\":%lld,\"sat\":%lld,\"unsat\":%lld,\"indet\":%lld},"
                "\"wall_seconds\":%.3f,\"cpu_seconds\":%.3f}\n",
                command.c_str(), solution.get_StepCount(), solution.get_MoveCount(), lower_bound, proven,
                static_cast<long long>(calls.m_total), static_cast<long long>(calls.m_satisfiable),
                static_cast<long long>(calls.m_unsatisfiable), static_cast<long long>(calls.m_indeterminate),
                sGet_WC_Seconds() - start_wall, sGet_CPU_Seconds() - start_cpu);
    std::fflush(stdout);
}

} // namespace mrp
} // namespace sMovra
