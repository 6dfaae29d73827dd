/*
 * Adds a cost objective on top of a finished makespan search: the option row that offers it, the
 * second search and the words for the final line. run_CostObjective takes over the plan and the
 * proven flag of the makespan search and replaces both, unless the objective is makespan, when
 * they pass through untouched. The report from current_Report links the steps: the cost search
 * leaves its lower bound there, and note_Objective prints it. So the cost search has to run before
 * note_Objective, which must be given the flag as the search left it.
 */
#include "tools/mrp/objective_search.h"

#include "cost/sum_of_costs_search.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/sat_solving.h"
#include "tools/mrp/tool_support.h"

namespace sMovra
{
namespace mrp
{

OptionSpec objective_Option(const char* help)
{
    // The option table keeps the pointer for as long as the program runs.
    static const std::string choices = sJoin_ObjectiveNames("|");
    return {"objective", 0, OptionKind::Choice, "makespan", 0, 0, choices.c_str(), help};
}

sCostObjective chosen_Objective(const ParsedOptions& options)
{
    return sFind_CostObjective(options.get_Text("objective"))->m_objective;
}

sStopReason run_CostObjective(const ParsedOptions& options, const sMultirobotInstance& instance,
                              sMultirobotSolution& plan, bool& proven)
{
    const sCostObjective objective = chosen_Objective(options);
    RunReport& report = current_Report();
    if (objective == sCostObjective::MAKESPAN)
    {
        return sStopReason::NONE;
    }
    sCostSearchOptions cost_options;
    cost_options.m_cpu_Limit = static_cast<sInt_32>(options.get_Integer("cpu-limit"));
    // The limit is the command's own, so the cost search gets no fresh allowance after the
    // makespan search.
    cost_options.m_deadline = command_Deadline();
    report_Progress("sum of costs of makespan " + std::to_string(plan.get_StepCount()) + " plan: " +
                    std::to_string(sCalc_SumOfCosts(plan)) + "; " + sName_Of(objective) + " search");
    if (options.get_Flag("certify"))
    {
        report_Note("--certify confirms the makespan's proof; the sum of costs is the linked solver's alone");
    }
    sSumOfCostsSearch search(cost_options);
    sCostSearchResult result;
    // The plan and its flag go in as the starting point, and the answer comes back in result. From
    // the two assignments below on, proven speaks of the chosen objective and no longer of the
    // makespan.
    search.minimise(objective, instance, plan, proven, result);
    plan = result.m_solution;
    proven = result.m_proven_Optimal;
    // The bound is kept whether or not the search finished, while the proven sum is filled in only
    // with a proof. A shortfall is a note in the report, not a failure: the best plan found stays
    // in use.
    report.m_sum_of_costs_lower_bound = result.m_cost_Lower_Bound;
    if (proven)
    {
        report.m_proven_sum_of_costs = result.m_sum_Of_Costs;
    }
    else if (!result.m_shortfall.empty())
    {
        report.m_message = "sum of costs search stopped short: " + result.m_shortfall;
        report_Note(report.m_message);
    }
    return search.get_StopReason();
}

std::string note_Objective(const ParsedOptions& options, const sMultirobotSolution& plan, bool proven)
{
    RunReport& report = current_Report();
    report.m_objective = options.get_Text("objective");
    report.m_proven_optimal = proven ? 1 : 0;
    if (chosen_Objective(options) == sCostObjective::MAKESPAN)
    {
        return describe_Optimality(plan.get_StepCount(), proven);
    }
    return "sum of costs " + std::to_string(report.m_sum_of_costs) +
           (proven ? " (proven optimal" : " (not proven optimal") + ", lower bound " +
           std::to_string(report.m_sum_of_costs_lower_bound) + "), makespan " + std::to_string(plan.get_StepCount());
}

} // namespace mrp
} // namespace sMovra
