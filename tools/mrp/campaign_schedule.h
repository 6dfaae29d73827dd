#ifndef MOVRA_TOOLS_MRP_CAMPAIGN_SCHEDULE_H
#define MOVRA_TOOLS_MRP_CAMPAIGN_SCHEDULE_H

// Runs the runs of a campaign (or of one shard) that its results file lacks,
// several at a time, appending each record as it ends; progress on stderr.

#include "tools/mrp/campaign_manifest.h"

#include <string>
#include <vector>

namespace sMovra
{
namespace mrp
{

struct ScheduleOptions
{
    std::string m_results_File;
    int m_jobs = 1;
    std::string m_mrp;                // the program each run's steps run
    std::string m_label = "campaign"; // progress lines start with it
};

// Returns mrp's exit code: 0 once every run has a record (failed runs are
// records too), 1 when the results file is unreadable or unwritable, and
// 128 + the signal when SIGINT or SIGTERM stopped the campaign; the runs cut
// short then leave no record, so a rerun does them again.
int sRun_Campaign(const std::vector<CampaignRun>& runs, const CampaignLimits& limits,
                  const ScheduleOptions& options);

} // namespace mrp
} // namespace sMovra

#endif
