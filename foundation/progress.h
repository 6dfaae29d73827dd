#ifndef MOVRA_FOUNDATION_PROGRESS_H
#define MOVRA_FOUNDATION_PROGRESS_H

// Progress of long work for whoever shows it. The library reports snapshots;
// a tool installs one process-wide hook and decides what, if anything, to
// print. Reports come from worker threads too, so the hook must be
// thread-safe; without a hook a report costs one atomic load.

#include "foundation/definitions.h"

#include <functional>
#include <string>

namespace sMovra
{

// One snapshot; -1 marks a figure that the reporter does not know.
struct sProgressReport
{
    // What is going on: "pass 2", "compression", "makespan 51", "lacam".
    std::string m_stage;
    // Position within the stage, e.g. window m_done of m_total.
    sInt_64 m_done = -1;
    sInt_64 m_total = -1;
    // Best makespan known so far.
    sInt_64 m_best_Makespan = -1;
    // Best sum of costs known so far.
    sInt_64 m_best_Cost = -1;
    // An event worth a line of its own (an improvement), not just a snapshot.
    bool m_is_Event = false;
};

typedef std::function<void(const sProgressReport&)> sProgressHook;

// Installs the hook (an empty one removes it). Not to be called while work runs.
void sSet_ProgressHook(const sProgressHook& hook);
// Hands the report to the hook, if one is installed.
void sReport_Progress(const sProgressReport& report);
// Reports a better plan of the stage as an event of its own.
void sReport_BetterPlan(const std::string& stage, sInt_64 makespan, sInt_64 sum_of_costs);

} // namespace sMovra

#endif
