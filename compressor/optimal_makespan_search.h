#ifndef MOVRA_COMPRESSOR_OPTIMAL_MAKESPAN_SEARCH_H
#define MOVRA_COMPRESSOR_OPTIMAL_MAKESPAN_SEARCH_H

// The makespan-optimal plan of a whole instance by SAT: makespans are tried
// upward from the lower bound (the largest distance of a robot to its goal)
// until one is satisfiable. At each makespan the direct encoding's corridor
// formula goes first: its model is a plan; after its unsatisfiable answer the
// full formula decides. A makespan is proven optimal when it is the lower
// bound or the full formula one step below it is unsatisfiable.
//
// With several threads, several makespans are probed at once, each probe on
// a worker thread of its own (thread numbers 0 ... n - 1 name its working
// files). A satisfiable makespan stops the probes above it, an unsatisfiable
// one the probes below it.
//
// The compressor given supplies how attempts run: its encoding (the corridor
// applies to ENCODING_DIRECT only), backend, solver path, CPU limit per
// attempt, deadline and working folder. Its deadline and the process-wide
// interruption end the search with the best plan found so far. Decided
// makespans are reported through sReport_Progress; the counters go to the
// phase "optimal_search". Direct formulas too large for the memory budget
// are skipped, so the search goes on upward with corridor formulas only
// (a plan found above a skipped makespan is not proven optimal).

#include "compressor/solution_compressor.h"
#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

#include <string>

namespace sMovra
{

struct sOptimalSearchOptions
{
    // Extra steps a robot may stray from a shortest path in the formula tried
    // first at each makespan; -1: the full formula only.
    sInt_32 m_corridor = 6;
    // Makespans probed at once; at least 1.
    sInt_32 m_thread_Count = 1;
    // Bytes the probes' formulas may take together (shared evenly); a direct
    // formula estimated larger is not built and leaves its makespan
    // undecided. 0: three quarters of what the process may use.
    sUInt_64 m_memory_Budget = 0;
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
    // estimated bytes and the budget of one probe.
    sInt_32 m_outgrown_Makespan = -1;
    sUInt_64 m_outgrown_Bytes = 0;
    sUInt_64 m_memory_Budget = 0;
};

// "the formula for makespan N would take about X GB of memory, more than the
// Y GB at hand": why the search stopped short. Pre: m_outgrown_Makespan >= 0.
std::string sDescribe_OutgrownFormula(const sOptimalSearchResult& result);

class sOptimalMakespanSearch
{
public:
    sOptimalMakespanSearch(const sMultirobotSolutionCompressor& compressor, const sOptimalSearchOptions& options);

    // The shortest plan with at most maximum_makespan steps. Returns 0 (also
    // when none was found or the search was stopped) or the negative code of
    // an attempt, which ends the search.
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
    sStopReason get_StopReason() const { return m_stop_Reason; }
    // The first result file of the last search that held no answer
    // (sMultirobotSolutionCompressor::get_UnreadableResult); false for none.
    bool get_UnreadableResult(sMultirobotSolutionCompressor::UnreadableResult& result) const;

private:
    // The search over the makespans from the lower bound up to below
    // known_feasible, where result may already hold a plan.
    sInt_32 search(const sMultirobotInstance& instance, sInt_32 known_feasible, sOptimalSearchResult& result);

private:
    sMultirobotSolutionCompressor m_compressor;
    sOptimalSearchOptions m_options;
    sStopReason m_stop_Reason;
    bool m_has_Unreadable;
    sMultirobotSolutionCompressor::UnreadableResult m_unreadable;
};

} // namespace sMovra

#endif
