#ifndef MOVRA_COMPRESSOR_BUILTIN_SAT_SOLVER_H
#define MOVRA_COMPRESSOR_BUILTIN_SAT_SOLVER_H

// The linked SAT solver under its former name; new code includes
// sat/linked_sat_solver.h (sLinkedSATSolver) or sat/sat_solver.h.

#include "sat/linked_sat_solver.h"

namespace sMovra
{

typedef sLinkedSATSolver sBuiltinSATSolver;

} // namespace sMovra

#endif
