/*
 * Holds what the solvers share about limits: the CPU limit for a call, and the watch on time and
 * cancellation while clauses are added. A limit hit in accept_Clause() is remembered, and
 * begin_Call() reports it at each later call, because the formula is then incomplete. From
 * begin_Call(), SATISFIABLE only means that the call may go on.
 */
#include "sat/sat_solver.h"

#include <algorithm>
#include <cmath>

namespace sMovra
{

sInt_32 sSATLimits::calc_EffectiveCPULimit() const
{
    if (!m_deadline.is_Set())
    {
        return m_cpu_Seconds;
    }
    const double left = std::ceil(m_deadline.seconds_Left());
    // With 2.3 seconds left and a CPU limit of 10 the result is 3; a passed deadline still gives
    // 1.
    const sInt_32 left_limit = left < 1.0 ? 1 : left > 1e9 ? 1000000000 : sInt_32(left);
    return m_cpu_Seconds == -1 ? left_limit : std::min(m_cpu_Seconds, left_limit);
}

void sSATSolver::watch_Intake(const Limits& limits)
{
    m_intake_Limits = limits;
    m_watching = true;
}

bool sSATSolver::accept_Clause()
{
    if (!m_watching)
    {
        return true;
    }
    if (is_Closed())
    {
        return false;
    }
    if (m_intake_Limits.m_cancel != nullptr && m_intake_Limits.m_cancel->load(std::memory_order_relaxed))
    {
        m_intake_Cancelled = true;
        return false;
    }
    if (sIs_Interrupted())
    {
        m_intake_Stop = sStopReason::INTERRUPT;
        return false;
    }
    // The clock costs more than a clause: looked at now and then, which at
    // millions of clauses a second is still every few milliseconds.
    const unsigned CLOCK_PERIOD = 4095;
    if ((m_intake_Count++ & CLOCK_PERIOD) == 0 && m_intake_Limits.m_deadline.has_Passed())
    {
        m_intake_Stop = sStopReason::DEADLINE;
        return false;
    }
    return true;
}

sSATSolver::Answer sSATSolver::begin_Call()
{
    m_stop_Reason = sStopReason::NONE;
    m_status = 0;
    if (m_intake_Cancelled)
    {
        return CANCELLED;
    }
    if (m_intake_Stop != sStopReason::NONE)
    {
        m_stop_Reason = m_intake_Stop;
        return STOPPED;
    }
    return SATISFIABLE;
}

} // namespace sMovra
