/*
 * Turns an objective's name into its enum value, then settles what a finished plan may claim about
 * that objective. One path runs a further cost search and replaces the plan; the other only
 * measures a refined plan against a lower bound. Both write their findings to the caller's proven
 * flag and facts.
 */
#include "cost_stage.h"

#include "cost/sum_of_costs_search.h"
#include "interruptible_call.h"
#include "python_errors.h"

namespace sMovra
{
namespace python
{

sCostObjective sParse_Objective(const std::string& name, bool applies)
{
    const sNamedObjective* row = sFind_CostObjective(name);
    if (row == nullptr)
    {
        raise_ValueError("unknown objective '" + name + "' (one of " + sJoin_ObjectiveNames(", ") + ")");
    }
    // Tested after the lookup, so an unknown name is reported as unknown even where cost
    // objectives don't apply.
    if (!applies && row->m_objective != sCostObjective::MAKESPAN)
    {
        raise_ValueError("objective " + name + " needs the SAT search or refinement (solve's sat or lacam with "
                         "refine, optimize's optimal)");
    }
    return row->m_objective;
}

void sNote_RefinedCost(sCostObjective objective, const sMultirobotInstance& instance,
                       const sMultirobotSolution& solution, sInt_32& proven, sPlanCostFacts& facts)
{
    // For makespan, proven and facts keep what the caller put there.
    if (objective == sCostObjective::MAKESPAN)
    {
        return;
    }
    facts.m_objective = sName_Of(objective);
    facts.m_cost_Lower_Bound = sCalc_SumOfCostsLowerBound(instance);
    const sInt_64 cost = sCalc_SumOfCosts(solution);
    // With a bound of 7, cost 7 gives proven 1 and m_proven_Cost 7; cost 8 gives 0 and -1.
    proven = cost <= facts.m_cost_Lower_Bound ? 1 : 0;
    facts.m_proven_Cost = proven ? cost : -1;
}

void sRun_CostStage(sCostObjective objective, const sMultirobotInstance& instance, sMultirobotSolution& solution,
                    sInt_32& proven, sInt_32 cpu_limit, const sDeadline& deadline, bool verbose,
                    sPlanCostFacts& facts)
{
    facts.m_objective = sName_Of(objective);
    if (objective == sCostObjective::MAKESPAN)
    {
        return;
    }
    sCostSearchOptions options;
    options.m_cpu_Limit = cpu_limit;
    options.m_deadline = deadline;
    sSumOfCostsSearch search(options);
    sCostSearchResult result;
    sRun_Interruptible([&]() { search.minimise(objective, instance, solution, proven > 0, result); }, !verbose);
    // Raised before the results are copied, so an interrupted call leaves solution and proven
    // unchanged.
    if (search.get_StopReason() == sStopReason::INTERRUPT)
    {
        raise_KeyboardInterrupt();
    }
    solution = result.m_solution;
    proven = result.m_proven_Optimal ? 1 : 0;
    facts.m_cost_Lower_Bound = result.m_cost_Lower_Bound;
    facts.m_proven_Cost = result.m_proven_Optimal ? result.m_sum_Of_Costs : -1;
}

} // namespace python
} // namespace sMovra
