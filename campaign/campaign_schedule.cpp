/*
 * Finds the runs of a campaign that have no line in the results file and executes them on a pool
 * of threads. The file is opened, read and cut back to its last whole line before anything is
 * appended, so a stopped campaign goes on from its own records. Workers draw indices from one
 * atomic counter, append each record and then report it to Progress. A failed append or an
 * interruption stops the drawing, and the outcome is decided once all threads are joined.
 */
#include "campaign/campaign_schedule.h"

#include "foundation/phase_statistics.h"
#include "foundation/run_control.h"
#include "campaign/campaign_results.h"
#include "campaign/campaign_run.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace sMovra
{
namespace campaign
{

using nlohmann::json;

namespace
{

std::string format_Duration(double seconds)
{
    // Rounding to whole seconds before splitting keeps the parts consistent: 59.6 becomes 60 and
    // prints 1m00s, and 3725 prints 1h02m.
    const long long whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
    {
        std::snprintf(text, sizeof(text), "%lldh%02lldm", whole / 3600, whole / 60 % 60);
    }
    else
    {
        std::snprintf(text, sizeof(text), "%lldm%02llds", whole / 60, whole % 60);
    }
    return text;
}

// Runs recorded earlier enter m_done and m_failed through the constructor, while m_finished counts
// this call's runs alone, so old records don't distort the time estimate.
class Progress
{
public:
    Progress(const ScheduleOptions& options, size_t total, size_t done, size_t failed, size_t to_run)
        : m_options(options), m_total(total), m_done(done), m_failed(failed), m_to_Run(to_run),
          m_start(sGet_WC_Seconds())
    {
    }

    void count(const json& record)
    {
        // The lock is held through the callback too, so lines from different workers come out one
        // at a time and with rising counts.
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_done;
        ++m_finished;
        m_failed += record.value("status", "") != "ok";
        const double elapsed = sGet_WC_Seconds() - m_start;
        // Mean time per finished run times the runs left: 4 of 10 finished in 120 s gives 30 * 6 =
        // 180 s, shown as 3m00s. m_finished is at least 1 by now, so the division holds.
        const double left =
            elapsed / static_cast<double>(m_finished) * static_cast<double>(m_to_Run - m_finished);
        m_options.m_progress(
            m_options.m_label + ": " + std::to_string(m_done) + "/" + std::to_string(m_total) + " runs done, " +
            std::to_string(m_failed) + " failed, " +
            (m_finished < m_to_Run ? "ETA " + format_Duration(left) : "took " + format_Duration(elapsed)));
    }

private:
    std::mutex m_lock;
    const ScheduleOptions& m_options;
    const size_t m_total;
    size_t m_done, m_failed, m_to_Run, m_finished = 0;
    const double m_start;
};

} // namespace

CampaignOutcome sRun_Campaign(const std::vector<CampaignRun>& runs, const CampaignLimits& limits,
                              const ScheduleOptions& options)
{
    ResultsAppender appender;
    std::string fault = appender.open(options.m_results_File);
    std::vector<ResultLine> done_Lines;
    long long unfinished = -1;
    if (fault.empty())
    {
        fault = sRead_Results(options.m_results_File, done_Lines, &unfinished);
    }
    if (fault.empty())
    {
        fault = appender.cut_At(unfinished);
    }
    if (!fault.empty())
    {
        return {CampaignEnd::RESULTS_FAULT, fault};
    }
    std::map<std::string, bool> solved; // key -> its record's status is "ok"
    for (const ResultLine& line : done_Lines)
    {
        // For a key on several lines the last line decides.
        solved[sKey_Text(line.m_record)] = line.m_record.value("status", "") == "ok";
    }
    std::vector<const CampaignRun*> to_run;
    size_t done_here = 0, failed_here = 0;
    for (const CampaignRun& run : runs)
    {
        const auto found = solved.find(sKey_Text(run.get_Key()));
        if (found == solved.end())
        {
            // Only a missing key queues a run; one with a failed record is not tried again. The
            // pointers into runs stay valid because the threads are joined before this function
            // returns.
            to_run.push_back(&run);
            continue;
        }
        ++done_here;
        failed_here += !found->second;
    }
    if (unfinished >= 0)
    {
        options.m_progress(options.m_results_File + ": dropped an unfinished last line; its run runs again");
    }
    const int workers =
        static_cast<int>(std::min<size_t>(static_cast<size_t>(options.m_jobs), to_run.size()));
    options.m_progress(options.m_label + ": " + std::to_string(runs.size()) + " runs, " +
                    std::to_string(done_here) + " already in " + options.m_results_File + ", " +
                    std::to_string(to_run.size()) + " to run, " + std::to_string(workers) + " at a time");
    if (to_run.empty())
    {
        return {};
    }

    const RunSettings settings = sPrepare_RunSettings(options.m_mrp, limits);
    Progress progress(options, runs.size(), done_here, failed_here, to_run.size());
    std::atomic<size_t> next(0);
    std::atomic<bool> write_Failed(false);
    std::vector<std::thread> pool;
    for (int worker = 0; worker < workers; ++worker)
    {
        pool.emplace_back(
            [&]()
            {
                // Each index goes to one worker. After a stop an index may be drawn and not run;
                // having no record, that run is queued again next time.
                for (size_t at = next++; at < to_run.size() && !sIs_Interrupted() && !write_Failed;
                     at = next++)
                {
                    bool interrupted = false;
                    json record = sExecute_Run(*to_run[at], settings, interrupted);
                    if (!options.m_mark.is_null())
                    {
                        record["shard"] = options.m_mark;
                    }
                    // A run that ended during the stop may carry its marks (exit 143): it runs again.
                    if (interrupted || sIs_Interrupted())
                    {
                        break;
                    }
                    // Appending comes before counting, so progress doesn't report a run whose
                    // record failed to reach the file.
                    if (!appender.append(record))
                    {
                        write_Failed = true;
                        break;
                    }
                    progress.count(record);
                }
            });
    }
    for (std::thread& thread : pool)
    {
        thread.join();
    }
    // Tested before the interruption, so a write failure is reported even when a signal came as
    // well.
    if (write_Failed)
    {
        return {CampaignEnd::WRITE_FAILED, ""};
    }
    if (sIs_Interrupted())
    {
        options.m_progress(options.m_label + ": stopped by a signal; run it again to go on where it stopped");
        return {CampaignEnd::INTERRUPTED, ""};
    }
    return {};
}

} // namespace campaign
} // namespace sMovra
