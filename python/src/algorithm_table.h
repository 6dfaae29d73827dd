#ifndef MOVRA_PYTHON_ALGORITHM_TABLE_H
#define MOVRA_PYTHON_ALGORITHM_TABLE_H

// The search algorithms and heuristics that solve() offers, one row each.
// The first algorithm is the default. A new solver of the library is one more
// row here; its docstring, the module's ALGORITHMS and the validation of
// solve()'s argument all come from the table.

#include "compressor/solver_sat.h"
#include "search/astar_heuristic.h"
#include "search/multirobot_solver.h"

#include <memory>
#include <string>
#include <vector>

namespace sMovra
{
namespace python
{

// The settings rows may use; mrp solve has the same defaults.
struct sSolveSettings
{
    sAstarHeuristic* m_heuristic = nullptr; // the caller's, outliving the solver
    sInt_32 m_window = 32;                  // whcastar's window size
    sInt_32 m_iterations = 10000;           // most windows whcastar may plan
    sInt_32 m_depth_Limit = 64;             // id and idastar; -1 for none
    sUInt_64 m_seed = 0;                    // lacam's tie-breaking
    bool m_refine = false;                  // lacam: keep improving until a limit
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
};

struct sHeuristic
{
    const char* m_name;
    const char* m_summary;
    std::unique_ptr<sAstarHeuristic> (*m_make)();
};

const std::vector<sAlgorithm>& sAlgorithms();
const std::vector<sHeuristic>& sHeuristics();

// The row of that name; nullptr when there is none.
const sAlgorithm* sFind_Algorithm(const std::string& name);
const sHeuristic* sFind_Heuristic(const std::string& name);

} // namespace python
} // namespace sMovra

#endif
