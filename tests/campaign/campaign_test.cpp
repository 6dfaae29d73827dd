// mrp campaign run, shard and merge, run as a user would: manifests with
// their faults, the shards' partition, merging, resumption, runs that crash
// or hang (a stand-in mrp), and a small campaign of the real mrp.

#include "support/command_run.h"
#include "support/stream_capture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using nlohmann::json;
using sMovra::sCommandRun;
using sMovra::sRead_File;

// The environment text goes in front of the program's path, so it may hold assignments such as
// TMPDIR=x or a whole env -u NAME prefix. MOVRA_MRP has to be a string literal, as it is joined to
// its neighbours at compile time.
sCommandRun mrp(const std::string& arguments, const std::string& environment = "")
{
    return sMovra::sRun_Command(environment + " " MOVRA_MRP " " + arguments);
}

// The stream is a temporary that closes at the end of the statement, so a program started next
// finds the whole text on disk. An old file of that name is replaced; a missing folder is not
// made.
void write_File(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// A newline ends a line rather than separating two, so the size of the result is the number of
// records in a results file. "a\nb\n" and "a\nb" both give a and b, an empty line in the middle is
// kept, and empty text gives no lines.
std::vector<std::string> split_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos;
         start = end + 1, end = text.find('\n', start))
    {
        lines.push_back(text.substr(start, end - start));
    }
    // Text after the last newline is a line too: for "a\nb" the loop leaves start at 2, below the
    // size of 3, and b is added. After a closing newline start equals the size and nothing is.
    if (start < text.size())
    {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Keeps the order of the file, which the merge test compares with the manifest's. A line that is
// not JSON makes parse throw, which fails the test.
std::vector<json> read_Records(const std::string& file)
{
    std::vector<json> records;
    for (const std::string& line : split_Lines(sRead_File(file)))
    {
        records.push_back(json::parse(line));
    }
    return records;
}

// Removes the folder, which works only when it is empty.
bool remove_EmptyFolder(const std::string& folder)
{
    // rmdir refuses a folder that still has entries, so success shows that nothing was left
    // behind. It also takes the folder away, so a test can ask this once per folder.
    return rmdir(folder.c_str()) == 0;
}

// A scenario line of the benchmark's format for a map file.
std::string agent(const std::string& map, int width, int height, int sx, int sy, int gx, int gy)
{
    // Nine fields parted by tabs. The first and the last are 0 whatever the positions are; for
    // instance the first agent of open-1.scen has 0, open.map, 6, 6, 0, 0, 5, 5, 0.
    return "0\t" + map + "\t" + std::to_string(width) + "\t" + std::to_string(height) + "\t" +
           std::to_string(sx) + "\t" + std::to_string(sy) + "\t" + std::to_string(gx) + "\t" +
           std::to_string(gy) + "\t0\n";
}

// Gives every test a fresh folder with the same maps and scenarios and makes it the working
// directory, so tests and the mrp they start use short relative paths. The working directory
// belongs to the whole process, so tests that share a process must run one after the other.
// Nothing is cleared afterwards; the next run of the same test does that.
class CampaignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the test's own name goes into the path, not its fixture's. A test here and one of
        // the derived fixture with the same name would therefore share a folder, so names must
        // differ across both.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_directory = std::string(MOVRA_BINARY_DIR) + "/tests/work/campaign/" + info->name();
        // The old folder goes first: a results.jsonl left by an earlier run would count as runs
        // already done, and the checks that no file was written would fail.
        std::system(
            ("rm -rf '" + m_directory + "' && mkdir -p '" + m_directory + "/tmp' '" + m_directory + "/data'")
                .c_str());
        // A fatal failure in SetUp keeps the test body from running, so no test writes its files
        // into some other folder.
        ASSERT_EQ(0, chdir(m_directory.c_str()));
        // Two small maps of our own, two scenarios of six agents each.
        write_File("data/open.map",
                   "type octile\nheight 6\nwidth 6\nmap\n......\n......\n......\n......\n......\n......\n");
        // The two blocked cells lie in the middle of row 2, while the agents below start in row 0
        // and end in row 4, so they have to pass on either side of the wall.
        write_File("data/wall.map",
                   "type octile\nheight 5\nwidth 8\nmap\n........\n........\n...@@...\n........\n........\n");
        for (int scenario = 1; scenario <= 2; ++scenario)
        {
            // Starts and goals run in opposite directions along x, so the agents' ways cross. In
            // wall-2.scen the starts are x = 1 to 6 in row 0 and the goals x = 7 down to 2 in row
            // 4: all inside the width of 8, with no start or goal used twice. Six agents per file
            // also cap the robot counts a manifest can use.
            std::string open = "version 1\n", wall = "version 1\n";
            for (int a = 0; a < 6; ++a)
            {
                open += agent("open.map", 6, 6, a, scenario - 1, 5 - a, 5);
                wall += agent("wall.map", 8, 5, a + scenario - 1, 0, 7 - a, 4);
            }
            write_File("data/open-" + std::to_string(scenario) + ".scen", open);
            write_File("data/wall-" + std::to_string(scenario) + ".scen", wall);
        }
    }

    // The keys a dry run lists, one per line.
    std::vector<std::string> list_Runs(const std::string& arguments, const std::string& environment = "")
    {
        // The check is an EXPECT because an ASSERT returns without a value and does not compile in
        // a method that returns one. After a failure the caller still gets whatever lines were
        // printed.
        sCommandRun run = mrp("campaign " + arguments + " --dry-run", environment);
        EXPECT_EQ(0, run.m_exit_code) << arguments << ": " << run.m_err;
        return split_Lines(run.m_out);
    }

    // Used after the change of directory as well, in TMPDIR and in the path given to --mrp, so it
    // has to be absolute for those to resolve.
    std::string m_directory;
};

// 2 maps x 2 scenarios x 2 algorithms x 3 robot counts.
const char GRID_MANIFEST[] = R"({
  // every scenario of both maps
  "maps": [{"map": "open.map", "scenarios": ["open-*.scen"]},
           {"map": "wall.map", "scenarios": ["wall-1.scen", "wall-2.scen"]}],
  "robots": [2, 3, 4],
  "algorithms": ["hcastar", {"name": "whcastar", "options": {"window": 4}}]
})";

// The first and the last key pin the nesting: maps outermost, then scenarios, algorithms and robot
// counts, with 2 x 2 x 2 x 3 = 24 runs. The manifest lies in data/, yet its paths must come back
// without that folder. The comment line inside the manifest must be accepted too.
TEST_F(CampaignTest, ManifestExpandsInOrderWithPathsAsWritten)
{
    write_File("data/grid.json", GRID_MANIFEST);
    const std::vector<std::string> runs = list_Runs("run data/grid.json");
    ASSERT_EQ(24u, runs.size());
    EXPECT_EQ(R"({"algorithm":"hcastar","map":"open.map","method":null,"method_options":{},"options":{},)"
              R"("robots":2,"scenario":"open-1.scen"})",
              runs[0]);
    EXPECT_EQ(R"({"algorithm":"whcastar","map":"wall.map","method":null,"method_options":{},)"
              R"("options":{"window":4},"robots":4,"scenario":"wall-2.scen"})",
              runs.back());
    // A set drops equal keys, so 24 entries mean that no run is listed twice.
    EXPECT_EQ(24u, std::set<std::string>(runs.begin(), runs.end()).size());
}

// Each faulty manifest must end with exit code 1, a single line of error that begins with file and
// line, and no results file.
TEST_F(CampaignTest, ManifestFaultsNameFileAndLine)
{
    struct Case
    {
        const char* text;
        // Compared as the beginning of the message after "mrp: data/", so it may stop early where
        // the rest is long, as in "m.json:2: the run {".
        const char* error;
    };
    const Case cases[] = {
        {"{\n  \"maps\": [\n}\n", "m.json:3: not valid JSON: syntax error"},
        {"[1, 2]\n", "m.json:1: the manifest must be one JSON object"},
        {"{\n  \"maps\": [],\n  \"robot\": [2]\n}", "m.json:3: unknown field 'robot'"},
        {"{\"algorithms\": [\"hcastar\"],\n \"robots\": [2,\n   0],\n \"maps\": [{\"map\": \"open.map\", "
         "\"scenarios\": [\"open-1.scen\"]}]}",
         "m.json:3: a robot count must be a whole number from 1 to 1000000"},
        {"{\"algorithms\": [\"hcastar\"], \"robots\": [2],\n \"maps\": [{\"map\": \"open.map\",\n  "
         "\"scenarios\": "
         "[\"open-1.scen\",\n   \"none-*.scen\"]}]}",
         "m.json:4: no scenario file matches 'none-*.scen'"},
        {"{\"algorithms\": [\"hcastar\"], \"robots\": [2],\n \"maps\": [{\"map\": \"gone.map\", "
         "\"scenarios\": "
         "[\"open-1.scen\"]}]}",
         "m.json:2: no map file 'gone.map'"},
        {"{\"robots\": [2], \"maps\": [{\"map\": \"open.map\", \"scenarios\": [\"open-1.scen\"]}],\n"
         " \"algorithms\": [{\"name\": \"whcastar\",\n   \"options\": {\"output\": \"x.txt\"}}]}",
         "m.json:3: option 'output' is set by the campaign itself"},
        {"{\"robots\": [2], \"maps\": [{\"map\": \"open.map\", \"scenarios\": [\"open-1.scen\"]}],\n"
         " \"algorithms\": [\"hcastar\"],\n \"method\": {\"name\": \"shorten\", \"options\": {\"threads\": "
         "[2]}}}",
         "m.json:3: option 'threads' needs a text, number or true/false"},
        {"{\"robots\": [2], \"maps\": [{\"map\": \"open.map\", \"scenarios\": [\"open-1.scen\"]}],\n"
         " \"algorithms\": []}",
         "m.json:2: \"algorithms\" must be a non-empty list"},
        {"{\"robots\": [2], \"maps\": [{\"map\": \"open.map\", \"scenarios\": [\"open-1.scen\"]}],\n"
         " \"algorithms\": [\"hcastar\"],\n\n \"time_limit\": \"ten\"}",
         "m.json:4: \"time_limit\" must be a number of at least 1"},
        {"{\"robots\": [2], \"algorithms\": [\"hcastar\"],\n \"maps\": [{\"map\": \"open.map\", "
         "\"scenarios\": "
         "[\"open-1.scen\", \"open-1.scen\"]}]}",
         "m.json:2: the run {"},
        {"{\"algorithms\": [\"hcastar\"],\n \"maps\": [{\"map\": \"open.map\", \"scenarios\": "
         "[\"open-1.scen\"]}]}",
         "m.json:2: no robot counts"},
    };
    for (const Case& test : cases)
    {
        write_File("data/m.json", test.text);
        sCommandRun run = mrp("campaign run data/m.json -o results.jsonl");
        EXPECT_EQ(1, run.m_exit_code) << test.text;
        // Position 0 means that the message starts with the expected text; a match further on, or
        // npos for none, fails.
        EXPECT_EQ(0u, run.m_err.find(std::string("mrp: data/") + test.error)) << test.text << "\n"
                                                                              << run.m_err;
        EXPECT_EQ(1u, split_Lines(run.m_err).size()) << run.m_err;
        // A non-zero result means that the file does not exist. Nothing deletes it between cases,
        // so a file made by one case would fail the later ones too.
        EXPECT_NE(0, access("results.jsonl", F_OK)) << test.text;
    }
    EXPECT_EQ(1, mrp("campaign run data/none.json -o results.jsonl").m_exit_code);
}

// Adds up the dry runs of all shards and checks that every run turns up in exactly one of them and
// that shard sizes differ by at most one. The Slurm variables must lead to the same shard as the
// options: task 3 of an array that starts at 1 is index 2.
TEST_F(CampaignTest, ShardsPartitionTheRuns)
{
    write_File("data/grid.json", GRID_MANIFEST);
    const std::vector<std::string> all = list_Runs("run data/grid.json");
    // 5 and 7 do not divide the 24 runs, so sizes must mix: 5, 5, 5, 5, 4 for five shards. With 30
    // shards six are empty, and an empty shard still has to end with exit code 0, which list_Runs
    // checks.
    for (int shards : {1, 2, 5, 7, 24, 30})
    {
        std::map<std::string, int> seen;
        size_t smallest = all.size(), largest = 0;
        for (int index = 0; index < shards; ++index)
        {
            const std::vector<std::string> shard =
                list_Runs("shard data/grid.json --shards " + std::to_string(shards) + " --index " +
                          std::to_string(index));
            smallest = std::min(smallest, shard.size()), largest = std::max(largest, shard.size());
            for (const std::string& key : shard)
            {
                ++seen[key];
            }
        }
        // Must come before the loop below, because seen[key] adds an entry of 0 for a key that no
        // shard listed and would change the size.
        EXPECT_EQ(all.size(), seen.size()) << shards << " shards";
        for (const std::string& key : all)
        {
            EXPECT_EQ(1, seen[key]) << shards << " shards: " << key;
        }
        // Both bounds have taken in at least one shard by now, so largest is not below smallest
        // and the unsigned difference cannot wrap.
        EXPECT_LE(largest - smallest, 1u) << shards << " shards";
    }
    // Within a job array the task's numbers choose the shard, whatever the array's first number.
    EXPECT_EQ(list_Runs("shard data/grid.json --shards 5 --index 2"),
              list_Runs("shard data/grid.json",
                        "SLURM_ARRAY_TASK_ID=3 SLURM_ARRAY_TASK_MIN=1 SLURM_ARRAY_TASK_COUNT=5"));

    struct Case
    {
        const char* arguments;
        const char* environment;
        const char* error;
    };
    const Case cases[] = {
        {"--shards 4 --index 4", "", "mrp campaign: the shard index must be from 0 to 3, got 4"},
        {"--index 1", "", "mrp campaign: option --shards is required outside a Slurm job array"},
        {"--shards 4", "", "mrp campaign: option --index is required outside a Slurm job array"},
        {"", "SLURM_ARRAY_TASK_ID=9 SLURM_ARRAY_TASK_COUNT=4",
         "mrp campaign: the shard index must be from 0 to 3"},
        {"--shards 2 --index 0 --manifest x", "",
         "mrp campaign: option --manifest does not apply to campaign shard"},
    };
    for (const Case& test : cases)
    {
        // env -u drops the array variables that the test itself may have inherited from a Slurm
        // job; otherwise the cases that expect a missing option would find one. The case's own
        // assignments follow and are set after that.
        sCommandRun run =
            mrp(std::string("campaign shard data/grid.json -o r.jsonl ") + test.arguments,
                std::string("env -u SLURM_ARRAY_TASK_ID -u SLURM_ARRAY_TASK_COUNT ") + test.environment);
        // Wrong options end with 2, whereas faults in a manifest or in results files end with 1.
        EXPECT_EQ(2, run.m_exit_code) << test.arguments;
        EXPECT_EQ(0u, run.m_err.find(test.error)) << test.arguments << ": " << run.m_err;
    }
}

// Builds the results of all 24 runs without running any, by adding a status and a makespan to the
// keys of a dry run. The two complete files must merge into the manifest's order; then single
// files with one fault each must be refused.
TEST_F(CampaignTest, MergeRefusesDuplicatedMissingAndForeignRuns)
{
    write_File("data/grid.json", GRID_MANIFEST);
    const std::vector<std::string> all = list_Runs("run data/grid.json");
    // Two shards' worth of records, the second in reverse order.
    std::string first, second;
    for (size_t index = 0; index < all.size(); ++index)
    {
        json record = json::parse(all[index]);
        record["status"] = "ok";
        // The makespan is simply the run's place in the manifest, so the merged order can be read
        // off it below.
        record["makespan"] = static_cast<int>(index);
        if (index % 2 == 0)
        {
            first += record.dump() + "\n";
        }
        else
        {
            // Putting each record in front reverses this file: a.jsonl holds runs 0, 2, ... 22 and
            // b.jsonl holds 23, 21, ... 1. Joining the files end to end therefore cannot pass for
            // the manifest's order.
            second = record.dump() + "\n" + second;
        }
    }
    write_File("a.jsonl", first);
    write_File("b.jsonl", second);
    sCommandRun merge = mrp("campaign merge a.jsonl b.jsonl --manifest data/grid.json -o merged.jsonl");
    ASSERT_EQ(0, merge.m_exit_code) << merge.m_err;
    const std::vector<json> merged = read_Records("merged.jsonl");
    ASSERT_EQ(all.size(), merged.size());
    for (size_t index = 0; index < merged.size(); ++index)
    {
        EXPECT_EQ(static_cast<int>(index), merged[index]["makespan"]) << "the manifest's order";
    }

    const std::string foreign =
        R"({"map":"elsewhere.map","scenario":"x.scen","robots":2,"algorithm":"hcastar"})";
    // Index 3 is the fourth line of a.jsonl, run 6 of the manifest, hence the "a.jsonl:4" in the
    // errors below, where lines count from 1.
    write_File("dup.jsonl", split_Lines(first)[3] + "\n");
    write_File("part.jsonl", split_Lines(first)[0] + "\n");
    write_File("foreign.jsonl", foreign + "\n");
    write_File("bad.jsonl", split_Lines(first)[0] + "\nnot json\n");
    struct Case
    {
        std::string arguments;
        std::string error;
    };
    // Duplicates must be found without a manifest too, while missing and foreign runs are looked
    // up in one. a.jsonl lacks the odd runs, so all[1] is the first one reported missing.
    const Case cases[] = {
        {"a.jsonl b.jsonl dup.jsonl --manifest data/grid.json",
         "mrp: dup.jsonl:1: the run of a.jsonl:4 again"},
        {"a.jsonl dup.jsonl", "mrp: dup.jsonl:1: the run of a.jsonl:4 again"},
        {"a.jsonl --manifest data/grid.json", "mrp: data/grid.json: no result for the run " + all[1]},
        {"a.jsonl b.jsonl foreign.jsonl --manifest data/grid.json",
         "mrp: foreign.jsonl:1: a run that data/grid.json does not list"},
        {"bad.jsonl", "mrp: bad.jsonl:2: not a JSON object of one run"},
        {"a.jsonl gone.jsonl", "mrp: gone.jsonl: cannot open the file"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp("campaign merge " + test.arguments + " -o out.jsonl");
        EXPECT_EQ(1, run.m_exit_code) << test.arguments;
        EXPECT_EQ(0u, run.m_err.find(test.error)) << test.arguments << ":\n" << run.m_err;
        EXPECT_NE(0, access("out.jsonl", F_OK)) << test.arguments;
    }
    // part.jsonl has one of the 24 runs, so 23 are missing and each counts as a problem.
    sCommandRun missing = mrp("campaign merge part.jsonl --manifest data/grid.json -o out.jsonl");
    EXPECT_NE(std::string::npos,
              missing.m_err.find("mrp: out.jsonl: not written: 23 problems with the results"))
        << missing.m_err;
    EXPECT_EQ(2, mrp("campaign merge a.jsonl -o a.jsonl").m_exit_code)
        << "the output would overwrite an input";
    // The refusal has to come before the output is opened, or the input would already be cut to
    // nothing.
    EXPECT_EQ(first, sRead_File("a.jsonl"));
}

// A stand-in mrp: import writes the robot count as the instance, and solve
// does by that count what a faulty run does: 3 ends by SIGSEGV, 4 hangs, 5
// fails with a message; the others print a summary with the address-space
// limit they run under and their arguments.
const char STAND_IN[] = R"(#!/bin/sh
command=$1; shift
case "$command" in
import) echo "$4" > "$6"; exit 0 ;;
solve)
  if [ "$1" = "--help" ]; then
    [ -n "$STAND_IN_TIME_LIMIT" ] && echo "  --time-limit VALUE   seconds"
    exit 0
  fi
  robots=$(cat "$1")
  case $robots in
  3) kill -SEGV $$ ;;
  4) [ -n "$STAND_IN_STARTED" ] && : > "$STAND_IN_STARTED"; sleep 100 ;;
  5) echo "mrp: instance.txt: no plan for five" >&2; exit 1 ;;
  esac
  echo "progress line"
  echo "{\"command\":\"solve\",\"makespan\":$robots,\"lower_bound\":2,\"limit\":\"$(ulimit -v)\",\"arguments\":\"$*\"}"
  ;;
*) exit 0 ;;
esac
)";

const char STAND_IN_MANIFEST[] = R"({
  "maps": [{"map": "open.map", "scenarios": ["open-1.scen"]}],
  "robots": [2, 3, 4, 5, 6],
  "algorithms": [{"name": "fake", "options": {"flag": true, "off": false, "level": 7}}],
  "time_limit": 1,
  "grace": 1,
  "memory_limit": 256
})";

// Runs campaigns against the shell script above in place of the solver, so crashes, hangs and
// errors come on demand.
class CampaignStandInTest : public CampaignTest
{
protected:
    void SetUp() override
    {
        // The base goes first, as it makes the folder and enters it; the files below are written
        // by relative paths.
        CampaignTest::SetUp();
        write_File("stand-in.sh", STAND_IN);
        // A file written by a stream has no execute permission, and --mrp accepts only an
        // executable program.
        ASSERT_EQ(0, chmod("stand-in.sh", 0755));
        write_File("data/m.json", STAND_IN_MANIFEST);
    }

    // STAND_IN_TIME_LIMIT makes the script's help list --time-limit, and the campaign is then
    // expected to pass that option on. TMPDIR puts the runs' private folders under the test's own,
    // where a test can check that they are gone.
    sCommandRun run_Campaign(const std::string& extra = "")
    {
        return mrp("campaign run data/m.json -o results.jsonl --mrp " + m_directory + "/stand-in.sh " + extra,
                   "TMPDIR=" + m_directory + "/tmp STAND_IN_TIME_LIMIT=yes");
    }

    std::map<int, json> records_ByRobots()
    {
        std::map<int, json> records;
        for (const json& record : read_Records("results.jsonl"))
        {
            // Checked before the assignment, which would silently replace an earlier record of the
            // same run.
            EXPECT_EQ(0u, records.count(record["robots"].get<int>())) << record;
            records[record["robots"].get<int>()] = record;
        }
        return records;
    }
};

TEST_F(CampaignStandInTest, FailedRunsAreRecordedAndTheCampaignGoesOn)
{
    sCommandRun run = run_Campaign("-j 2");
    // The campaign itself succeeds although three of its runs fail; the failures show only in the
    // records and in the summary line.
    ASSERT_EQ(0, run.m_exit_code) << run.m_err;
    std::map<int, json> records = records_ByRobots();
    ASSERT_EQ(5u, records.size());
    const std::map<int, std::string> statuses = {
        {2, "ok"}, {3, "crashed"}, {4, "killed"}, {5, "error"}, {6, "ok"}};
    for (const auto& expected : statuses)
    {
        const json& record = records[expected.first];
        EXPECT_EQ(expected.second, record["status"]) << record;
        EXPECT_EQ("solve", record["stage"]) << record;
        EXPECT_EQ("fake", record["algorithm"]);
        EXPECT_EQ("open.map", record["map"]);
    }
    // 11 is SIGSEGV on Linux, which the script sends to itself for three robots.
    EXPECT_EQ(11, records[3]["signal"]);
    EXPECT_EQ(0u, records[3]["message"].get<std::string>().find("ended by SIGSEGV"));
    EXPECT_EQ("killed after the time limit of 1 s and 1 s of grace", records[4]["message"]);
    EXPECT_EQ("mrp: instance.txt: no plan for five", records[5]["message"]);
    EXPECT_EQ(1, records[5]["exit_code"]);
    // Summary fields pass through; the limits reached the process.
    EXPECT_EQ(6, records[6]["makespan"]);
    // ulimit -v counts in units of 1024 bytes, so the manifest's 256 must arrive as 262144.
    EXPECT_EQ(std::to_string(256 * 1024), records[6]["limit"]);
    // The script drops its first argument before printing the rest, so "solve" is not among them.
    // The option "off" is absent because it is false.
    EXPECT_EQ("instance.txt --algorithm fake --flag --level 7 -o solution.txt --json --time-limit 1",
              records[6]["arguments"]);
    EXPECT_FALSE(records[6].contains("command"));
    EXPECT_TRUE(remove_EmptyFolder(m_directory + "/tmp")) << "every run's private folder is gone";
    EXPECT_NE(std::string::npos, run.m_err.find("mrp: campaign: 5/5 runs done, 3 failed, took "));
    EXPECT_NE(std::string::npos,
              run.m_err.find("mrp: campaign: 5 runs, 0 already in results.jsonl, 5 to run, 2 at a time"));
}

// Recorded runs are skipped whatever their status: the crash of three robots and the error of five
// count among the 4 already there. Only a run whose record is lost is done again.
TEST_F(CampaignStandInTest, RerunsSkipRecordedRunsAndRedoUnfinishedOnes)
{
    // Takes the run of four robots out of the list, which leaves 2, 3, 5 and 6, so the test does
    // not wait for the hanging run each time.
    write_File("data/m.json",
               std::string(STAND_IN_MANIFEST).replace(std::string(STAND_IN_MANIFEST).find("4, "), 3, ""));
    ASSERT_EQ(0, run_Campaign().m_exit_code);
    const std::string complete = sRead_File("results.jsonl");
    ASSERT_EQ(4u, split_Lines(complete).size());

    sCommandRun again = run_Campaign();
    EXPECT_EQ(0, again.m_exit_code);
    EXPECT_NE(std::string::npos, again.m_err.find("4 runs, 4 already in results.jsonl, 0 to run"))
        << again.m_err;
    EXPECT_EQ(complete, sRead_File("results.jsonl"));

    // The last record lost, and a line cut short by a stopped writer in its place.
    const std::vector<std::string> lines = split_Lines(complete);
    // Three whole records and the first 30 characters of the fourth without a newline, as a writer
    // stopped in the middle leaves them. That rest must be dropped and just its run repeated.
    write_File("results.jsonl", lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n" + lines[3].substr(0, 30));
    sCommandRun resumed = run_Campaign();
    EXPECT_EQ(0, resumed.m_exit_code) << resumed.m_err;
    EXPECT_NE(std::string::npos, resumed.m_err.find("mrp: results.jsonl: dropped an unfinished last line"));
    EXPECT_NE(std::string::npos, resumed.m_err.find("4 runs, 3 already in results.jsonl, 1 to run"));
    EXPECT_EQ(4u, records_ByRobots().size());

    // A broken line that is not the last is the user's to look at.
    write_File("results.jsonl", "garbage\n" + complete);
    sCommandRun broken = run_Campaign();
    EXPECT_EQ(1, broken.m_exit_code);
    // The whole error output is compared, so nothing else may be printed, not even a progress
    // line.
    EXPECT_EQ("mrp: results.jsonl:1: not a JSON object of one run\n", broken.m_err);
}

TEST_F(CampaignStandInTest, SignalStopsWithoutRecordingTheCutRunAndOneCampaignWritesAFile)
{
    // No time limit: the run of four robots hangs until the signal, which
    // comes once that run has started.
    write_File("data/m.json",
               std::string(STAND_IN_MANIFEST)
                   .replace(std::string(STAND_IN_MANIFEST).find("\"time_limit\": 1,"), 16, ""));
    // The script creates this file just before it hangs for four robots. Waiting for it, rather
    // than for a fixed time, makes sure that the signal arrives in the middle of that run.
    const std::string started = m_directory + "/four.started";
    // The first campaign runs in the background and holds the results file while the second one
    // tries it. The second's exit code goes below its message in second.err. The closing wait
    // makes the first campaign's exit code that of the whole script.
    write_File("stop.sh",
               "STAND_IN_STARTED=" + started + " TMPDIR=" + m_directory +
                   "/tmp " MOVRA_MRP " campaign run data/m.json -o results.jsonl --mrp " + m_directory +
                   "/stand-in.sh &\ncampaign=$!\n"
                   "while [ ! -e " + started + " ]; do sleep 0.05; done\n"
                   MOVRA_MRP " campaign run data/m.json -o results.jsonl 2>second.err\n"
                   "echo $? >>second.err\nkill -TERM $campaign\nwait $campaign\n");
    sCommandRun stopped = sMovra::sRun_Command("sh stop.sh");
    // 143 is 128 + 15, the shell's code for a process ended by SIGTERM.
    EXPECT_EQ(143, stopped.m_exit_code) << stopped.m_err;
    EXPECT_EQ("mrp: results.jsonl: another campaign is writing to it\n1\n", sRead_File("second.err"));
    EXPECT_NE(std::string::npos,
              stopped.m_err.find("stopped by a signal; run it again to go on where it stopped"));
    std::map<int, json> records = records_ByRobots();
    // Runs go one at a time in the manifest's order here, so two and three robots are done, four
    // is cut short and leaves no record, and five and six have not begun.
    EXPECT_EQ(2u, records.size());
    EXPECT_EQ(0u, records.count(4));
    EXPECT_TRUE(remove_EmptyFolder(m_directory + "/tmp"));
}

// Everything a run would trip over is found before the first run, at its
// line; no results file is made.
TEST_F(CampaignTest, ManifestsAreCheckedWholeBeforeAnyRun)
{
    const std::string maps = "{\"maps\": [{\"map\": \"open.map\", \"scenarios\": [\"open-1.scen\"]}], \"robots\": [2],\n";
    struct Case
    {
        std::string manifest; // after the maps and robots
        std::string arguments;
        std::string error;
    };
    const Case cases[] = {
        {"\"algorithms\": [\"nosuch\"]}", "", "data/m.json:2: unknown algorithm 'nosuch' (one of lacam, "},
        {"\"algorithms\": [{\"name\": \"whcastar\",\n \"options\": {\"window\": \"wide\"}}]}", "",
         "data/m.json:3: option --window expects an integer"},
        {"\"algorithms\": [\"hcastar\"],\n \"method\": \"nosuch\"}", "", "data/m.json:3: unknown method 'nosuch'"},
        {"\"algorithms\": [\"hcastar\"],\n \"method\": {\"name\": \"shorten\", \"options\": {\"threads\": 0}}}", "",
         "data/m.json:3: option --threads expects an integer"},
        {"\"algorithms\": [\"hcastar\"],\n \"time_limit\": 1e300}", "",
         "data/m.json:3: \"time_limit\" must be a number of at least 1 and at most 1000000000"},
        {"\"algorithms\": [\"hcastar\"],\n \"memory_limit\": 17592186044416}", "",
         "data/m.json:3: \"memory_limit\" must be a number of at least 1 and at most 16777216"},
        {"\"algorithms\": [\"hcastar\"],\n \"memory_limit\": 1e30}", "", "data/m.json:3: \"memory_limit\" must be"},
        {"\"algorithms\": [\"hcastar\"]}", "--mrp /nonexistent", "/nonexistent: --mrp names no executable program"},
        {"\"algorithms\": [\"hcastar\"], \"grace\": " + std::string(200, '[') + std::string(200, ']') + "}", "",
         "data/m.json:2: nested deeper than 64 levels"},
    };
    for (const Case& c : cases)
    {
        write_File("data/m.json", maps + c.manifest + "\n");
        // A shard must refuse the manifest just as a full run does, even if the fault concerns
        // runs outside its part.
        for (const char* action : {"run", "shard --shards 2 --index 0"})
        {
            const sCommandRun run = mrp(std::string("campaign ") + action + " data/m.json -o results.jsonl " + c.arguments);
            EXPECT_EQ(1, run.m_exit_code) << c.manifest;
            EXPECT_EQ(0u, run.m_err.find("mrp: " + c.error)) << c.manifest << "\n" << run.m_err;
            EXPECT_NE(0, access("results.jsonl", F_OK)) << c.manifest;
        }
    }
}

// Inputs that are no results files, and outputs that can hold none, are
// refused at once, naming the file: nothing reads without bound.
TEST_F(CampaignTest, InputsAndOutputsOfTheWrongKindAreRefused)
{
    write_File("data/m.json", std::string(GRID_MANIFEST));
    write_File("deep.jsonl", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}\n");
    struct Case
    {
        const char* arguments;
        const char* error;
    };
    // /dev/zero never ends, so its refusal shows that reading stops at a bound. /dev/full can be
    // opened but fails on writing, so it has to be turned down for its kind before any run starts.
    const Case cases[] = {
        {"merge data -o out.jsonl", "mrp: data: is a folder, not a file"},
        {"report data -o out.html", "mrp: data: is a folder, not a file"},
        {"merge deep.jsonl -o out.jsonl", "mrp: deep.jsonl:1: nested deeper than 64 levels"},
        {"run data/m.json -o /dev/full", "mrp: /dev/full: not a regular file"},
        {"run /dev/zero -o out.jsonl", "mrp: /dev/zero: larger than 16777216 bytes"},
    };
    for (const Case& c : cases)
    {
        const sCommandRun run = mrp(std::string("campaign ") + c.arguments);
        EXPECT_EQ(1, run.m_exit_code) << c.arguments;
        EXPECT_EQ(0u, run.m_err.find(c.error)) << c.arguments << "\n" << run.m_err;
        EXPECT_NE(0, access("out.jsonl", F_OK)) << c.arguments;
    }
}

// A merge may not replace a results file a campaign appends to: the
// campaign's records would go to the file the merge took away.
TEST_F(CampaignStandInTest, MergeIntoTheFileOfARunningCampaignIsRefused)
{
    // Without the time limit the run of four robots hangs, which keeps the campaign alive and its
    // results file in use until the script sends the signal.
    write_File("data/m.json",
               std::string(STAND_IN_MANIFEST)
                   .replace(std::string(STAND_IN_MANIFEST).find("\"time_limit\": 1,"), 16, ""));
    // A well-formed record of a run the campaign does not have, so the merge has no other reason
    // to fail, and a merge that went through would show in the results.
    write_File("other.jsonl", R"({"map":"x.map","scenario":"x.scen","robots":9,"algorithm":"fake"})" "\n");
    // Waits until the record of three robots is in the file: by then the campaign has the file
    // open and only the hanging run is next. grep's errors are hidden because the file may not
    // exist at first.
    write_File("merge.sh",
               "TMPDIR=" + m_directory +
                   "/tmp " MOVRA_MRP " campaign run data/m.json -o results.jsonl --mrp " + m_directory +
                   "/stand-in.sh &\ncampaign=$!\n"
                   "while ! grep -q '\"robots\":3' results.jsonl 2>/dev/null; do sleep 0.05; done\n"
                   MOVRA_MRP " campaign merge other.jsonl -o results.jsonl 2>merge.err\n"
                   "echo $? >>merge.err\nkill -TERM $campaign\nwait $campaign\n");
    sCommandRun stopped = sMovra::sRun_Command("sh merge.sh");
    EXPECT_EQ(143, stopped.m_exit_code) << stopped.m_err;
    EXPECT_EQ("mrp: results.jsonl: another campaign is writing to it\n1\n", sRead_File("merge.err"));
    EXPECT_EQ(2u, records_ByRobots().size()) << "the campaign's records stay";
}

// Shards mark their records, so that a merge without the manifest tells
// which runs are missing: a shard without records, a shard cut short.
TEST_F(CampaignStandInTest, MergeOfShardsNamesTheMissingOnes)
{
    // Five runs over three shards give sizes 2, 2 and 1, which the expected counts below rest on.
    for (int index = 0; index < 3; ++index)
    {
        const std::string file = "s" + std::to_string(index) + ".jsonl";
        ASSERT_EQ(0, mrp("campaign shard data/m.json --shards 3 --index " + std::to_string(index) + " -o " + file +
                             " --mrp " + m_directory + "/stand-in.sh",
                         "TMPDIR=" + m_directory + "/tmp")
                         .m_exit_code);
    }
    ASSERT_EQ(2u, read_Records("s0.jsonl").size());
    // Keeps one of the two records of shard 0. What is left still says which shard it belongs to
    // and how many runs that shard has, which gives "1 of 2 runs".
    write_File("cut.jsonl", split_Lines(sRead_File("s0.jsonl"))[0] + "\n");
    struct Case
    {
        const char* files;
        int exit_code;
        const char* message;
        size_t merged;
    };
    // The files may come in any order. With --allow-missing the gap is still reported, but the 2 +
    // 1 runs of shards 0 and 2 are written.
    const Case cases[] = {
        {"s0.jsonl s1.jsonl s2.jsonl", 0, "mrp: wrote out.jsonl: 5 runs from 3 file(s)", 5},
        {"s2.jsonl s0.jsonl", 1, "mrp: shard 1 of 3: no results\n", 0},
        {"cut.jsonl s1.jsonl s2.jsonl", 1, "mrp: cut.jsonl: shard 0 of 3: 1 of 2 runs\n", 0},
        {"s0.jsonl s2.jsonl --allow-missing", 0,
         "mrp: shard 1 of 3: no results (merged all the same: --allow-missing)\n", 3},
    };
    for (const Case& c : cases)
    {
        // A successful case leaves its output, which the next failing case would mistake for one
        // of its own.
        std::remove("out.jsonl");
        const sCommandRun run = mrp(std::string("campaign merge ") + c.files + " -o out.jsonl");
        EXPECT_EQ(c.exit_code, run.m_exit_code) << c.files << ": " << run.m_err;
        EXPECT_NE(std::string::npos, run.m_err.find(c.message)) << c.files << ": " << run.m_err;
        if (c.exit_code == 0)
        {
            EXPECT_EQ(c.merged, read_Records("out.jsonl").size()) << c.files;
        }
        else
        {
            EXPECT_NE(std::string::npos, run.m_err.find("mrp: out.jsonl: not written: 1 problem with the results"))
                << run.m_err;
            EXPECT_NE(0, access("out.jsonl", F_OK)) << c.files;
        }
    }
}

// Runs the actual solvers and then the shorten method on 2 maps x 2 robot counts x 2 algorithms =
// 8 runs. It checks relations between the numbers rather than fixed values, so a better plan does
// not break it.
TEST_F(CampaignTest, RealRunsSolveAndOptimize)
{
    write_File("data/real.json", R"({
      "maps": [{"map": "open.map", "scenarios": ["open-1.scen"]},
               {"map": "wall.map", "scenarios": ["wall-2.scen"]}],
      "robots": [2, 4],
      "algorithms": ["hcastar", {"name": "whcastar", "options": {"window": 8}}],
      "method": {"name": "shorten", "options": {"makespan-limit": 2, "sat-solver": "minisat"}},
      "time_limit": 120
    })");
    sCommandRun run =
        mrp("campaign run data/real.json -j 3 -o results.jsonl", "TMPDIR=" + m_directory + "/tmp");
    ASSERT_EQ(0, run.m_exit_code) << run.m_err;
    const std::vector<json> records = read_Records("results.jsonl");
    ASSERT_EQ(8u, records.size());
    for (const json& record : records)
    {
        // Stops at the first run without a plan, since the comparisons below need its number
        // fields and reading an absent one as an int throws.
        ASSERT_EQ("ok", record["status"]) << record;
        EXPECT_EQ("optimize", record["stage"]);
        EXPECT_EQ("shorten", record["method"]);
        EXPECT_LE(record["lower_bound"].get<int>(), record["makespan"].get<int>()) << record;
        // The method may leave a plan as it is but must not lengthen it.
        EXPECT_LE(record["makespan"].get<int>(), record["makespan_before"].get<int>()) << record;
        EXPECT_LE(record["sum_of_costs_lower_bound"].get<int>(), record["sum_of_costs"].get<int>()) << record;
        // Every agent starts in a different row from its goal, so the true cost is above zero and
        // a bound of 0 would say nothing.
        EXPECT_GT(record["sum_of_costs_lower_bound"].get<int>(), 0) << record;
    }
    EXPECT_TRUE(remove_EmptyFolder(m_directory + "/tmp"));
}

} // namespace
