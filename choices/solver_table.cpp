/*
 * Builds solvers and heuristics from two tables whose rows pair a name and a help text with the
 * address of a factory function. A caller picks a row by name and calls its factory, which creates
 * the concrete solver, hands it the settings it uses through setup_Solver and returns it under the
 * base type. Lookup and the joined name lists read the same tables, so a new row reaches both at
 * once.
 */
#include "choices/solver_table.h"

#include "foundation/named_rows.h"
#include "improve/refinement.h"
#include "search/solver_astar.h"
#include "search/solver_hcastar.h"
#include "search/solver_id.h"
#include "search/seed_portfolio.h"
#include "search/solver_lacam.h"
#include "search/solver_whcastar.h"

#include <algorithm>

namespace sMovra
{

namespace
{

// Instantiated per solver type, so that each instance has the one signature the table's rows
// store.
template <typename Solver> std::unique_ptr<sMultirobotSolver> with_Heuristic(const sSolveSettings& settings)
{
    auto solver = std::make_unique<Solver>();
    solver->setup_Solver(settings.m_heuristic);
    return solver;
}

// Picks one of three solvers, and the order of the tests matters: refinement comes first and takes
// the thread count itself, so with refine set the seed portfolio is never built. With 4 threads
// and no refine the result is a portfolio of 4 runs; with 1 or fewer, a single solver. The
// objective is passed on only when refining.
std::unique_ptr<sMultirobotSolver> make_LaCAM(const sSolveSettings& settings)
{
    if (settings.m_refine)
    {
        auto refining = std::make_unique<sMultirobotSolver_Refining>();
        sRefinementOptions options;
        options.m_seed = settings.m_seed;
        // A thread count of 0 or below becomes 1 here; the branches below need no such clamp,
        // since they reach the portfolio only above 1.
        options.m_thread_Count = std::max(1, settings.m_thread_Count);
        options.m_objective = settings.m_objective;
        refining->setup_Solver(options);
        return refining;
    }
    if (settings.m_thread_Count > 1)
    {
        auto portfolio = std::make_unique<sMultirobotSolver_SeedPortfolio>();
        sSeedPortfolioOptions options;
        options.m_run_Count = settings.m_thread_Count;
        options.m_seed = settings.m_seed;
        portfolio->setup_Solver(options);
        return portfolio;
    }
    auto solver = std::make_unique<sMultirobotSolver_LaCAM>();
    sLaCAMOptions options;
    options.m_seed = settings.m_seed;
    options.m_refine = settings.m_refine;
    solver->setup_Solver(options);
    return solver;
}

std::unique_ptr<sMultirobotSolver> make_WHCAstar(const sSolveSettings& settings)
{
    auto solver = std::make_unique<sMultirobotSolver_WHCAstar>();
    solver->setup_Solver(settings.m_heuristic, settings.m_window, settings.m_iterations);
    return solver;
}

// Passes on the depth limit alone, so a heuristic chosen in the settings has no effect here.
std::unique_ptr<sMultirobotSolver> make_ID(const sSolveSettings& settings)
{
    auto solver = std::make_unique<sMultirobotSolver_ID>();
    solver->setup_Solver(settings.m_depth_Limit);
    return solver;
}

std::unique_ptr<sMultirobotSolver> make_IDAstar(const sSolveSettings& settings)
{
    // Takes the depth limit before the heuristic, unlike the windowed solver, whose heuristic
    // comes first.
    auto solver = std::make_unique<sMultirobotSolver_IDAstar>();
    solver->setup_Solver(settings.m_depth_Limit, settings.m_heuristic);
    return solver;
}

// Reads nothing but m_sat: the general seed, thread count and depth limit do not reach this solver
// from here.
std::unique_ptr<sMultirobotSolver> make_SAT(const sSolveSettings& settings)
{
    auto solver = std::make_unique<sMultirobotSolver_SAT>();
    solver->setup_Solver(settings.m_sat);
    return solver;
}

template <typename Heuristic> std::unique_ptr<sAstarHeuristic> make_Heuristic()
{
    return std::make_unique<Heuristic>();
}

} // namespace

// Must stay equal to a row name in sHeuristics, so rename both together.
const char* const sDEFAULT_HEURISTIC = "distance";
const char* const sBUILTIN_SAT_SOLVER = "builtin";
const char* const sDEFAULT_SAT_SOLVER = sBUILTIN_SAT_SOLVER;

const std::vector<sAlgorithm>& sAlgorithms()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid. Rows that leave out the trailing flags get the defaults of sAlgorithm.
    static const std::vector<sAlgorithm> algorithms = {
        {"lacam", "complete configuration search; with refine, keeps improving the makespan, then the sum of "
                  "costs (objective soc: the sum of costs first), until the time limit",
         &make_LaCAM, false, true},
        {"astar", "A* over whole arrangements, one move per step (small instances only)",
         &with_Heuristic<sMultirobotSolver_Astar>},
        {"hcastar", "cooperative A*: robots planned one after another against a reservation table",
         &with_Heuristic<sMultirobotSolver_HCAstar>},
        {"whcastar", "windowed cooperative A*: robots planned in windows of `window` steps", &make_WHCAstar},
        {"id", "iterative deepening on the number of moves, up to `depth_limit` (tiny instances only)", &make_ID},
        {"idastar", "iterative-deepening A*, up to `depth_limit` (small instances only)", &make_IDAstar},
        {"sat", "the makespan-optimal plan by SAT: makespans tried upward from the lower bound, each with "
                "the corridor formula first; the plan tells whether it is proven optimal",
         &make_SAT, true},
    };
    return algorithms;
}

const std::vector<sHeuristic>& sHeuristics()
{
    static const std::vector<sHeuristic> heuristics = {
        {"trivial", "always 0", &make_Heuristic<sAstarHeuristic_Trivial>},
        {"placement", "the number of robots off their goals", &make_Heuristic<sAstarHeuristic_Placement>},
        {"distance", "the sum of the robots' distances to their goals", &make_Heuristic<sAstarHeuristic_Distance>},
    };
    return heuristics;
}

const sAlgorithm* sFind_Algorithm(const std::string& name)
{
    return sFind_NamedRow(sAlgorithms(), name);
}

const sHeuristic* sFind_Heuristic(const std::string& name)
{
    return sFind_NamedRow(sHeuristics(), name);
}

std::string sJoin_AlgorithmNames(const char* separator)
{
    return sJoin_RowNames(sAlgorithms(), separator);
}

std::string sJoin_HeuristicNames(const char* separator)
{
    return sJoin_RowNames(sHeuristics(), separator);
}

} // namespace sMovra
