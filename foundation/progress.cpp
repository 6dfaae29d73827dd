/*
 * Passes progress reports to one process-wide hook behind an atomic flag; sReport_BetterPlan fills
 * in an event report and takes the same path.
 */
#include "foundation/progress.h"

#include <atomic>

namespace sMovra
{

namespace
{

sProgressHook s_progress_Hook;
std::atomic<bool> s_hook_Installed(false);

} // namespace

void sSet_ProgressHook(const sProgressHook& hook)
{
    // Stored before the flag, so a reporter that sees true finds the hook in place.
    s_progress_Hook = hook;
    s_hook_Installed.store(static_cast<bool>(hook));
}

void sReport_Progress(const sProgressReport& report)
{
    if (s_hook_Installed.load())
    {
        s_progress_Hook(report);
    }
}

void sReport_BetterPlan(const std::string& stage, sInt_64 makespan, sInt_64 sum_of_costs)
{
    sProgressReport report;
    report.m_stage = stage;
    report.m_best_Makespan = makespan;
    report.m_best_Cost = sum_of_costs;
    report.m_is_Event = true;
    sReport_Progress(report);
}

} // namespace sMovra
