#ifndef MOVRA_COST_SUM_OF_COSTS_SEARCH_H
#define MOVRA_COST_SUM_OF_COSTS_SEARCH_H

// Proven least sums of costs by SAT, starting from a valid plan (the upper
// bound), with the linked solver (sLinkedSATSolver) and one formula per
// range of bounds (sSumOfCostsFormula): the bounds are assumptions, so the
// solver keeps its learnt clauses from one bound to the next.
//
// A robot's cost is the step after which it stays on its goal; the lower
// bound LB is the sum of the robots' distances. A plan of sum of costs LB + e
// has no robot more than e steps later than its distance, so its makespan is
// at most the largest distance plus e: the least sum of costs over all
// makespans is proven once every excess below the best plan's is refuted at
// the makespan it implies. The makespan grows with the excess tried until a
// longer plan can no longer pay.
//
// The given plan is first made cheaper by the search-based improver
// (sPlanImprover, at its makespan) for a few seconds: a tighter best plan
// ends the widening of the formulas sooner, and is what a search that stops
// short of a proof returns. Refuted sets of assumptions are made smaller
// before they are relaxed, and a wider formula asks the sets refuted in
// narrower ones again first.
//
// The search works from both sides: when a refutation takes longer than a
// slice of time, the formula is asked for a plan cheaper than the best one
// for as long, from the best plan's phases (a counter over what the relaxed
// assumptions add to the lower bound); each plan found lowers the upper
// bound, and a refutation of "cheaper than the best" proves the best plan
// optimal, or no plan within the formula's corridor. A sum is proven only
// where the two bounds meet.
//
// The deadline and the process-wide interruption end a search with the best
// plan so far (get_StopReason tells); so does the CPU limit of a call, and a
// formula too large for the memory budget (m_shortfall tells), after the
// improver has had the time left to make the best plan cheaper. SAT calls go
// to the counters of the phase "cost_search"; each decided bound is reported
// through sReport_Progress.

#include <string>

#include "cost/cost_objective.h"
#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/plan_cost.h"

namespace sMovra
{

struct sCostSearchOptions
{
    // CPU seconds of one solver call; -1: none. A call that runs out leaves
    // the search where it is (not proven).
    sInt_32 m_cpu_Limit = -1;
    sDeadline m_deadline;
    // Bytes one formula may take with its solver; a formula estimated larger
    // is not built. 0: three quarters of what the process may use.
    sUInt_64 m_memory_Budget = 0;
    // Excesses the first formula covers; a formula that runs out is built
    // anew for twice as many (and asks the sets refuted so far first).
    sInt_32 m_first_Span = 4;
    // Seconds a refutation may take before plans cheaper than the best are
    // asked for (from the best plan) as long; each time both run out, the
    // two take turns for twice as long.
    double m_first_Slice = 1.0;
};

struct sCostSearchResult
{
    // The sum of the robots' distances: no plan costs less.
    sInt_64 m_cost_Lower_Bound = -1;
    // The best plan found (at first the given one) and its sum of costs.
    sMultirobotSolution m_solution;
    sInt_64 m_sum_Of_Costs = -1;
    // No plan the search was asked about costs less than m_sum_Of_Costs.
    bool m_proven_Optimal = false;
    // Why the search stopped short of a proof without a stop or a CPU limit
    // (a formula too large for memory); "" for none.
    std::string m_shortfall;
};

// The sum of the robots' distances to their goals: no plan costs less.
// Pre: every robot can reach its goal.
sInt_64 sCalc_SumOfCostsLowerBound(const sMultirobotInstance& instance);

class sSumOfCostsSearch
{
public:
    explicit sSumOfCostsSearch(const sCostSearchOptions& options);

    // The plan of least sum of costs among those of at most plan's makespan.
    // Pre: plan is a valid plan of the instance.
    void minimise_AtMakespan(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                             sCostSearchResult& result);

    // The plan of least sum of costs over every makespan. makespan_floor is
    // a makespan known to have no shorter plan (the lower bound, or a proven
    // optimum), which rules out the excesses too small to reach it.
    // Pre: plan is a valid plan of the instance.
    void minimise_Overall(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                          sInt_32 makespan_floor, sCostSearchResult& result);

    // The objective's second stage after the makespan search, from its plan:
    // MAKESPAN_THEN_SUM_OF_COSTS minimises at the plan's makespan and is
    // proven only when that makespan is (makespan_proven); SUM_OF_COSTS
    // does the same, then minimises overall from that plan (from the plan's
    // makespan up when it is proven optimal), so its cost is never above
    // the first stage's. Pre: objective is not MAKESPAN; plan is a valid plan.
    void minimise(sCostObjective objective, const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                  bool makespan_proven, sCostSearchResult& result);

    // Why the last search ended early; NONE when it ran to its end.
    sStopReason get_StopReason() const { return m_stop_Reason; }

private:
    // Refutations in formulas of ever wider corridors (and, where
    // fixed_makespan is -1, makespans: the largest distance plus the
    // corridor), from excess up, until a plan is the cheapest or the given
    // plan's excess is reached.
    void search_Widening(const sMultirobotInstance& instance, const sMultirobotSolution& plan, sInt_32 excess,
                         sInt_32 fixed_makespan, sCostSearchResult& result);

    sCostSearchOptions m_options;
    sStopReason m_stop_Reason;
};

} // namespace sMovra

#endif
