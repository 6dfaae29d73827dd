// A campaign whose solver refines until the time limit and whose manifest
// names a method: the method still runs, on the refined plan.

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

TEST(CampaignRefine, RefinementLeavesTimeForTheMethod)
{
    const std::string folder = std::string(MOVRA_BINARY_DIR) + "/tests/work/campaign/refine";
    // Starting from an empty folder keeps the results of an earlier run from being read as this
    // one's.
    std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "/tmp'").c_str());
    ASSERT_EQ(0, chdir(folder.c_str()));
    std::ofstream("open.map") << "type octile\nheight 6\nwidth 6\nmap\n......\n......\n......\n......\n......\n......\n";
    std::ofstream scenario("open.scen");
    scenario << "version 1\n";
    for (int a = 0; a < 6; ++a)
    {
        // Robot a goes from column a of the top row to column 5 - a of the bottom row, so robot 0
        // crosses from (0, 0) to (5, 5) and the paths cross in the middle.
        scenario << "0\topen.map\t6\t6\t" << a << "\t0\t" << 5 - a << "\t5\t0\n";
    }
    // The stream must be closed before mrp starts, or the rows could still sit in its buffer.
    scenario.close();
    std::ofstream("study.json") << R"({"maps": [{"map": "open.map", "scenarios": ["open.scen"]}], "robots": [6],
      "algorithms": [{"name": "lacam", "options": {"refine": true}}],
      "method": {"name": "optimal"}, "time_limit": 4})";
    const sMovra::sCommandRun run =
        sMovra::sRun_Command("TMPDIR=" + folder + "/tmp " MOVRA_MRP " campaign run study.json -q -o results.jsonl");
    ASSERT_EQ(0, run.m_exit_code) << run.m_err;
    // Parsing the whole file as one value also checks that there is a single record: one map,
    // scenario, robot count and algorithm make one run, and a second line would make the parser
    // throw.
    const nlohmann::json record = nlohmann::json::parse(sMovra::sRead_File("results.jsonl"));
    EXPECT_EQ("optimize", record["stage"]) << record;
    EXPECT_EQ("ok", record["status"]) << record;
    EXPECT_TRUE(record.contains("makespan_before") && record.contains("solve_wall_seconds")) << record;
    EXPECT_EQ(true, record["proven_optimal"]) << record;
}

} // namespace
