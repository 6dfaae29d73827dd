#ifndef MOVRA_CAMPAIGN_CAMPAIGN_RUN_H
#define MOVRA_CAMPAIGN_CAMPAIGN_RUN_H

// One run of a campaign: mrp import (map, scenario, the first robots), mrp
// solve, and mrp optimize when the campaign has a method, each its own mrp
// process in a private temporary folder that goes afterwards. The outcome is
// one record: the run's key, the last step's --json summary and a status.

#include "campaign/campaign_manifest.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sMovra
{
namespace campaign
{

struct RunSettings
{
    std::string m_mrp; // the mrp program every step runs
    CampaignLimits m_limits;
    // Whether mrp solve and mrp optimize take --time-limit; without it solve
    // has only the guard and optimize gets --timeout.
    bool m_solve_Takes_TimeLimit = false;
    bool m_optimize_Takes_TimeLimit = false;
    std::string m_temporary_Root; // where the private folders go
};

// The words of a run's options on its step's command line: "--NAME VALUE"
// per option; true gives "--NAME" alone and false nothing.
std::vector<std::string> sOption_Words(const nlohmann::json& options);

// Settings for running `mrp_program`: asks its help which limits it takes.
RunSettings sPrepare_RunSettings(const std::string& mrp_program, const CampaignLimits& limits);

// Runs it and returns its record. The status is mrp's own when its summary
// has one; else "ok" on exit 0, "interrupted" on 130 and 143, "error"
// otherwise; "crashed" (with "signal") when a signal ended a step, "killed"
// when the guard (time limit plus grace) did. Records also carry "stage"
// (the last step run), "run_seconds", and for a plan its "sum_of_costs"
// (when the summary lacks it) and "sum_of_costs_lower_bound".
// `interrupted` is set, and the record is worthless, when the campaign was
// stopped during the run.
nlohmann::json sExecute_Run(const CampaignRun& run, const RunSettings& settings, bool& interrupted);

} // namespace campaign
} // namespace sMovra

#endif
