#ifndef MOVRA_SAT_SAT_SOLVER_H
#define MOVRA_SAT_SAT_SOLVER_H

// Asking a SAT solver: a formula goes in clause by clause (the solver is a
// clause sink, so encoders feed it directly), solve() decides it within
// limits, a model comes back. Two implementations: the solver linked into
// the toolkit (sLinkedSATSolver, in memory, incremental) and a solver
// program run through working files (sProgramSATSolver).
//
// Incremental use: clauses may be added after a call and the formula decided
// again; assumptions are literals taken as true for one call only. A solver
// that keeps what it learnt between calls says so (keeps_Learning).
//
// Stops: the limits given to watch_Intake are looked at while clauses go
// in; once one is reached the solver takes no further clause (is_Closed, so
// encoders may end early) and the next solve() answers at once.

#include <atomic>
#include <string>
#include <vector>

#include "cnf/clause_sink.h"
#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "sat/sat_status.h"

namespace sMovra
{

struct sSATLimits
{
    // CPU seconds of one call; -1: none.
    sInt_32 m_cpu_Seconds = -1;
    // No call runs past this point in time.
    sDeadline m_deadline;
    // Raised by another thread when the answer is no longer wanted.
    const std::atomic<bool>* m_cancel = nullptr;

    // m_cpu_Seconds, capped by the seconds left before the deadline (at
    // least 1) when a deadline is set.
    sInt_32 calc_EffectiveCPULimit() const;
};

class sSATSolver : public sClauseSink
{
public:
    enum Answer
    {
        SATISFIABLE,
        UNSATISFIABLE,
        // The CPU limit ran out, or a program answered INDET.
        UNDECIDED,
        // The deadline passed or an interruption was requested (get_StopReason).
        STOPPED,
        // The caller's cancel flag was raised.
        CANCELLED,
        // No answer could be had: get_Status tells why (0 for a program's
        // unrecognised answer word; find_Unreadable).
        FAILED
    };

    typedef sSATLimits Limits;

    sSATSolver() = default;
    sSATSolver(const sSATSolver&) = delete;
    sSATSolver& operator=(const sSATSolver&) = delete;

    // Variables 1 ... count exist even if no clause names them.
    virtual void reserve_Variables(sInt_32 count) = 0;

    // Decides the clauses added so far with the assumptions taken as true
    // for this call. Limits are looked at often enough that the call returns
    // soon after one is reached.
    virtual Answer solve(const Limits& limits, const std::vector<sInt_32>& assumptions) = 0;
    Answer solve(const Limits& limits) { return solve(limits, std::vector<sInt_32>()); }

    // After SATISFIABLE: one literal per variable 1 ... variable_count,
    // positive for true; variables the solver never heard of are false.
    virtual std::vector<sInt_32> get_Model(sInt_32 variable_count) const = 0;

    // After UNSATISFIABLE under assumptions: whether the assumption was among
    // those the refutation used (true when the solver cannot tell).
    virtual bool is_FailedAssumption(sInt_32 literal) const = 0;

    // Whether clauses learnt in one call help the next.
    virtual bool keeps_Learning() const = 0;

    // What the solver is, for messages: "builtin" or the program's path.
    virtual std::string get_Name() const = 0;

    // After FAILED because a program's answer could not be read (its word,
    // or no result file): the command and what the file held; else null.
    virtual const sUnreadableResult* find_Unreadable() const { return nullptr; }

    // The limits looked at while clauses go in (see above); none by default.
    void watch_Intake(const Limits& limits);
    bool is_Closed() const override { return m_intake_Stop != sStopReason::NONE || m_intake_Cancelled; }

    // DEADLINE or INTERRUPT after STOPPED, NONE otherwise.
    sStopReason get_StopReason() const { return m_stop_Reason; }
    // After FAILED: the negative status code (sat/sat_status.h); 0 otherwise.
    sInt_32 get_Status() const { return m_status; }

protected:
    // False once the intake is closed; the caller then drops the clause.
    bool accept_Clause();
    // STOPPED or CANCELLED when the intake closed (with the stop reason
    // set), else SATISFIABLE as "go on"; clears the last call's outcome.
    Answer begin_Call();

    sStopReason m_stop_Reason = sStopReason::NONE;
    sInt_32 m_status = 0;

private:
    Limits m_intake_Limits;
    bool m_watching = false;
    sStopReason m_intake_Stop = sStopReason::NONE;
    bool m_intake_Cancelled = false;
    unsigned m_intake_Count = 0;
};

} // namespace sMovra

#endif
