// mrp export-plan and mrp import-plan: plans to and from the field's files
// of per-step configurations.

#include "exchange/configuration_file.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/plan_files.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

namespace sMovra
{
namespace mrp
{

namespace
{

// Each step returns as soon as it fails, so the output is written only after both inputs have
// loaded and the solution has passed check_Plan against the grid. The output name is checked
// against the inputs first, before anything is read.
int run_ExportPlan(const ParsedOptions& options)
{
    const std::string output = options.get_Text("output");
    if (const int fault = check_Outputs(options.m_positional, {{"output", output}}))
    {
        return fault;
    }
    sGridInstance grid;
    sMultirobotSolution solution;
    if (!load_Instance(options.m_positional[0], grid) || !load_Solution(options.m_positional[1], solution) ||
        !check_Plan(grid, solution, options.m_positional[1]))
    {
        return EXIT_FAILED;
    }
    // An instance can load and still have no cells, so this needs its own test. The fault is laid
    // to the instance file, while a fault of the conversion below is laid to the solution.
    if (grid.m_vertex_Cells.empty())
    {
        return report_Error(options.m_positional[0], "the instance has no cells (no \"Grid:\" line): the field's "
                                                     "files name cells");
    }
    sConfigurationPlan plan;
    const std::string fault = sMake_ConfigurationPlan(grid, solution, plan);
    if (!fault.empty())
    {
        return report_Error(options.m_positional[1], fault);
    }
    // The lambda writes to the name that write_Output hands it, so write_Output decides which file
    // is opened. It must not use output directly.
    if (!write_Output(output, "plan file",
                      [&](const std::string& file) { return sWrite_ConfigurationFile(file, grid, plan); }))
    {
        return EXIT_FAILED;
    }
    // Set only after the write, so a run that returned earlier does not name this output here.
    current_Report().m_output = output;
    note_Plan(solution, calc_LowerBound(grid.m_instance));
    report_Progress("wrote " + output + ": " + std::to_string(plan.m_Times.size()) + " configurations (times 0 to " +
                    std::to_string(plan.get_StepCount()) + ")");
    return EXIT_OK;
}

// The plan passes two checks: as read, in the following model, and again as a solution after the
// conversion. Nothing is written unless both succeed.
int run_ImportPlan(const ParsedOptions& options)
{
    const std::string output = options.get_Text("output");
    const std::string& plan_file = options.m_positional[1];
    if (const int fault = check_Outputs(options.m_positional, {{"output", output}}))
    {
        return fault;
    }
    RunReport& report = current_Report();
    // Set before any input is read, so the report carries the model even when loading fails. The
    // choice of conversion below reads it back from here.
    report.m_model = options.get_Text("model");
    sGridInstance grid;
    sConfigurationPlan plan;
    if (!load_Instance(options.m_positional[0], grid) || !load_ConfigurationPlan(plan_file, grid, plan))
    {
        return EXIT_FAILED;
    }
    // Runs for either model, so a plan that breaks the following rules is refused rather than
    // repaired by the re-timing.
    std::string fault = sFind_FollowingFault(grid, plan);
    if (!fault.empty())
    {
        return report_Failure(RunStatus::INVALID, plan_file, fault + " (checked in the following model)");
    }
    sMultirobotSolution solution;
    const bool keep = report.m_model == FOLLOWING_MODEL;
    // Both conversions fill solution and return an empty string on success. Re-timing may change
    // the number of steps, which is why the last line gives the solution's makespan and, when
    // re-timed, the step count of the plan as read.
    fault = keep ? sKeep_Moves(grid, plan, solution) : sRetime_Plan(grid, plan, solution);
    if (!fault.empty())
    {
        return report_Failure(RunStatus::INVALID, plan_file, fault);
    }
    // The order matters: the write is reached only when the converted solution passes the check.
    if (!check_Plan(grid, solution, plan_file) || write_Plan(solution, output, output) != EXIT_OK)
    {
        return EXIT_FAILED;
    }
    note_Plan(solution, calc_LowerBound(grid.m_instance));
    report_Progress("wrote " + output + ": makespan " + std::to_string(solution.get_StepCount()) +
                    (keep ? " (the moves as they were)" : " (re-timed from " + std::to_string(plan.get_StepCount()) +
                                                              " steps so that robots enter vacant vertices only)"));
    return EXIT_OK;
}

} // namespace

Command export_plan_Command()
{
    // The least and the most positional words are both 2, which lets run_ExportPlan index both
    // words without testing the count.
    return {{"export-plan",
             "INSTANCE SOLUTION",
             2,
             2,
             "Write a plan of a grid instance as the field's file of per-step configurations (solution=).",
             {
                 {"output", 'o', OptionKind::Text, "plan.solution", 0, 0, nullptr, "file to write"},
             }},
            run_ExportPlan};
}

Command import_plan_Command()
{
    // Without --model the default applies and the plan is re-timed; the moves stay as they were
    // only with --model following.
    return {{"import-plan",
             "INSTANCE PLAN",
             2,
             2,
             "Read the field's file of per-step configurations (checked in the following model) as a solution.",
             {
                 {"model", 0, OptionKind::Choice, "multirobot", 0, 0, MODEL_CHOICES,
                  "multirobot: re-time the moves so that robots enter vacant vertices only; following: keep them"},
                 {"output", 'o', OptionKind::Text, "solution.txt", 0, 0, nullptr, "solution file to write"},
             }},
            run_ImportPlan};
}

} // namespace mrp
} // namespace sMovra
