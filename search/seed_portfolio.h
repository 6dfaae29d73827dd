#ifndef MOVRA_SEARCH_SEED_PORTFOLIO_H
#define MOVRA_SEARCH_SEED_PORTFOLIO_H

// The configuration planner's first plans under several seeds at once, the
// best one kept. Its seed only breaks ties, yet the first plans of different
// seeds differ widely in makespan, so the best of a few is much better than
// one of them at the price of threads rather than time.

#include "search/multirobot_solver.h"

#include <functional>
#include <memory>

namespace sMovra
{

struct sSeedPortfolioOptions
{
    // Runs at once, under the seeds m_seed, m_seed + 1, ..., m_seed +
    // m_run_Count - 1; at least 1.
    sInt_32 m_run_Count = 2;
    sUInt_64 m_seed = 0;
    // Once a run has a plan, t seconds after the start, the others may go on
    // until max(m_grace_Factor * t, m_grace_Floor) seconds after the start;
    // then they are cut, so that a stalled seed never holds the plan up.
    double m_grace_Factor = 3.0;
    double m_grace_Floor = 0.2;
};

// Makes the planner of one run for its seed, set up but for limits and the
// instance. Its search must stop soon once m_limits.m_cut is set.
typedef std::function<std::unique_ptr<sMultirobotSolver>(sUInt_64 seed)> sSeededSolverMaker;

// The configuration planner (sMultirobotSolver_LaCAM, without refinement and
// without its own reports) under seed.
std::unique_ptr<sMultirobotSolver> sMake_SeededLaCAM(sUInt_64 seed);

// Runs of one planner under consecutive seeds, each on a thread of its own
// with its own copy of the instance. The planners are made before the
// threads start; those that are the configuration planner read one table of
// the goals' distances, filled beforehand on the portfolio's threads, rather
// than each computing its own (same plans, one copy of the rows). The plan kept is the best one by the
// makespan, then the sum of costs, with ties the lowest seed; when every run
// ends it is the same for the same instance, seed and run count, and never
// worse than that of the run under m_seed alone. A run cut by the grace
// counts for nothing, so with a cut the plan may depend on timing.
//
// Limits: every run has the portfolio's deadline and state cap, and for the
// portfolio's duration the process's memory limit (sGet_MemoryLimit) is
// lowered to its share, limit / m_run_Count (sMemoryLimitScope). An
// interruption ends every run, like the deadline, each at its next look;
// the best plan found by then is kept. A run that proves there is no plan
// (NO_SOLUTION) ends the others at once. The limits' own m_cut is not passed
// on: the portfolio cuts its runs itself.
//
// Outcome: SOLVED with the best plan; without any plan NO_SOLUTION when a
// run proved it, else the outcome of the run under m_seed. Each better plan
// is reported through the progress hook (stage "lacam") as runs end.
class sMultirobotSolver_SeedPortfolio : public sMultirobotSolver
{
public:
    using sMultirobotSolver::setup_Solver;
    void setup_Solver(const sSeedPortfolioOptions& options, sSeededSolverMaker maker = sMake_SeededLaCAM);
    bool solve_Instance(sMultirobotSolution& solution) override;

private:
    sSeedPortfolioOptions m_options;
    sSeededSolverMaker m_maker;
};

} // namespace sMovra

#endif
