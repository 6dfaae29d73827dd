#include "cost/sum_of_costs_search.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "compressor/shortening_support.h"
#include "cost/sum_of_costs_formula.h"
#include "foundation/phase_statistics.h"
#include "foundation/progress.h"
#include "foundation/usable_memory.h"
#include "graph/distance_table.h"
#include "graph/neighbor_table.h"
#include "multirobot/robot_distances.h"
#include "sat/linked_sat_solver.h"
#include "sat/solver_disposal.h"
#include "search/plan_improver.h"
#include "search/robot_tables.h"

namespace sMovra
{

namespace
{

// Memory per visible variable of a direct formula with the linked solver, as
// the makespan search measured it; the counter adds little beside it.
const sUInt_64 BYTES_PER_VISIBLE = 2048;

// The share of the time left, and the most seconds, that the search-based
// improver may take to make the given plan cheaper first.
const double POLISH_SHARE = 0.05;
const double POLISH_SECONDS = 3.0;
// At most this long a slice of it; the polish ends after one that betters nothing.
const double POLISH_SLICE_SECONDS = 0.25;
// A search short of memory polishes for the time it has left, in longer
// slices (random-32-32-10 N=200: 5701 after 3 s, 5370 after 39 s).
const double SHORTFALL_SLICE_SECONDS = 1.0;

// Seconds that make one refuted set of assumptions smaller, and the share
// of them that asks about the set without one member.
const double CORE_SECONDS = 1.0;
const double MEMBER_SHARE = 32;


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
        // The question's slice of time ran out: it may be asked again.
        UNDECIDED,
        // A stop, a CPU limit or a formula too large: the search ends here.
        ENDED
    };

    sBoundProber(const sCostSearchOptions& options, sCostSearchResult& result, sStopReason& stop_reason)
        : m_options(options), m_result(result), m_stop_Reason(stop_reason)
    {
    }

    // The freeing of a large solver is no part of the search's time.
    ~sBoundProber()
    {
        m_formula.reset();
        sFree_Apart(std::move(m_solver));
    }

    // Whether the formula is estimated to fit in the memory budget.
    bool fits(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor) const
    {
        return count_Bytes(instance, makespan, corridor) <= get_Budget();
    }

    // Builds the formula; false (with the shortfall told) when it would not fit.
    bool build(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor)
    {
        m_instance = &instance;
        m_formula.reset();
        m_solver.reset();
        const sUInt_64 budget = get_Budget();
        const sUInt_64 bytes = count_Bytes(instance, makespan, corridor);
        if (bytes > budget)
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
    // result's when it is cheaper; the question is reported as one about
    // the excess. UNDECIDED when the slice ran out first.
    Verdict ask(const std::vector<sInt_32>& assumptions, sInt_32 excess, const sDeadline& slice = sDeadline())
    {
        sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
        sSATLimits limits = make_Limits(m_options.m_cpu_Limit);
        limits.m_deadline = slice.earliest(m_options.m_deadline);
        const sLinkedSATSolver::Answer answer = m_solver->solve(limits, assumptions);
        if (answer == sLinkedSATSolver::STOPPED && m_solver->get_StopReason() == sStopReason::DEADLINE &&
            !m_options.m_deadline.has_Passed())
        {
            return UNDECIDED;
        }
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
            const sInt_64 sum_Of_Costs = sCalc_SumOfCosts(plan);
            if (sum_Of_Costs < m_result.m_sum_Of_Costs)
            {
                m_result.m_solution = plan;
                m_result.m_sum_Of_Costs = sum_Of_Costs;
            }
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

    // After INFEASIBLE, the assumptions the refutation used (of those
    // given): made smaller by asking the solver about parts of them, each
    // question cut short after a little time, within seconds in all. A
    // smaller refuted set lets fewer robots be late in the next bound.
    void shrink_Core(std::vector<sInt_32>& core, double seconds)
    {
        const sDeadline budget = sDeadline::after(seconds);
        auto keep_Failed = [&](std::vector<sInt_32>& part)
        {
            part.erase(std::remove_if(part.begin(), part.end(), [&](sInt_32 literal) { return !is_Failed(literal); }),
                       part.end());
        };
        // The core alone, while it shrinks; then each literal left out in turn.
        for (size_t before = core.size() + 1; core.size() > 2 && core.size() < before && !budget.has_Passed();)
        {
            before = core.size();
            if (!is_Refuted(core, budget))
            {
                return;
            }
            keep_Failed(core);
        }
        for (size_t k = core.size(); k-- > 0 && core.size() > 1 && !budget.has_Passed();)
        {
            if (k >= core.size())
            {
                continue;
            }
            std::vector<sInt_32> part = core;
            part.erase(part.begin() + sInt_32(k));
            if (is_Refuted(part, sDeadline::after(std::max(0.02, seconds / MEMBER_SHARE)).earliest(budget)))
            {
                keep_Failed(part);
                core = part;
            }
        }
    }

    // Whether the solver refutes the assumptions by the deadline (and the
    // search's); is_Failed then tells which it used.
    bool is_Refuted(const std::vector<sInt_32>& assumptions, const sDeadline& deadline)
    {
        sSATLimits limits;
        limits.m_deadline = deadline.earliest(m_options.m_deadline);
        return m_solver->solve(limits, assumptions) == sLinkedSATSolver::UNSATISFIABLE;
    }

    // Makes the solver's decisions start from the best plan so far.
    void prefer_BestPlan() { m_solver->prefer_Phases(m_formula->calc_PlanLiterals(*m_instance, m_result.m_solution)); }

    double get_FirstSlice() const { return m_options.m_first_Slice; }
    sInt_64 get_LowerBound() const { return m_result.m_cost_Lower_Bound; }
    sInt_64 get_BestCost() const { return m_result.m_sum_Of_Costs; }

    sSumOfCostsFormula& get_Formula() { return *m_formula; }
    sClauseSink& get_Solver() { return *m_solver; }

    // The excess of the best plan so far.
    sInt_32 get_BestExcess() const { return sInt_32(m_result.m_sum_Of_Costs - m_result.m_cost_Lower_Bound); }

private:
    // No budget (nothing known of the memory) lets every formula in.
    sUInt_64 get_Budget() const
    {
        const sUInt_64 budget =
            m_options.m_memory_Budget > 0 ? m_options.m_memory_Budget : sGet_UsableMemory() / 4 * 3;
        return budget > 0 ? budget : UINT64_MAX;
    }

    static sUInt_64 count_Bytes(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor)
    {
        return sUInt_64(sSumOfCostsFormula::count_VisibleVariables(instance, makespan, corridor)) * BYTES_PER_VISIBLE;
    }

    sSATLimits make_Limits(sInt_32 cpu_seconds) const
    {
        sSATLimits limits;
        limits.m_cpu_Seconds = cpu_seconds;
        limits.m_deadline = m_options.m_deadline;
        return limits;
    }

    const sCostSearchOptions& m_options;
    const sMultirobotInstance* m_instance = nullptr;
    sCostSearchResult& m_result;
    sStopReason& m_stop_Reason;
    std::unique_ptr<sLinkedSATSolver> m_solver;
    std::unique_ptr<sSumOfCostsFormula> m_formula;
};

void sStart_Result(const sDistanceBounds& bounds, const sMultirobotSolution& plan, sCostSearchResult& result)
{
    result = sCostSearchResult();
    result.m_cost_Lower_Bound = bounds.m_cost;
    result.m_solution = plan;
    result.m_sum_Of_Costs = sCalc_SumOfCosts(plan);
    result.m_proven_Optimal = result.m_sum_Of_Costs <= result.m_cost_Lower_Bound;
}

// The plan made cheaper by the search-based improver, which keeps its
// makespan: a plan of the makespan search lets its robots wander until the
// last step, and a tighter best plan ends the widening sooner and leaves a
// better plan where the search stops short of a proof. Up to the given
// seconds (-1: until the deadline, or without one until a slice betters
// nothing), in slices of at most slice_seconds.
void sPolish_Plan(const sMultirobotInstance& instance, const sDeadline& deadline, double seconds,
                  double slice_seconds, sCostSearchResult& result)
{
    sRobotTables tables;
    tables.setup_Tables(instance);
    sPlanImprover improver;
    improver.setup_Improver(tables.m_neighbors, tables.m_goals, tables.m_goal_Rows, sPlanImproverOptions());
    // Slices that grow with the plan, until one betters nothing.
    const double slice =
        std::min(slice_seconds, 0.002 * double(tables.m_starts.size()) * result.m_solution.get_StepCount());
    const sDeadline end = seconds >= 0 ? sDeadline::after(seconds).earliest(deadline) : deadline;
    sMultirobotSolution plan = result.m_solution;
    sScheduleCost cost{plan.get_StepCount(), result.m_sum_Of_Costs};
    while (!end.has_Passed() && !sIs_Interrupted())
    {
        const sScheduleCost better =
            improver.improve_Plan(tables.m_starts, plan, cost, sDeadline::after(slice).earliest(end), [](const sScheduleCost&) {});
        if (better.m_makespan > cost.m_makespan || better.m_sum_of_Costs >= cost.m_sum_of_Costs)
        {
            break;
        }
        cost = better;
        result.m_solution = plan;
        result.m_sum_Of_Costs = sCalc_SumOfCosts(plan);
    }
}

// A robot asked to be at most level - 1 steps late, or a counter asked for
// at most level.
struct sSoft
{
    sInt_32 m_robot_id; // or 0 for a counter
    sInt_32 m_counter;
    sInt_32 m_level;
};

// The refuted sets of one search in the order found, each as the softs it
// held: a wider formula asks them again, alone, before it asks anything new.
typedef std::vector<std::vector<sSoft>> sRefutedSets;

// The upper side: plans cheaper than the best, asked from the best plan's
// phases with the caller's counter over what the softs add (a plan's excess
// is lower_bound plus that; its cap at least the best excess less
// lower_bound less one), each plan found lowering the bound, until none
// cheaper is in the formula (INFEASIBLE), the best plan has lower_bound's
// excess (FEASIBLE), or the slice runs out (UNDECIDED).
sBoundProber::Verdict sAsk_Cheaper(sBoundProber& prober, const sCostCounter& counter, sInt_32 lower_bound,
                                   double seconds)
{
    const sDeadline slice = sDeadline::after(seconds);
    while (prober.get_BestExcess() > lower_bound)
    {
        prober.prefer_BestPlan();
        const sInt_32 top = prober.get_BestExcess() - 1;
        const sInt_32 literal = counter.calc_AtMost(top - lower_bound);
        const sBoundProber::Verdict verdict =
            prober.ask(literal != 0 ? std::vector<sInt_32>{literal} : std::vector<sInt_32>(), top, slice);
        if (verdict != sBoundProber::FEASIBLE)
        {
            return verdict;
        }
    }
    return sBoundProber::FEASIBLE;
}

// The least excess of the prober's formula by its refutations: every robot
// is first asked to be on time; each refutation (the assumptions it used,
// made smaller by shrink_Core) raises the lower bound by one, lets each
// robot in it be one step later and lets one of them be late at no further
// cost (a counter over their late literals, asked for at most one, then
// two, ...). Conflicts between few robots are refuted one by one, in small
// formulas' time, however many there are: the first plan found is the
// cheapest. The sets refuted in narrower formulas are asked first, each
// alone and briefly: most hold again, and take a fraction of the time that
// finding them took.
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
sRefutation sMinimise_ByRefutations(sBoundProber& prober, sInt_32 ceiling, sRefutedSets& refuted_sets)
{
    sSumOfCostsFormula& formula = prober.get_Formula();
    std::vector<std::unique_ptr<sCostCounter>> counters;
    auto literal_Of = [&](const sSoft& soft)
    {
        return soft.m_robot_id > 0 ? -formula.get_LateLiteral(soft.m_robot_id, soft.m_level)
                                   : counters[size_t(soft.m_counter)]->calc_AtMost(soft.m_level);
    };
    std::vector<sSoft> softs;
    for (sInt_32 robot_id = 1; robot_id <= formula.get_RobotCount(); ++robot_id)
    {
        softs.push_back({robot_id, -1, 1});
    }
    // The assumptions of the softs that still ask something (a robot that
    // cannot be that late, or a counter of everything, asks nothing).
    auto assume = [&]()
    {
        std::vector<sInt_32> assumptions;
        std::vector<sSoft> kept;
        for (const sSoft& soft : softs)
        {
            if (literal_Of(soft) != 0)
            {
                assumptions.push_back(literal_Of(soft));
                kept.push_back(soft);
            }
        }
        softs.swap(kept);
        return assumptions;
    };
    // Relaxes the refuted set (false when it is empty: no plan at all).
    auto relax = [&](const std::unordered_set<sInt_32>& refuted)
    {
        std::vector<sCostCounter::Unary> violated;
        std::vector<sSoft> next, held;
        for (sSoft soft : softs)
        {
            if (refuted.count(literal_Of(soft)) > 0)
            {
                violated.push_back({-literal_Of(soft)});
                held.push_back(soft);
                ++soft.m_level;
            }
            next.push_back(soft);
        }
        if (violated.size() > 1)
        {
            counters.push_back(formula.add_Counter(violated, sInt_32(violated.size()), prober.get_Solver()));
            next.push_back({0, sInt_32(counters.size()) - 1, 1});
        }
        softs.swap(next);
        return held;
    };
    sInt_32 lower_bound = 0;
    size_t replayed = 0;
    for (; replayed < refuted_sets.size() && lower_bound <= ceiling; ++replayed, ++lower_bound)
    {
        const std::vector<sInt_32> assumptions = assume();
        const std::unordered_set<sInt_32> asked(assumptions.begin(), assumptions.end());
        std::vector<sInt_32> part;
        for (const sSoft& soft : refuted_sets[replayed])
        {
            part.push_back(literal_Of(soft));
        }
        // A set of softs this formula no longer has as they were, or one
        // that no longer holds: the sets from here on are found anew.
        if (std::any_of(part.begin(), part.end(), [&](sInt_32 literal) { return asked.count(literal) == 0; }) ||
            !prober.is_Refuted(part, sDeadline::after(CORE_SECONDS)))
        {
            break;
        }
        relax(std::unordered_set<sInt_32>(part.begin(), part.end()));
        sReport_Bound(prober.get_LowerBound() + lower_bound, "unsatisfiable", prober.get_BestCost());
    }
    refuted_sets.resize(replayed);
    // What each soft adds to the excess over the lower bound: a robot's
    // steps late from its level on, a counter's count above its level.
    auto values = [&]()
    {
        std::vector<sCostCounter::Unary> numbers;
        for (const sSoft& soft : softs)
        {
            sCostCounter::Unary number;
            for (sInt_32 level = soft.m_level;; ++level)
            {
                const sInt_32 literal = soft.m_robot_id > 0 ? formula.get_LateLiteral(soft.m_robot_id, level)
                                                            : -counters[size_t(soft.m_counter)]->calc_AtMost(level);
                if (literal == 0)
                {
                    break;
                }
                number.push_back(literal);
            }
            if (!number.empty())
            {
                numbers.push_back(number);
            }
        }
        return numbers;
    };
    double slice = prober.get_FirstSlice();
    std::unique_ptr<sCostCounter> upper;
    sInt_32 upper_Level = -1;
    while (lower_bound <= ceiling && lower_bound < prober.get_BestExcess())
    {
        const std::vector<sInt_32> assumptions = assume();
        sBoundProber::Verdict verdict = prober.ask(assumptions, lower_bound, sDeadline::after(slice));
        if (verdict == sBoundProber::FEASIBLE)
        {
            return sRefutation::PROVEN;
        }
        if (verdict == sBoundProber::UNDECIDED)
        {
            // The refutation takes long: the upper side's turn, from the
            // best plan, for as long.
            // Its counter is built anew only when a refutation has changed the softs.
            if (upper == nullptr || upper_Level != lower_bound)
            {
                upper = formula.add_Counter(values(), std::max(0, prober.get_BestExcess() - 1 - lower_bound),
                                            prober.get_Solver());
                upper_Level = lower_bound;
            }
            verdict = sAsk_Cheaper(prober, *upper, lower_bound, slice);
            if (verdict == sBoundProber::INFEASIBLE)
            {
                lower_bound = std::min(ceiling, prober.get_BestExcess() - 1) + 1;
                break;
            }
            if (verdict == sBoundProber::UNDECIDED)
            {
                slice *= 2;
            }
            if (verdict != sBoundProber::ENDED)
            {
                continue;
            }
        }
        if (verdict != sBoundProber::INFEASIBLE)
        {
            return sRefutation::ENDED;
        }
        std::vector<sInt_32> core;
        for (sInt_32 literal : assumptions)
        {
            if (prober.is_Failed(literal))
            {
                core.push_back(literal);
            }
        }
        prober.shrink_Core(core, CORE_SECONDS);
        const std::vector<sSoft> held = relax(std::unordered_set<sInt_32>(core.begin(), core.end()));
        if (held.empty())
        {
            // No plan in the formula at all, so none up to the ceiling.
            lower_bound = ceiling + 1;
            break;
        }
        refuted_sets.push_back(held);
        ++lower_bound;
    }
    return lower_bound >= prober.get_BestExcess() ? sRefutation::PROVEN : sRefutation::ABOVE_CEILING;
}

} // namespace

sInt_64 sCalc_SumOfCostsLowerBound(const sMultirobotInstance& instance)
{
    return sCalc_DistanceBounds(instance).m_cost;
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
    const sInt_32 first_excess = std::max(0, makespan_floor - sCalc_DistanceBounds(instance).m_makespan);
    search_Widening(instance, plan, first_excess, -1, result);
}

void sSumOfCostsSearch::search_Widening(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                                        sInt_32 excess, sInt_32 fixed_makespan, sCostSearchResult& result)
{
    sPhaseGuard phase("cost_search", true);
    m_stop_Reason = sStopReason::NONE;
    const sDistanceBounds bounds = sCalc_DistanceBounds(instance);
    sStart_Result(bounds, plan, result);
    if (!result.m_proven_Optimal)
    {
        const sDeadline& deadline = m_options.m_deadline;
        sPolish_Plan(instance, deadline,
                     deadline.is_Set() ? std::min(POLISH_SECONDS, deadline.seconds_Left() * POLISH_SHARE)
                                       : POLISH_SECONDS,
                     POLISH_SLICE_SECONDS, result);
    }
    sBoundProber prober(m_options, result, m_stop_Reason);
    sRefutedSets refuted_sets;
    while (excess < prober.get_BestExcess())
    {
        // A plan of excess at most cap keeps its robots within cap extra
        // steps and is done by the largest distance plus cap, so the formula
        // of that corridor and makespan holds all of them. Narrow formulas
        // while the excesses are small: most optima lie close to the bound,
        // and a wide formula is slow to build and decide.
        sInt_32 cap =
            std::min(prober.get_BestExcess() - 1, excess + std::max(std::max(1, m_options.m_first_Span), excess) - 1);
        auto makespan_Of = [&](sInt_32 corridor)
        { return fixed_makespan >= 0 ? fixed_makespan : bounds.m_makespan + corridor; };
        // A formula too large for memory narrows towards the excess: the
        // refutations then climb as far as the memory lets them.
        while (cap > excess && !prober.fits(instance, makespan_Of(cap), cap))
        {
            cap = excess + (cap - excess) / 2;
        }
        if (!prober.build(instance, makespan_Of(cap), cap))
        {
            // Short of memory, the time left goes to a cheaper plan.
            sPolish_Plan(instance, m_options.m_deadline, -1, SHORTFALL_SLICE_SECONDS, result);
            return;
        }
        const sRefutation refutation = sMinimise_ByRefutations(prober, cap, refuted_sets);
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
                     makespan_proven ? plan.get_StepCount() : sCalc_DistanceBounds(instance).m_makespan, result);
}

} // namespace sMovra
