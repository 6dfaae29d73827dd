#ifndef MOVRA_COMPRESSOR_SOLVER_SAT_H
#define MOVRA_COMPRESSOR_SOLVER_SAT_H

// The whole-instance optimal SAT search (optimal/optimal_search.h, direct
// encoding) behind the search solvers' interface, so that front ends run it
// like any planner: set_Limits' deadline ends it with the best plan so far,
// and so does an interruption. The state cap does not apply.

#include "optimal/optimal_search.h"
#include "compressor/solution_compressor.h"
#include "search/multirobot_solver.h"

#include <string>

namespace sMovra
{

struct sSATSolverOptions
{
    // The linked solver by default; BACKEND_PROGRAM runs m_solver_Path.
    sMultirobotSolutionCompressor::Backend m_backend = sMultirobotSolutionCompressor::BACKEND_BUILTIN;
    // The program's path (BACKEND_PROGRAM only), as the shell is to run it.
    std::string m_solver_Path;
    // The folder whose "compress" holds a program's working files; empty:
    // the current directory. The linked solver writes none.
    std::string m_working_Folder;
    // CPU seconds per solver call; -1: no limit.
    sInt_32 m_cpu_Limit = -1;
    // Extra steps per robot in the widest corridor formula tried before the
    // full one at each makespan;
    // -1: the full formula only.
    sInt_32 m_corridor = 6;
    // Makespans probed at once; at least 1.
    sInt_32 m_thread_Count = 1;
    // The largest makespan tried.
    sInt_32 m_max_Makespan = 1000;
    // The proof confirmed by the other solver (sOptimalSearchOptions::m_certify).
    bool m_certify = false;
};

class sMultirobotSolver_SAT : public sMultirobotSolver
{
public:
    using sMultirobotSolver::setup_Solver;
    virtual void setup_Solver(const sSATSolverOptions& options);
    // True with the shortest plan up to m_max_Makespan steps, or with the
    // best one found before a stop (get_StopReason tells). False with the
    // outcome telling why: NO_SOLUTION (some robot cannot reach its goal),
    // GAVE_UP (none up to m_max_Makespan, or get_Status failed), TIME_LIMIT
    // or INTERRUPTED. The first unreadable answer of a solver program ends
    // the search (get_UnreadableResult).
    bool solve_Instance(sMultirobotSolution& solution) override;

    // The last search's lower bound, makespan and whether it is proven optimal.
    const sOptimalSearchResult& get_Result() const { return m_result; }
    // 0, or the negative code of the attempt that ended the last search.
    sInt_32 get_Status() const { return m_status; }
    // Why the last search ended early; NONE when it ran to its end.
    sStopReason get_StopReason() const { return m_stop_Reason; }
    // The first result file of the last search that held no answer; false for none.
    bool get_UnreadableResult(sMultirobotSolutionCompressor::UnreadableResult& result) const;

private:
    sSATSolverOptions m_options;
    sOptimalSearchResult m_result;
    sInt_32 m_status = 0;
    sStopReason m_stop_Reason = sStopReason::NONE;
    bool m_has_Unreadable = false;
    sMultirobotSolutionCompressor::UnreadableResult m_unreadable;
};

} // namespace sMovra

#endif
