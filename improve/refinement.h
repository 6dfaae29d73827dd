#ifndef MOVRA_IMPROVE_REFINEMENT_H
#define MOVRA_IMPROVE_REFINEMENT_H

// Refinement under one deadline: the configuration planner's first plan and
// its own refinement (a share of the time), spans of the plan replanned by
// the planner under fresh seeds (sSpanReplanner, a share of what is left, in
// every thread), prioritized plans (sPrioritizedPlanner, a share of what is
// left) in place of it when one is better, then, until the deadline, SAT
// neighbourhoods (sNeighbourhoodImprover), the search-based improver
// (sPlanImprover) and, alone, span replanning on the best plan, while a
// share of the time goes to proving lower bounds (sLowerBoundProver); a plan
// the prover finds at its bound replaces the best one. With several threads one proves bounds and
// the others search neighbourhoods on copies of the plan; a change found on
// an older copy is merged only when its robots still stand where it starts
// and ends and the merged plan passes the vacancy check and is better.
//
// Without a deadline refinement ends once neighbourhoods and the improver
// stop finding better plans and the prover has nothing left or has gone a
// while without raising its bound. Better plans and raised bounds are
// reported through the progress hook (stage "refine"). A plan is better in
// the order of the objective; with soc refinement is settled only at the sum
// of the distances.

#include "cost/cost_objective.h"
#include "improve/lower_bound_prover.h"
#include "improve/neighbourhood_improver.h"
#include "improve/plan_paths.h"
#include "improve/span_replanner.h"
#include "search/multirobot_solver.h"
#include "search/robot_tables.h"

#include <atomic>
#include <mutex>

namespace sMovra
{

struct sRefinementOptions
{
    // Seeds the planner and the choice of neighbourhoods.
    sUInt_64 m_seed = 0;
    // Threads improving at once; at least 1.
    sInt_32 m_thread_Count = 1;
    sLowerBoundOptions m_bounds;
    // Without a deadline: neighbourhoods in a row that find nothing before
    // they stop, and seconds the prover may go without raising its bound.
    sInt_32 m_neighbourhood_Patience = 60;
    double m_prover_Patience = 30.0;
    // What a better plan must better: makespan and makespan-then-soc the
    // makespan first, soc the sum of costs first (sIs_Better).
    sCostObjective m_objective = sCostObjective::MAKESPAN;
};

class sMultirobotSolver_Refining : public sMultirobotSolver
{
public:
    using sMultirobotSolver::setup_Solver;
    void setup_Solver(const sRefinementOptions& options) { m_options = options; }
    // True with the best plan found; false with the planner's outcome.
    bool solve_Instance(sMultirobotSolution& solution) override;

    // Of the last plan: no plan has fewer steps than the bound; -1 before one.
    sInt_32 get_ProvenBound() const { return m_bound; }
    sScheduleCost get_PlanCost() const { return m_paths.get_Cost(); }

private:
    // Distances, the neighbour table and the goals the improvers read, and
    // the bound of narrow passages the provers start from.
    void prepare_Tables();
    // Improves by turns in one thread: neighbourhoods, the improver, bounds.
    void improve_Alone(sSpanReplanner& spans, const sDeadline& deadline);
    // One thread proves bounds while the others search neighbourhoods.
    void improve_Together(const sDeadline& deadline);
    // Neighbourhoods (and, for worker 0, the improver) on copies of the plan
    // until the deadline or, without one, until they stop paying.
    void search_Neighbourhoods(sInt_32 worker, const sDeadline& deadline);
    // Bounds until the deadline, the optimum or, without a deadline, a while without progress.
    void prove_Bounds(const sDeadline& deadline);
    // Spans of the plan replanned by the configuration planner for a share
    // of the time, by every thread on copies of the plan; spans serves this
    // thread, the others get their own.
    void replan_Spans(sSpanReplanner& spans, const sDeadline& deadline);
    // Spans on copies of the best plan until the deadline or it is settled; better plans are offered.
    void replan_SpansWith(sSpanReplanner& spans, const sDeadline& deadline);
    // How much span replanning may gain on the best plan, 0 ... 1: its share
    // of the time falls with the plan's gap to its bound (m_bound, or the
    // sum of the distances under soc).
    double span_Room();
    // The span replanner's options for a thread.
    sSpanOptions span_Options(sInt_32 worker) const;
    // Prioritized plans for a share of the time; the best one replaces the plan when better.
    void seed_Prioritized(const sDeadline& deadline);
    // One run of the search-based improver on a copy of the plan; true when it paid.
    bool run_PlanImprover(const sDeadline& deadline);
    // Handles one answer of the prover; false once it has nothing more to do.
    bool take_Progress(sLowerBoundProver& prover, sLowerBoundProver::Progress progress);
    // Merges a change found on a copy of the plan; true when the plan got better.
    bool merge_Change(const sNeighbourhoodChange& change);
    // Takes a plan found elsewhere when it is better.
    bool offer_Plan(const sMultirobotSolution& plan);
    // The best plan as it stands (a copy), its cost and whether it is proven optimal.
    sPlanPaths copy_Plan();
    bool is_Settled();
    // The neighbourhoods' options for a seed.
    sNeighbourhoodOptions neighbourhood_Options(sUInt_64 seed) const;

    sRefinementOptions m_options;
    sRobotTables m_tables;
    std::vector<sInt_32> m_distances; // robot -> hops from its start to its goal
    sInt_64 m_distance_Sum = 0;
    sLowerBoundOptions m_bounds; // the options' with the bound of narrow passages (sCalc_CutBound) known

    std::mutex m_mutex; // guards m_paths and m_bound while threads run
    sPlanPaths m_paths;
    sInt_32 m_bound = -1;
    std::atomic<bool> m_prover_Done{false};
};

} // namespace sMovra

#endif
