#ifndef MOVRA_SEARCH_MULTIROBOT_SOLVER_H
#define MOVRA_SEARCH_MULTIROBOT_SOLVER_H

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

namespace sMovra
{

// Common base of the search solvers. Calling order: construct, the solver's own
// setup_Solver(parameters), setup_Instance(instance), solve_Instance(solution)
// with an empty solution. One object serves one instance.
class sMultirobotSolver
{
public:
    sMultirobotSolver() : m_expansion_Count(0) {}
    // Solvers are handed around through this base, so they must be deletable through it.
    virtual ~sMultirobotSolver() {}

    // Does nothing; solvers with parameters add their own overload.
    virtual void setup_Solver() {}
    // Keeps a private copy of the instance's graph and arrangements.
    virtual void setup_Instance(const sMultirobotInstance& instance);
    // True when a solution was found and its moves were added to solution.
    virtual bool solve_Instance(sMultirobotSolution& solution) = 0;

    sMultirobotInstance m_instance;
    // States expanded by the last solve_Instance, for measurements.
    sUInt_64 m_expansion_Count;
};

} // namespace sMovra

#endif
