#ifndef MOVRA_SAT_SOLVER_DISPOSAL_H
#define MOVRA_SAT_SOLVER_DISPOSAL_H

// Freeing a solver that holds a formula of millions of clauses takes a
// second or more (random-32-32-10 with 300 robots: 1.4 s for its corridor
// formula): a search that stops must not make its caller wait for that.

#include <memory>

#include "sat/sat_solver.h"

namespace sMovra
{

// Frees the solver on a detached thread of its own (where no thread can be
// had, here and now). The solver must not be shared: nothing else may touch
// it afterwards, and its destruction must do nothing beyond freeing memory
// (the linked solver's; a program's removes its working files). The process
// may end while it is being freed.
void sFree_Apart(std::unique_ptr<sSATSolver> solver);

} // namespace sMovra

#endif
