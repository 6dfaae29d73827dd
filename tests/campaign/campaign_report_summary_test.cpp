// mrp campaign report on what refined runs and many scenarios leave: runs
// stopped by the time limit with a plan count as solved, the seconds are
// mrp's own, points carry their run counts and spread, a summary table per
// map and solver, and the full table collapsed in natural scenario order.

#include "support/command_run.h"
#include "support/stream_capture.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace
{

using nlohmann::json;

json refined_Run(const std::string& scenario, const std::string& status, double seconds, int makespan)
{
    json run = {{"map", "maps/room.map"}, {"scenario", scenario},     {"robots", 10},
                {"algorithm", "lacam"},   {"options", {{"refine", true}}}, {"status", status},
                {"run_seconds", 30.5},    {"wall_seconds", seconds}};
    if (makespan > 0)
    {
        run["makespan"] = makespan;
        run["lower_bound"] = 40;
    }
    return run;
}

TEST(CampaignReportSummary, RefinedRunsAtTheBoundCountAsSolved)
{
    const std::string folder = std::string(MOVRA_BINARY_DIR) + "/tests/work/campaign-report/summary";
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str());
    ASSERT_EQ(0, chdir(folder.c_str()));
    std::ofstream results("results.jsonl");
    // Four plans (three cut short by the limit) and one run that wrote none.
    results << refined_Run("room-random-10.scen", "time_limit", 10, 40).dump() << "\n"
            << refined_Run("room-random-2.scen", "time_limit", 20, 40).dump() << "\n"
            << refined_Run("room-random-1.scen", "ok", 4, 44).dump() << "\n"
            << refined_Run("room-random-3.scen", "time_limit", 30, 40).dump() << "\n"
            << refined_Run("room-random-4.scen", "time_limit", 30, 0).dump() << "\n";
    results.close();
    const sMovra::sCommandRun run = sMovra::sRun_Command(MOVRA_MRP " campaign report results.jsonl -o report.html");
    ASSERT_EQ(0, run.m_exit_code) << run.m_err;
    const std::string page = sMovra::sRead_File("report.html");
    EXPECT_NE(std::string::npos, page.find("5 runs, 4 solved")) << page.substr(0, 600);
    // Success 4 of 5; median of mrp's own seconds 10, 20, 4, 30, not the runs' 30.5.
    EXPECT_NE(std::string::npos, page.find("data-value=\"0.8\" data-runs=\"5\" data-solved=\"4\""));
    EXPECT_NE(std::string::npos, page.find("data-value=\"15\" data-runs=\"5\""));
    EXPECT_NE(std::string::npos, page.find("(4 of 5 runs solved)"));
    EXPECT_NE(std::string::npos, page.find("<line class=\"spread\""));
    EXPECT_NE(std::string::npos, page.find("<tr><td>room</td><td>lacam refine=true</td><td>5</td><td>4</td>"
                                           "<td>80%</td><td>15.000</td><td>1.025</td><td></td></tr>"));
    // The full table is collapsed, its scenarios in natural order.
    const size_t details = page.find("<details>");
    ASSERT_NE(std::string::npos, details);
    EXPECT_LT(details, page.find("<table id=\"runs\">"));
    size_t last = details;
    for (const char* scenario : {"room-random-1<", "room-random-2<", "room-random-3<", "room-random-4<",
                                 "room-random-10<"})
    {
        const size_t at = page.find(scenario, details);
        ASSERT_NE(std::string::npos, at) << scenario;
        EXPECT_LT(last, at) << scenario;
        last = at;
    }
}

} // namespace
