#ifndef MOVRA_OPTIMAL_DIRECT_PROBER_H
#define MOVRA_OPTIMAL_DIRECT_PROBER_H

// The optimal search's probes with the direct encoding: each formula goes
// straight into a fresh solver of the chosen kind (no text where the linked
// solver is asked), a stop while it goes in ends it there, and a satisfiable
// answer's model is decoded and checked move by move before it counts.

#include <mutex>

#include "optimal/makespan_prober.h"
#include "sat/sat_choice.h"

namespace sMovra
{

class sDirectProber : public sMakespanProber
{
public:
    // limits: the CPU seconds of one call and the deadline of all of them.
    // stop_at_unreadable: the first unreadable answer stops all further probes.
    sDirectProber(const sSATBackendChoice& solver, const sSATLimits& limits, bool stop_at_unreadable);

    sProbeOutcome probe(const sMultirobotInstance& instance, const sProbeRequest& request) override;
    sUInt_64 estimate_Bytes(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor) const override;
    void reset() override;
    bool is_Stopped() const override;
    sStopReason get_StopReason() const override;
    bool get_Unreadable(sUnreadableResult& result) const override;

    const sSATBackendChoice& get_Solver() const { return m_solver; }

    // The estimated bytes of the direct formula of a makespan, with its
    // solver: its visible variables times their measured share of memory.
    static sUInt_64 estimate_FormulaBytes(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor);

private:
    // One formula: SATISFIABLE with a checked plan, UNSATISFIABLE,
    // UNDECIDED or STOPPED, or a failure status. A narrow corridor (not the
    // widest of the request) gets about as much CPU time as its build took.
    sProbeOutcome decide(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor, bool narrow,
                         const sProbeRequest& request);
    void note_Stop(sStopReason reason);
    void note_Unreadable(const sUnreadableResult& result);

    sSATBackendChoice m_solver;
    sSATLimits m_limits;
    bool m_stop_At_Unreadable;
    mutable std::mutex m_mutex;
    sStopReason m_stop_Reason = sStopReason::NONE;
    bool m_has_Unreadable = false;
    sUnreadableResult m_unreadable;
};

} // namespace sMovra

#endif
