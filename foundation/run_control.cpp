/*
 * Holds one atomic flag for the whole process, -1 while nothing was requested and otherwise the
 * signal number or 0, and measures deadlines against the wall clock. sCheck_Stop combines both
 * into one answer that loops can poll.
 */
#include "foundation/run_control.h"

#include "foundation/phase_statistics.h"

#include <atomic>

namespace sMovra
{

namespace
{

// Lock-free, so a signal handler may store into it.
std::atomic<int> s_interrupt_Signal(-1);
static_assert(std::atomic<int>::is_always_lock_free, "the interrupt flag must be usable from signal handlers");

} // namespace

void sRequest_Interrupt(int signal_number)
{
    int expected = -1;
    // Stores only over -1, so after signal 2 a later 15 leaves the 2 in place until
    // sClear_Interrupt.
    s_interrupt_Signal.compare_exchange_strong(expected, signal_number > 0 ? signal_number : 0);
}

bool sIs_Interrupted()
{
    return s_interrupt_Signal.load() >= 0;
}

int sGet_InterruptSignal()
{
    const int signal_number = s_interrupt_Signal.load();
    return signal_number > 0 ? signal_number : 0;
}

void sClear_Interrupt()
{
    s_interrupt_Signal.store(-1);
}

sDeadline sDeadline::after(double seconds)
{
    sDeadline deadline;
    if (seconds >= 0.0)
    {
        // With the clock at 1000, after(5) stores 1005, and seconds_Left gives 2 at 1003.
        deadline.m_at = sGet_WC_Seconds() + seconds;
    }
    return deadline;
}

double sDeadline::seconds_Left() const
{
    return is_Set() ? m_at - sGet_WC_Seconds() : 1e18;
}

sDeadline sDeadline::earliest(const sDeadline& other) const
{
    if (!is_Set())
    {
        return other;
    }
    return other.is_Set() && other.m_at < m_at ? other : *this;
}

sStopReason sCheck_Stop(const sDeadline& deadline)
{
    if (sIs_Interrupted())
    {
        return sStopReason::INTERRUPT;
    }
    return deadline.has_Passed() ? sStopReason::DEADLINE : sStopReason::NONE;
}

} // namespace sMovra
