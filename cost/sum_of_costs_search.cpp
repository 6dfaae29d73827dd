#include "cost/sum_of_costs_search.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "sat/linked_sat_solver.h"
#include "compressor/shortening_support.h"
#include "cost/sum_of_costs_formula.h"
#include "encoding/direct_layout.h"
#include "foundation/phase_statistics.h"
#include "foundation/progress.h"
#include "foundation/usable_memory.h"

namespace sMovra
{

namespace
{

// Memory per visible variable of a direct formula with the linked solver, as
// the makespan search measured it; the counter adds little beside it.
const sUInt_64 BYTES_PER_VISIBLE = 2048;

// Excesses a formula covers at first beyond the smallest one in question; a
// formula that runs out is built anew for twice as many.
const sInt_32 FIRST_EXCESS_SPAN = 4;

// The robots' distances to their goals: the largest and the sum.
struct sCostBounds
{
    sInt_32 m_makespan = 0;
    sInt_64 m_cost = 0;
};

sCostBounds sCalc_CostBounds(const sMultirobotInstance& instance)
{
    sCostBounds bounds;
    std::vector<sInt_32> distances;
    const sRobotArrangement& initial = instance.m_initial_arrangement;
    for (sInt_32 robot_id = 1; robot_id <= initial.get_RobotCount(); ++robot_id)
    {
        instance.m_environment.calc_SingleSourceShortestPaths(initial.get_RobotLocation(robot_id), distances);
        const sInt_32 distance = distances[instance.m_goal_arrangement.get_RobotLocation(robot_id)];
        bounds.m_makespan = std::max(bounds.m_makespan, distance);
        bounds.m_cost += distance;
    }
    return bounds;
}

std::string sDescribe_Bytes(sUInt_64 bytes)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f GB", double(bytes) / 1e9);
    return text;
}

void sReport_Bound(sInt_64 bound, const char* verdict, sInt_64 best_cost)
{
    sProgressReport report;
    report.m_stage = "sum of costs " + std::to_string(bound) + " " + verdict;
    report.m_best_Cost = best_cost;
    report.m_is_Event = verdict[0] == 's';
    sReport_Progress(report);
}

// One solver over one formula, asked bound after bound.
class sBoundProber
{
public:
    enum Verdict
    {
        FEASIBLE,
        INFEASIBLE,
        // A stop, a CPU limit or a formula too large: the search ends here.
        ENDED
    };

    sBoundProber(const sCostSearchOptions& options, sCostSearchResult& result, sStopReason& stop_reason)
        : m_options(options), m_result(result), m_stop_Reason(stop_reason)
    {
    }

    // Builds the formula; false (with the shortfall told) when it would not fit.
    bool build(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor)
    {
        m_formula.reset();
        m_solver.reset();
        const sUInt_64 budget =
            m_options.m_memory_Budget > 0 ? m_options.m_memory_Budget : sGet_UsableMemory() / 4 * 3;
        const sUInt_64 bytes =
            sUInt_64(sDirectLayout::count_VisibleVariables(instance, makespan + 1, corridor)) * BYTES_PER_VISIBLE;
        if (budget > 0 && bytes > budget)
        {
            m_result.m_shortfall = "the formula for makespan " + std::to_string(makespan) + " would take about " +
                                   sDescribe_Bytes(bytes) + " of memory, more than the " + sDescribe_Bytes(budget) +
                                   " at hand";
            return false;
        }
        try
        {
            m_solver.reset(new sLinkedSATSolver());
            // A stop while the formula goes in closes the intake; the next
            // call then answers at once.
            m_solver->watch_Intake(make_Limits(-1));
            m_formula.reset(new sSumOfCostsFormula(instance, makespan, corridor, *m_solver));
        }
        catch (const std::bad_alloc&)
        {
            m_formula.reset();
            m_solver.reset();
            m_result.m_shortfall = "the formula for makespan " + std::to_string(makespan) + " did not fit in memory";
            return false;
        }
        return true;
    }

    // Is there a plan under the assumptions? A plan found becomes the
    // result's; the question is reported as one about the excess.
    Verdict ask(const std::vector<sInt_32>& assumptions, sInt_32 excess)
    {
        sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
        const sLinkedSATSolver::Answer answer = m_solver->solve(make_Limits(m_options.m_cpu_Limit), assumptions);
        // Calls are counted by answer; a stopped one had none.
        if (answer == sLinkedSATSolver::SATISFIABLE || answer == sLinkedSATSolver::UNSATISFIABLE ||
            answer == sLinkedSATSolver::UNDECIDED)
        {
            ++phase->m_total_SAT_Calls;
        }
        const sInt_64 bound = m_result.m_cost_Lower_Bound + excess;
        if (answer == sLinkedSATSolver::SATISFIABLE)
        {
            ++phase->m_satisfiable_SAT_Calls;
            sMultirobotSolution plan;
            if (!m_formula->decode_Solution(m_solver->get_Model(m_formula->get_VariableCount()), plan))
            {
                return ENDED;
            }
            m_result.m_solution = plan;
            m_result.m_sum_Of_Costs = sCalc_SumOfCosts(plan);
            sReport_Bound(bound, "satisfiable", m_result.m_sum_Of_Costs);
            return FEASIBLE;
        }
        if (answer == sLinkedSATSolver::UNSATISFIABLE)
        {
            ++phase->m_unsatisfiable_SAT_Calls;
            sReport_Bound(bound, "unsatisfiable", m_result.m_sum_Of_Costs);
            return INFEASIBLE;
        }
        if (answer == sLinkedSATSolver::UNDECIDED)
        {
            ++phase->m_indeterminate_SAT_Calls;
            sReport_Bound(bound, "undecided", m_result.m_sum_Of_Costs);
        }
        m_stop_Reason = m_solver->get_StopReason();
        return ENDED;
    }

    // After INFEASIBLE: whether the refutation used that assumption.
    bool is_Failed(sInt_32 literal) const { return m_solver->is_FailedAssumption(literal); }
    sSumOfCostsFormula& get_Formula() { return *m_formula; }
    sClauseSink& get_Solver() { return *m_solver; }

    // The excess of the best plan so far.
    sInt_32 get_BestExcess() const { return sInt_32(m_result.m_sum_Of_Costs - m_result.m_cost_Lower_Bound); }

private:
    sSATLimits make_Limits(sInt_32 cpu_seconds) const
    {
        sSATLimits limits;
        limits.m_cpu_Seconds = cpu_seconds;
        limits.m_deadline = m_options.m_deadline;
        return limits;
    }

    const sCostSearchOptions& m_options;
    sCostSearchResult& m_result;
    sStopReason& m_stop_Reason;
    std::unique_ptr<sLinkedSATSolver> m_solver;
    std::unique_ptr<sSumOfCostsFormula> m_formula;
};

void sStart_Result(const sMultirobotInstance& instance, const sMultirobotSolution& plan, sCostSearchResult& result)
{
    result = sCostSearchResult();
    result.m_cost_Lower_Bound = sCalc_SumOfCostsLowerBound(instance);
    result.m_solution = plan;
    result.m_sum_Of_Costs = sCalc_SumOfCosts(plan);
    result.m_proven_Optimal = result.m_sum_Of_Costs <= result.m_cost_Lower_Bound;
}

// The least excess of the prober's formula by its refutations: every robot
// is first asked to be on time; each refutation (the assumptions it used)
// raises the lower bound by one, lets each robot in it be one step later and
// lets one of them be late at no further cost (a counter over their late
// literals, asked for at most one, then two, ...). Conflicts between few
// robots are refuted one by one, in small formulas' time, however many there
// are: the first plan found is the cheapest.
enum class sRefutation
{
    // The cheapest plan is the best one now (found, or none cheaper exists).
    PROVEN,
    // No plan has an excess up to the ceiling.
    ABOVE_CEILING,
    // A stop or a limit ended it.
    ENDED
};

// Pre: the formula holds every plan of excess up to ceiling, which is below
// the best plan's.
sRefutation sMinimise_ByRefutations(sBoundProber& prober, sInt_32 ceiling)
{
    struct Soft
    {
        sInt_32 m_robot_id; // or 0 for a counter
        sInt_32 m_counter;
        sInt_32 m_level;
    };
    sSumOfCostsFormula& formula = prober.get_Formula();
    std::vector<std::unique_ptr<sCostCounter>> counters;
    auto literal_Of = [&](const Soft& soft)
    {
        return soft.m_robot_id > 0 ? -formula.get_LateLiteral(soft.m_robot_id, soft.m_level)
                                   : counters[size_t(soft.m_counter)]->calc_AtMost(soft.m_level);
    };
    std::vector<Soft> softs;
    for (sInt_32 robot_id = 1; robot_id <= formula.get_RobotCount(); ++robot_id)
    {
        softs.push_back({robot_id, -1, 1});
    }
    sInt_32 lower_bound = 0;
    while (lower_bound <= ceiling)
    {
        std::vector<sInt_32> assumptions;
        std::vector<Soft> kept;
        for (const Soft& soft : softs)
        {
            // A robot that cannot be that late, or a counter of everything, asks nothing.
            if (literal_Of(soft) != 0)
            {
                assumptions.push_back(literal_Of(soft));
                kept.push_back(soft);
            }
        }
        softs.swap(kept);
        const sBoundProber::Verdict verdict = prober.ask(assumptions, lower_bound);
        if (verdict == sBoundProber::FEASIBLE)
        {
            return sRefutation::PROVEN;
        }
        if (verdict != sBoundProber::INFEASIBLE)
        {
            return sRefutation::ENDED;
        }
        std::vector<sCostCounter::Unary> violated;
        std::vector<Soft> next;
        for (Soft soft : softs)
        {
            if (prober.is_Failed(literal_Of(soft)))
            {
                violated.push_back({-literal_Of(soft)});
                ++soft.m_level;
            }
            next.push_back(soft);
        }
        if (violated.empty())
        {
            // No plan in the formula at all, so none up to the ceiling.
            break;
        }
        if (violated.size() > 1)
        {
            counters.push_back(formula.add_Counter(violated, sInt_32(violated.size()), prober.get_Solver()));
            next.push_back({0, sInt_32(counters.size()) - 1, 1});
        }
        softs.swap(next);
        ++lower_bound;
    }
    return ceiling + 1 >= prober.get_BestExcess() ? sRefutation::PROVEN : sRefutation::ABOVE_CEILING;
}

} // namespace

sInt_64 sCalc_SumOfCostsLowerBound(const sMultirobotInstance& instance)
{
    return sCalc_CostBounds(instance).m_cost;
}

sSumOfCostsSearch::sSumOfCostsSearch(const sCostSearchOptions& options)
    : m_options(options), m_stop_Reason(sStopReason::NONE)
{
}

void sSumOfCostsSearch::minimise_AtMakespan(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                                            sCostSearchResult& result)
{
    search_Widening(instance, plan, 0, plan.get_StepCount(), result);
}

void sSumOfCostsSearch::minimise_Overall(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                                         sInt_32 makespan_floor, sCostSearchResult& result)
{
    // Below this excess no plan reaches the floor's makespan.
    const sInt_32 first_excess = std::max(0, makespan_floor - sCalc_CostBounds(instance).m_makespan);
    search_Widening(instance, plan, first_excess, -1, result);
}

void sSumOfCostsSearch::search_Widening(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                                        sInt_32 excess, sInt_32 fixed_makespan, sCostSearchResult& result)
{
    sPhaseGuard phase("cost_search", true);
    m_stop_Reason = sStopReason::NONE;
    sStart_Result(instance, plan, result);
    const sInt_32 largest_distance = sCalc_CostBounds(instance).m_makespan;
    sBoundProber prober(m_options, result, m_stop_Reason);
    while (excess < prober.get_BestExcess())
    {
        // A plan of excess at most cap keeps its robots within cap extra
        // steps and is done by the largest distance plus cap, so the formula
        // of that corridor and makespan holds all of them. Narrow formulas
        // while the excesses are small: most optima lie close to the bound,
        // and a wide formula is slow to build and decide.
        const sInt_32 cap =
            std::min(prober.get_BestExcess() - 1, excess + std::max(FIRST_EXCESS_SPAN, excess) - 1);
        if (!prober.build(instance, fixed_makespan >= 0 ? fixed_makespan : largest_distance + cap, cap))
        {
            return;
        }
        const sRefutation refutation = sMinimise_ByRefutations(prober, cap);
        if (refutation != sRefutation::ABOVE_CEILING)
        {
            result.m_proven_Optimal = refutation == sRefutation::PROVEN;
            return;
        }
        excess = cap + 1;
    }
    result.m_proven_Optimal = true;
}

void sSumOfCostsSearch::minimise(sCostObjective objective, const sMultirobotInstance& instance,
                                 const sMultirobotSolution& plan, bool makespan_proven, sCostSearchResult& result)
{
    minimise_AtMakespan(instance, plan, result);
    if (objective == sCostObjective::MAKESPAN_THEN_SUM_OF_COSTS)
    {
        result.m_proven_Optimal = result.m_proven_Optimal && makespan_proven;
        return;
    }
    // The cheapest plan of the shortest makespan first: a tight bound to
    // start from, and never worse than it when the search ends early.
    if (m_stop_Reason != sStopReason::NONE)
    {
        result.m_proven_Optimal = false;
        return;
    }
    const sMultirobotSolution cheapest = result.m_solution;
    minimise_Overall(instance, cheapest,
                     makespan_proven ? plan.get_StepCount() : sCalc_CostBounds(instance).m_makespan, result);
}

} // namespace sMovra
