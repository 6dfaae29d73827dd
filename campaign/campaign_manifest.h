#ifndef MOVRA_CAMPAIGN_CAMPAIGN_MANIFEST_H
#define MOVRA_CAMPAIGN_CAMPAIGN_MANIFEST_H

// A campaign manifest: which maps, scenarios, robot counts, algorithms (with
// their options) and optimisation method to run, and each run's limits. It is
// JSON with // and /* */ comments allowed:
//
//   {
//     "maps": [{"map": "maps/empty-8-8.map",
//               "scenarios": ["scens/empty-8-8-random-*.scen"],
//               "robots": [2, 4]}],                 // optional, per map
//     "robots": [2, 4, 8],                          // for maps without their own
//     "algorithms": ["hcastar", {"name": "whcastar", "options": {"window": 8}}],
//     "method": {"name": "deflate", "options": {"makespan-limit": 4}},  // optional
//     "time_limit": 30,        // seconds per run: import, solve, optimize together
//     "grace": 5,              // seconds past the limit before the run is killed
//     "memory_limit": 2048     // MiB of address space per process of a run
//   }
//
// Relative paths are taken from the manifest's folder; a scenario may be a
// glob pattern. Options become "--NAME VALUE" of mrp solve (algorithms) or
// mrp optimize (method); true gives a bare "--NAME", false leaves it out.

#include "foundation/memory_limit.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sMovra
{
namespace campaign
{

// One run of a campaign. Its key (map, scenario, robots, algorithm, options,
// method, method options) names it in the results.
struct CampaignRun
{
    std::string m_map;      // as the manifest wrote it
    std::string m_scenario; // as the manifest wrote it, after pattern expansion
    std::string m_map_path; // where to read them from
    std::string m_scenario_path;
    int m_robots = 0;
    std::string m_algorithm;
    nlohmann::json m_options = nlohmann::json::object();
    std::string m_method; // "" without optimisation
    nlohmann::json m_method_options = nlohmann::json::object();

    nlohmann::json get_Key() const;
};

struct CampaignLimits
{
    double m_time_limit = -1; // seconds per run; negative: none
    double m_grace = 10;      // seconds past the time limit before the kill
    long long m_memory_MiB = -1;
};

struct CampaignManifest
{
    std::vector<CampaignRun> m_runs; // map, scenario, algorithm, robots order
    CampaignLimits m_limits;
};

// The largest limits a manifest may set: beyond them a limit means nothing
// and its arithmetic overflows.
const double MAX_TIME_LIMIT = 1e9;     // seconds, as mrp's -t
const double MAX_MEMORY_MIB = double(sMEMORY_LIMIT_MAX_MIB);

// Checks of the algorithms and the method with their options, made by the
// front end that knows the program the runs will run. Each returns "" or
// what is wrong, and names the option at fault in `option` ("" for the name).
struct ManifestChecks
{
    std::function<std::string(const std::string& name, const nlohmann::json& options, std::string& option)>
        m_algorithm;
    std::function<std::string(const std::string& name, const nlohmann::json& options, std::string& option)>
        m_method;
};

// Reads and expands the manifest, checking it whole before any run: with
// checks, each algorithm and the method too. Returns "" or one message
// "FILE:LINE: what is wrong" (the line of the offending value).
std::string sRead_Manifest(const std::string& file_name, CampaignManifest& manifest,
                           const ManifestChecks& checks = ManifestChecks());

// The key fields of a run's record (missing ones null), written in one
// canonical text: equal keys give equal texts.
std::string sKey_Text(const nlohmann::json& record);

// The runs of shard `index` of `shards`: every shards-th run from the
// index-th on. Over all indices each run is taken exactly once, and the
// shards differ in size by at most one. Pre: 0 <= index < shards.
std::vector<CampaignRun> sSelect_Shard(const std::vector<CampaignRun>& runs, int shards, int index);

} // namespace campaign
} // namespace sMovra

#endif
