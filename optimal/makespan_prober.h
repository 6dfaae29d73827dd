#ifndef MOVRA_OPTIMAL_MAKESPAN_PROBER_H
#define MOVRA_OPTIMAL_MAKESPAN_PROBER_H

// What the optimal search asks at one makespan: whether a plan of exactly
// that many steps exists, through formulas tried from the narrowest corridor
// to the full formula. A prober answers that question; the search decides
// which makespans to ask, and when, and what the answers prove.

#include <atomic>
#include <functional>
#include <memory>

#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "sat/sat_status.h"

namespace sMovra
{

enum class sVerdict
{
    SATISFIABLE,
    UNSATISFIABLE,
    UNDECIDED,
    TOO_LARGE, // undecided: the full formula was not built
    OUTGROWN,  // not even the first formula fits, nor will any above it
    STOPPED
};

struct sProbeOutcome
{
    // 0, or the negative code of a failure, which ends the search.
    sInt_32 m_status = 0;
    sVerdict m_verdict = sVerdict::UNDECIDED;
    // A verified plan of the makespan after SATISFIABLE.
    sMultirobotSolution m_solution;
    // Some formula ran out of its CPU time (a corridor's "no" cannot say so).
    bool m_ran_Out = false;
};

// One probe's question and its surroundings.
struct sProbeRequest
{
    sInt_32 m_makespan = 0;
    // The corridors of the formulas tried before the full one, narrowest
    // first; none: the full formula only.
    std::vector<sInt_32> m_corridors;
    // Whether the full formula follows the corridors' unsatisfiable answers.
    bool m_full = true;
    // CPU seconds of the widest corridor's formula (when the full one does
    // not follow); -1: the limits of the prober.
    sInt_32 m_widest_Seconds = -1;
    // A plan whose positions the linked solver tries first (layers beyond
    // its end keep its last): a search near a known plan, one step longer
    // say, finds a shorter one where an unguided one stays undecided. Null: none.
    std::shared_ptr<const sMultirobotSolution> m_hint;
    // The makespan's corridors were asked before (they fitted): a formula
    // that does not fit now leaves it TOO_LARGE, never OUTGROWN.
    bool m_corridors_Asked = false;
    // Working files' thread number (-1: the calling thread's names).
    sInt_32 m_thread_id = -1;
    // Raised when the answer is no longer wanted.
    const std::atomic<bool>* m_cancel = nullptr;
    // Takes the estimated bytes of a formula before it is built: true when
    // it may be built (the bytes are then held until release), false when it
    // never fits (the verdict is then TOO_LARGE or OUTGROWN) or the probe was
    // cancelled while it waited. Null: everything fits.
    std::function<bool(sUInt_64)> m_reserve;
    std::function<void(sUInt_64)> m_release;
};

class sMakespanProber
{
public:
    virtual ~sMakespanProber() = default;

    // Asks the formulas of the request in turn: a corridor's satisfiable
    // answer is a plan, the full formula's unsatisfiable answer a proof.
    // Called from several threads at once.
    virtual sProbeOutcome probe(const sMultirobotInstance& instance, const sProbeRequest& request) = 0;

    // The estimated bytes of a formula of the makespan and corridor (-1: the
    // full one) as this prober builds it; 0 when it cannot tell.
    virtual sUInt_64 estimate_Bytes(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor) const = 0;

    // Forgets the stops and unreadable answers of an earlier search.
    virtual void reset() = 0;

    // Whether the probes have stopped being asked (a stop, or an unreadable
    // answer that is to end the search).
    virtual bool is_Stopped() const = 0;
    virtual sStopReason get_StopReason() const = 0;
    // The first result file that held no answer; false for none.
    virtual bool get_Unreadable(sUnreadableResult& result) const = 0;
};

} // namespace sMovra

#endif
