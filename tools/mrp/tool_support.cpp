#include "tools/mrp/tool_support.h"

#include "compressor/solution_compressor.h"
#include "compressor/status_text.h"
#include "graph/distance_table.h"
#include "multirobot/instance_file.h"
#include "multirobot/plan_check.h"
#include "multirobot/plan_cost.h"
#include "multirobot/solution_file.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/progress_display.h"
#include "tools/mrp/run_session.h"

#include <algorithm>
#include <map>

namespace sMovra
{
namespace mrp
{

int report_Failure(RunStatus status, const std::string& file, const std::string& message)
{
    RunReport& report = current_Report();
    report.m_status = status;
    report.m_message = file + ": " + message;
    print_MessageLine("mrp: " + report.m_message);
    return EXIT_FAILED;
}

int report_Error(const std::string& file, const std::string& message)
{
    return report_Failure(RunStatus::ERROR, file, message);
}

void report_Progress(const std::string& message)
{
    if (!is_Quiet())
    {
        print_MessageLine("mrp: " + message);
    }
}

void report_Note(const std::string& message)
{
    print_MessageLine("mrp: " + message);
}

bool load_Instance(const std::string& file_name, sGridInstance& grid)
{
    current_Report().m_instance = file_name;
    sReadError error;
    if (sRead_InstanceFile(file_name, grid, error) != 0)
    {
        report_Error(sLocate_ReadError(file_name, error), error.m_reason);
        return false;
    }
    current_Report().m_robots = grid.m_instance.m_initial_arrangement.get_RobotCount();
    current_Report().m_vertices = grid.m_instance.m_environment.get_VertexCount();
    return true;
}

bool load_Solution(const std::string& file_name, sMultirobotSolution& solution)
{
    current_Report().m_solution = file_name;
    sReadError error;
    if (sRead_SolutionFile(file_name, solution, error) != 0)
    {
        report_Error(sLocate_ReadError(file_name, error), error.m_reason);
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
    // One search per goal over the flat adjacency: large maps with many
    // robots need neither a V x V table nor a search per robot over lists.
    sDistanceTable distances;
    distances.setup_Graph(instance.m_environment);
    const sRobotArrangement& initial = instance.m_initial_arrangement;
    const sRobotArrangement& goal = instance.m_goal_arrangement;
    int lower_bound = 0;
    for (sInt_32 robot_id = 1; robot_id <= initial.get_RobotCount(); ++robot_id)
    {
        // A robot that stands nowhere has no distance to bound anything with.
        const sInt_32 start = initial.get_RobotLocation(robot_id), end = goal.get_RobotLocation(robot_id);
        if (start >= 0 && end >= 0 && start != end)
        {
            lower_bound = std::max(lower_bound, distances.get_Distance(start, end));
        }
    }
    return lower_bound;
}

void note_Plan(const sMultirobotSolution& solution, int lower_bound)
{
    RunReport& report = current_Report();
    report.m_makespan = solution.get_StepCount();
    report.m_moves = solution.get_MoveCount();
    report.m_sum_of_costs = sCalc_SumOfCosts(solution);
    report.m_lower_bound = lower_bound;
    if (report.m_makespan == report.m_lower_bound)
    {
        report.m_proven_optimal = 1;
    }
}

int write_Plan(const sMultirobotSolution& plan, const std::string& output, const std::string& shown_name)
{
    if (!write_Output(output, "solution file",
                      [&](const std::string& file) { return plan.to_File_multirobot(file) == 0; }))
    {
        return EXIT_FAILED;
    }
    current_Report().m_output = shown_name;
    return EXIT_OK;
}

void note_DeadlineReached(const ParsedOptions& options)
{
    RunReport& report = current_Report();
    report.m_status = RunStatus::TIME_LIMIT;
    report.m_message = "deadline reached (-t " + options.get_Text("time-limit") + "): wrote the best plan found so far";
}

} // namespace mrp
} // namespace sMovra
