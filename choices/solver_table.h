#ifndef MOVRA_CHOICES_SOLVER_TABLE_H
#define MOVRA_CHOICES_SOLVER_TABLE_H

// The toolkit's choices by name, one table each, for every front end (mrp,
// its campaigns, the Python module) to offer, check and build from: the
// search algorithms and their heuristics here, the compressor's methods and
// encodings in compressor/compressor_choices.h (included), and the SAT
// solvers. A new solver is one more row; no front end keeps a list of its own.

#include "compressor/compressor_choices.h"
#include "compressor/solver_sat.h"
#include "cost/cost_objective.h"
#include "search/astar_heuristic.h"
#include "search/multirobot_solver.h"

#include <memory>
#include <string>
#include <vector>

namespace sMovra
{

// What the rows' makers may read; the defaults are those of mrp solve.
struct sSolveSettings
{
    sAstarHeuristic* m_heuristic = nullptr; // the caller's, outliving the solver
    sInt_32 m_window = 32;                  // whcastar's window size
    sInt_32 m_iterations = 10000;           // most windows whcastar may plan
    sInt_32 m_depth_Limit = 64;             // id and idastar; -1 for none
    sUInt_64 m_seed = 0;                    // lacam's tie-breaking
    bool m_refine = false;                  // lacam: keep improving until a limit
    sInt_32 m_thread_Count = 1;             // lacam: threads improving at once (refine), else seeds planned at once
    sCostObjective m_objective = sCostObjective::MAKESPAN; // lacam's refinement: what a better plan betters
    sSATSolverOptions m_sat;                // sat: the solver, its folder and the search's options
};

struct sAlgorithm
{
    const char* m_name;
    const char* m_summary;
    std::unique_ptr<sMultirobotSolver> (*m_make)(const sSolveSettings& settings);
    // Asks a SAT solver: the caller fills m_sat, and the solver made is an
    // sMultirobotSolver_SAT.
    bool m_asks_SAT = false;
    // Honours refine (sMultirobotSolver_Refining), and with it the objective.
    bool m_refines = false;
};

struct sHeuristic
{
    const char* m_name;
    const char* m_summary;
    std::unique_ptr<sAstarHeuristic> (*m_make)();
};

// The first algorithm is the default.
const std::vector<sAlgorithm>& sAlgorithms();
const std::vector<sHeuristic>& sHeuristics();
// The heuristic used when none is named.
extern const char* const sDEFAULT_HEURISTIC;

// The row of that name; nullptr when there is none.
const sAlgorithm* sFind_Algorithm(const std::string& name);
const sHeuristic* sFind_Heuristic(const std::string& name);

// The names joined by separator ("a|b|c" for option tables, "a, b, c" for messages).
std::string sJoin_AlgorithmNames(const char* separator);
std::string sJoin_HeuristicNames(const char* separator);

// The word that selects the SAT solver linked into the toolkit (CaDiCaL);
// any other word names a program with minisat's command line.
extern const char* const sBUILTIN_SAT_SOLVER;
// The solver every command and call uses unless told otherwise: the linked one.
extern const char* const sDEFAULT_SAT_SOLVER;

} // namespace sMovra

#endif
