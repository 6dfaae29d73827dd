#ifndef MOVRA_OPTIMAL_OPTIMAL_SEARCH_H
#define MOVRA_OPTIMAL_OPTIMAL_SEARCH_H

// The makespan-optimal plan of a whole instance by SAT: makespans are tried
// upward from the lower bound (the largest distance of a robot to its goal)
// until one is satisfiable. At each makespan narrow formulas go first, the
// robots on shortest paths only, then within the corridor (m_corridor extra
// steps): their models are plans; after their unsatisfiable answers the full
// formula decides. A makespan is proven optimal when it is the lower bound or
// the full formula one step below it is unsatisfiable.
//
// With several threads, several makespans are probed at once, each probe on
// a worker thread of its own (thread numbers 0 ... n - 1 name its working
// files), after the corridor formulas at the lower bound alone: they decide
// most instances, and then nothing else is built. A satisfiable
// makespan stops the probes above it, an unsatisfiable one the probes below
// it. The probes share one memory budget: a formula waits for room rather
// than being skipped, so more threads never decide less.
//
// The deadline and the process-wide interruption end the search with the
// best plan found so far. Decided makespans are reported through
// sReport_Progress; the counters go to the phase "optimal_search". A full
// formula too large for the whole budget is skipped, so the search goes on
// upward with corridor formulas only (a plan found above a skipped makespan
// is not proven optimal).
//
// The upper side (m_plan_Share) serves large instances, whose formulas at
// the lower bound stay undecided: a heuristic plan, then makespans probed
// downward from it.
//
// Certification (m_certify): the unsatisfiable answer the proof rests on is
// asked again of the other solver (the minisat program beside the linked
// one, the linked one beside a program). Where that solver finds a plan
// after all, the plan counts, and the makespan below it is certified in turn;
// where it cannot decide, the plan is not proven optimal.

#include <functional>
#include <memory>
#include <string>

#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "optimal/heuristic_plan.h"
#include "optimal/makespan_prober.h"
#include "sat/sat_choice.h"
#include "sat/sat_status.h"

namespace sMovra
{

struct sOptimalSearchOptions
{
    // Extra steps a robot may stray from a shortest path in the widest
    // formula tried before the full one at each makespan; -1: the full
    // formula only.
    sInt_32 m_corridor = 6;
    // Makespans probed at once; at least 1.
    sInt_32 m_thread_Count = 1;
    // Bytes the probes' formulas may take together; a direct formula
    // estimated larger is not built and leaves its makespan undecided.
    // 0: three quarters of what the process may use.
    sUInt_64 m_memory_Budget = 0;

    // The solver asked, its CPU seconds per call (-1: no limit) and the
    // deadline of the whole search.
    sSATBackendChoice m_solver;
    sInt_32 m_cpu_Limit = -1;
    sDeadline m_deadline;
    // The first unreadable answer of a solver program ends the search.
    bool m_stop_At_Unreadable = false;

    // The upper side, where the corridors at the lower bound (their widest
    // then gets a twentieth of the time left) run out of time or hold no
    // plan while the full formula there is estimated above 1 GB: refinement
    // gets this share of the time left for a plan, and the search then
    // probes downward from the best plan, each formula led by it, one step
    // below it at a time, beside the probes upward; the downward probe keeps
    // room for its formulas, so more threads never decide less. 0, or no
    // deadline: none.
    double m_plan_Share = 0.0;
    // The share `mrp solve --algorithm sat` gives it.
    static constexpr double SOLVE_PLAN_SHARE = 0.5;
    // Where the upper side's plan comes from (instance, deadline, threads);
    // empty: sFind_HeuristicPlan.
    std::function<sHeuristicPlan(const sMultirobotInstance&, const sDeadline&, sInt_32)> m_plan_Source;

    // Confirm the proof by the other solver; m_certifier is the program
    // that stands beside the linked solver.
    bool m_certify = false;
    std::string m_certifier = "minisat";
};

struct sOptimalSearchResult
{
    // Largest distance of a robot to its goal; -1 when some robot cannot reach its goal.
    sInt_32 m_lower_Bound = -1;
    // The steps of m_solution; -1 when no plan was found.
    sInt_32 m_makespan = -1;
    // No plan has fewer steps than m_makespan.
    bool m_proven_Optimal = false;
    // A valid plan of the instance when m_makespan >= 0.
    sMultirobotSolution m_solution;
    // The smallest makespan the search left untried because not even its
    // first formula fits the memory budget, -1 for none; the formula's
    // estimated bytes and the budget.
    sInt_32 m_outgrown_Makespan = -1;
    sUInt_64 m_outgrown_Bytes = 0;
    sUInt_64 m_memory_Budget = 0;

    // With m_certify: the solver that confirmed the proof ("" when none
    // did, or none was needed: the makespan is the lower bound), and the
    // makespans the searching solver called unsatisfiable although the
    // certifying one found plans of them.
    std::string m_certified_By;
    sInt_32 m_refuted_Count = 0;
};

// "the formula for makespan N would take about X GB of memory, more than the
// Y GB at hand": why the search stopped short. Pre: m_outgrown_Makespan >= 0.
std::string sDescribe_OutgrownFormula(const sOptimalSearchResult& result);

class sOptimalSearch
{
public:
    // The direct encoding through the options' solver.
    explicit sOptimalSearch(const sOptimalSearchOptions& options);
    // The probes of another prober (the options' solver then serves the
    // certification only); null: the direct encoding's.
    sOptimalSearch(const sOptimalSearchOptions& options, const std::shared_ptr<sMakespanProber>& prober);

    // The shortest plan with at most maximum_makespan steps. Returns 0 (also
    // when none was found or the search was stopped) or the negative code of
    // a probe, which ends the search.
    sInt_32 solve_Instance(const sMultirobotInstance& instance, sInt_32 maximum_makespan,
                           sOptimalSearchResult& result);

    // The shortest plan below the given plan's makespan, or that plan itself
    // when nothing shorter is found (proven optimal when nothing shorter
    // exists). Pre: plan leads from the initial to the goal arrangement.
    sInt_32 improve_Solution(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                             sOptimalSearchResult& result);

    // The estimated bytes of the direct formula of a makespan, with its
    // solver: its visible variables times their measured share of memory.
    static sUInt_64 estimate_FormulaBytes(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor);

    // Why the last search ended early; NONE when it ran to its end.
    sStopReason get_StopReason() const;
    // The first result file of the last search that held no answer; false for none.
    bool get_UnreadableResult(sUnreadableResult& result) const;

private:
    // The search over the makespans from the lower bound up to below
    // known_feasible, where result may already hold a plan.
    sInt_32 search(const sMultirobotInstance& instance, sInt_32 known_feasible, sOptimalSearchResult& result);
    // The proof of result's makespan confirmed by the other solver.
    sInt_32 certify(const sMultirobotInstance& instance, sOptimalSearchResult& result);

    sOptimalSearchOptions m_options;
    std::shared_ptr<sMakespanProber> m_prober;
    std::shared_ptr<sMakespanProber> m_certifier;
};

} // namespace sMovra

#endif
