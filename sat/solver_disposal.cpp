/*
 * Deletes a solver, preferably off the caller's thread, with exactly one of two branches deleting
 * the released pointer.
 */
#include "sat/solver_disposal.h"

#include <system_error>
#include <thread>

namespace sMovra
{

void sFree_Apart(std::unique_ptr<sSATSolver> solver)
{
    sSATSolver* apart = solver.release();
    try
    {
        std::thread([apart] { delete apart; }).detach();
    }
    catch (const std::system_error&)
    {
        delete apart;
    }
}

} // namespace sMovra
