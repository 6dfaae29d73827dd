#ifndef MOVRA_CAMPAIGN_CAMPAIGN_SCHEDULE_H
#define MOVRA_CAMPAIGN_CAMPAIGN_SCHEDULE_H

// Runs the runs of a campaign (or of one shard) that its results file lacks,
// several at a time, appending each record as it ends; progress lines go to
// the caller.

#include "campaign/campaign_manifest.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace sMovra
{
namespace campaign
{

struct ScheduleOptions
{
    std::string m_results_File;
    int m_jobs = 1;
    std::string m_mrp;                // the program each run's steps run
    std::string m_label = "campaign"; // progress lines start with it
    nlohmann::json m_mark;            // when not null, every record's "shard" (sShard_Mark)
    std::function<void(const std::string&)> m_progress = [](const std::string&) {};
};

enum class CampaignEnd
{
    COMPLETE,      // every run has a record (failed runs are records too)
    RESULTS_FAULT, // the results file is unreadable or locked; m_message says why
    WRITE_FAILED,  // a record could not be appended to the results file
    INTERRUPTED    // sIs_Interrupted: the runs cut short left no record
};

struct CampaignOutcome
{
    CampaignEnd m_end = CampaignEnd::COMPLETE;
    std::string m_message; // for RESULTS_FAULT: the fault, naming the file
};

// A rerun does the runs an interruption cut short again. The caller should
// hold a polling scope (a signal only asks for the stop), since the runs are
// stopped by polling sIs_Interrupted.
CampaignOutcome sRun_Campaign(const std::vector<CampaignRun>& runs, const CampaignLimits& limits,
                              const ScheduleOptions& options);

} // namespace campaign
} // namespace sMovra

#endif
