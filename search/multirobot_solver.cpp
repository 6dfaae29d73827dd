/*
 * Keeps the stop state of a search. begin_Search clears the flag, and is_LimitReached or
 * stop_Search sets it together with an outcome. end_Search then reads it to settle the final
 * outcome.
 */
#include "search/multirobot_solver.h"

namespace sMovra
{

void sMultirobotSolver::setup_Instance(const sMultirobotInstance& instance)
{
    m_instance.m_environment = instance.m_environment;
    m_instance.m_initial_arrangement = instance.m_initial_arrangement;
    m_instance.m_goal_arrangement = instance.m_goal_arrangement;
}

void sMultirobotSolver::begin_Search()
{
    m_expansion_Count = 0;
    m_limit_Reached = false;
}

bool sMultirobotSolver::is_LimitReached(sUInt_64 stored_states)
{
    if (m_expansion_Count % CHECK_PERIOD == 0)
    {
        sStopReason stop = sCheck_Stop(m_limits.m_deadline);
        if (stop == sStopReason::NONE && m_limits.m_cut != nullptr && m_limits.m_cut->load())
        {
            stop = sStopReason::DEADLINE;
        }
        if (stop != sStopReason::NONE)
        {
            m_outcome = sOutcome_Of(stop);
            m_limit_Reached = true;
        }
    }
    // Skipped once stopped, so STATE_LIMIT cannot replace a deadline's outcome. A cap of 0 means
    // none; a cap of 500 stops at 500 stored states.
    if (!m_limit_Reached && m_limits.m_max_States > 0 && stored_states >= m_limits.m_max_States)
    {
        m_outcome = sSearchOutcome::STATE_LIMIT;
        m_limit_Reached = true;
    }
    return m_limit_Reached;
}

void sMultirobotSolver::stop_Search(sSearchOutcome outcome)
{
    m_outcome = outcome;
    m_limit_Reached = true;
}

bool sMultirobotSolver::end_Search(bool found, sSearchOutcome failure)
{
    // Tested before the flag, so a solution found after a limit was reached still reports SOLVED.
    if (found)
    {
        m_outcome = sSearchOutcome::SOLVED;
    }
    else if (!m_limit_Reached)
    {
        m_outcome = failure;
    }
    return found;
}

} // namespace sMovra
