#ifndef MOVRA_FOUNDATION_RUN_CONTROL_H
#define MOVRA_FOUNDATION_RUN_CONTROL_H

// When long work has to stop early: a process-wide interruption (a signal,
// a host's Ctrl-C) and a per-task wall-clock deadline. Long loops ask
// sCheck_Stop between their steps; nothing here ever waits.

namespace sMovra
{

enum class sStopReason
{
    NONE = 0,
    DEADLINE = 1,
    INTERRUPT = 2
};

// Records an interruption and the signal that caused it (0 for none).
// Async-signal-safe: a signal handler may call it. The first signal is kept.
void sRequest_Interrupt(int signal_number);
bool sIs_Interrupted();
// The signal of the first request since the last clear, 0 without one.
int sGet_InterruptSignal();
// Forgets the interruption, so that a long-lived host can start new work.
void sClear_Interrupt();

// A point in wall-clock time (the clock of sGet_WC_Seconds), or none.
class sDeadline
{
public:
    // No deadline.
    sDeadline() : m_at(-1.0) {}
    // seconds from now; a negative value means no deadline.
    static sDeadline after(double seconds);

    bool is_Set() const { return m_at >= 0.0; }
    // Seconds until the deadline (negative once passed); a huge value without one.
    double seconds_Left() const;
    bool has_Passed() const { return is_Set() && seconds_Left() <= 0.0; }
    // The earlier of the two.
    sDeadline earliest(const sDeadline& other) const;

    double m_at;
};

// Interruption first, then the deadline.
sStopReason sCheck_Stop(const sDeadline& deadline);
// Whether an interruption or the deadline says to stop now.
inline bool sMust_Stop(const sDeadline& deadline)
{
    return sCheck_Stop(deadline) != sStopReason::NONE;
}

} // namespace sMovra

#endif
