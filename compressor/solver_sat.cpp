/*
 * Runs the optimal SAT search on the solver's instance and translates how it ended into the
 * outcome that the search solvers share. The stored options and the deadline from the limits are
 * copied into a fresh search for each call. Its result, status, stop reason and unreadable answer
 * stay in members, which the getters read until the next solve_Instance replaces them.
 */
#include "compressor/solver_sat.h"

namespace sMovra
{

void sMultirobotSolver_SAT::setup_Solver(const sSATSolverOptions& options)
{
    m_options = options;
}

bool sMultirobotSolver_SAT::get_UnreadableResult(
    sMultirobotSolutionCompressor::UnreadableResult& result) const
{
    if (m_has_Unreadable)
    {
        result = m_unreadable;
    }
    return m_has_Unreadable;
}

bool sMultirobotSolver_SAT::solve_Instance(sMultirobotSolution& solution)
{
    m_expansion_Count = 0;
    sOptimalSearchOptions search_options;
    search_options.m_solver.m_linked = m_options.m_backend == sMultirobotSolutionCompressor::BACKEND_BUILTIN;
    search_options.m_solver.m_program_Path = m_options.m_solver_Path;
    search_options.m_solver.m_working_Folder = m_options.m_working_Folder;
    search_options.m_cpu_Limit = m_options.m_cpu_Limit;
    search_options.m_deadline = m_limits.m_deadline;
    // An answer that cannot be read would read the same at every makespan.
    search_options.m_stop_At_Unreadable = true;
    search_options.m_corridor = m_options.m_corridor;
    search_options.m_thread_Count = m_options.m_thread_Count;
    search_options.m_certify = m_options.m_certify;
    search_options.m_plan_Share = sOptimalSearchOptions::SOLVE_PLAN_SHARE;
    sOptimalSearch search(search_options);
    m_status = search.solve_Instance(m_instance, m_options.m_max_Makespan, m_result);
    m_stop_Reason = search.get_StopReason();
    m_has_Unreadable = search.get_UnreadableResult(m_unreadable);

    const bool failed = m_status != 0 || m_has_Unreadable;
    // A stop is no failure here, so a plan found before the deadline still counts as SOLVED.
    if (!failed && m_result.m_makespan >= 0)
    {
        solution = m_result.m_solution;
        m_outcome = sSearchOutcome::SOLVED;
        return true;
    }
    // The first match wins: failure, then stop, then bound. With neither failure nor stop, a lower
    // bound of -1 gives NO_SOLUTION, while 12 gives GAVE_UP.
    m_outcome = failed                               ? sSearchOutcome::GAVE_UP
                : m_stop_Reason != sStopReason::NONE ? sOutcome_Of(m_stop_Reason)
                : m_result.m_lower_Bound < 0         ? sSearchOutcome::NO_SOLUTION
                                                     : sSearchOutcome::GAVE_UP;
    return false;
}

} // namespace sMovra
