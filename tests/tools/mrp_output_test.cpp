// Where mrp's output goes: results on standard output, the JSON line last
// there on every outcome, progress and the library's own lines on standard
// error only when asked for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/json_line.h"
#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

namespace
{

using sMovra::sCommandRun;
using sMovra::sJsonObject;

class MrpOutputTest : public sMovra::sMrpWorkspace
{
protected:
    // The workspace is set up before the instance is made in it. The tests below rely on inst.txt
    // and its plan sol.txt being there.
    void SetUp() override
    {
        sMrpWorkspace::SetUp();
        make_SolvedInstance();
    }
};

// Every line of standard output that is a JSON object.
std::vector<std::string> json_Lines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        // A last line without a newline ends where the output ends.
        end = end == std::string::npos ? output.size() : end;
        // Only the first character is looked at, so a line with text before its brace is not
        // counted. An empty line shows its newline here and is skipped.
        if (output[start] == '{')
        {
            lines.push_back(output.substr(start, end - start));
        }
        start = end + 1;
    }
    return lines;
}

TEST_F(MrpOutputTest, JsonLineEndsEveryOutcome)
{
    // With a single robot the solved plan serves the case below that expects "already optimal".
    ASSERT_EQ(0, mrp("generate --width 5 --height 5 --blocked 0 --robots 1 --seed 2 -o one.txt").m_exit_code);
    ASSERT_EQ(0, mrp("solve one.txt -o one_sol.txt").m_exit_code);
    ASSERT_EQ(0, mrp("generate --width 3 --height 3 --blocked 0 --robots 2 --seed 5 -o three.txt").m_exit_code);
    // This solver never answers within the one-second limit of its case, which forces the
    // time_limit outcome.
    write_Script("hung.sh", "exec sleep 60\n");
    struct Case
    {
        std::string arguments;
        int exit_code;
        const char* status;
        std::vector<const char*> fields; // present beside command, status, sat_calls and the seconds
        const char* message;             // part of "message", "" for none
    };
    // Exit code 0 goes with ok and also with time_limit, which still reports a makespan. Code 1
    // stands for work that failed, such as no solution or a missing file, and 2 for a command line
    // that is wrong.
    const Case cases[] = {
        {"solve inst.txt -o s.txt", 0, "ok",
         {"instance", "output", "algorithm", "robots", "vertices", "makespan", "moves", "sum_of_costs", "lower_bound"},
         ""},
        {"solve three.txt --algorithm id --depth-limit 1 -o s.txt", 1, "no_solution", {"algorithm"},
         "three.txt: id found no solution"},
        {"optimize inst.txt sol.txt -o o.txt", 0, "ok",
         {"solution", "output", "method", "encoding", "backend", "makespan_before", "makespan", "lower_bound"}, ""},
        {"optimize one.txt one_sol.txt -o o.txt", 0, "ok", {"proven_optimal", "makespan"},
         "already optimal (lower bound"},
        {"optimize inst.txt sol.txt -t 1 --sat-solver ./hung.sh -o o.txt", 0, "time_limit", {"makespan"},
         "deadline reached"},
        {"solve missing.txt", 1, "error", {"instance"}, "missing.txt: cannot open the file"},
        {"solve inst.txt --window 0", 2, "error", {}, "--window expects an integer"},
        {"frobnicate", 2, "error", {}, "unknown command 'frobnicate'"},
        {"verify inst.txt sol.txt", 0, "ok", {"makespan", "moves", "lower_bound"}, ""},
        {"generate --robots 3 -o g.txt", 0, "ok", {"output"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        const sCommandRun run = mrp(c.arguments + " --json");
        EXPECT_EQ(run.m_exit_code, c.exit_code) << run.m_err;
        const std::vector<std::string> lines = json_Lines(run.m_out);
        // Exactly one JSON line, which the next check requires to be the last line too: together
        // they rule out a second result and any text after it.
        ASSERT_EQ(lines.size(), 1u) << run.m_out;
        EXPECT_EQ(lines[0], sMovra::sLast_Line(run.m_out));
        sJsonObject json;
        std::string error;
        ASSERT_TRUE(sMovra::sParse_JsonObject(lines[0], json, error)) << error << ": " << lines[0];
        EXPECT_EQ(json["status"], c.status);
        // An empty expected message is found in any text, so the cases with "" check nothing here.
        EXPECT_NE(json["message"].find(c.message), std::string::npos) << json["message"];
        // Without a space, as in "frobnicate", find gives npos and substr takes the whole string.
        const std::string command = c.arguments.substr(0, c.arguments.find(' '));
        // An unknown command is not echoed in the command field; it appears only in the message.
        EXPECT_EQ(json.count("command"), command == "frobnicate" ? 0u : 1u);
        for (const char* field : c.fields)
        {
            EXPECT_EQ(json.count(field), 1u) << field;
        }
        for (const char* field : {"sat_calls", "wall_seconds", "cpu_seconds", "solver_cpu_seconds"})
        {
            EXPECT_EQ(json.count(field), 1u) << field;
        }
        // The value of sat_calls is itself a JSON object, held as text, so it is parsed a second
        // time to count its five entries.
        sJsonObject calls;
        EXPECT_TRUE(sMovra::sParse_JsonObject(json["sat_calls"], calls, error)) << error;
        EXPECT_EQ(calls.size(), 5u) << json["sat_calls"];
    }
}

TEST_F(MrpOutputTest, LibraryLinesOnlyWithVerbose)
{
    struct Case
    {
        const char* arguments;
        const char* library_line; // something the library prints
    };
    const Case cases[] = {
        {"solve inst.txt --algorithm hcastar -o s.txt", "Reservation table size:"},
        {"optimize inst.txt sol.txt -o o.txt", "Solution optimization commenced ..."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        // Each command runs three times: by default it reports the written file but not the
        // library's line, --verbose adds that line, and -q silences standard error altogether.
        // Standard output stays empty in all three, as --json is not given.
        const sCommandRun plain = mrp(c.arguments);
        EXPECT_EQ(plain.m_exit_code, 0) << plain.m_err;
        EXPECT_EQ(plain.m_out, "");
        EXPECT_EQ(plain.m_err.find(c.library_line), std::string::npos) << plain.m_err;
        EXPECT_NE(plain.m_err.find("mrp: wrote "), std::string::npos) << plain.m_err;

        const sCommandRun verbose = mrp(std::string(c.arguments) + " --verbose");
        EXPECT_EQ(verbose.m_exit_code, 0) << verbose.m_err;
        EXPECT_EQ(verbose.m_out, "");
        EXPECT_NE(verbose.m_err.find(c.library_line), std::string::npos);

        const sCommandRun quiet = mrp(std::string(c.arguments) + " -q");
        EXPECT_EQ(quiet.m_exit_code, 0) << quiet.m_err;
        EXPECT_EQ(quiet.m_out, "");
        EXPECT_EQ(quiet.m_err, "");
    }
}

TEST_F(MrpOutputTest, VersionAndSharedOptions)
{
    const sCommandRun version = mrp("--version");
    EXPECT_EQ(version.m_exit_code, 0);
    // Finding the text at position 0 requires the output to start with it; the version number
    // after it is left open.
    EXPECT_EQ(version.m_out.find("mrp (moVRA toolkit) "), 0u) << version.m_out;

    const sCommandRun help = mrp("optimize --help");
    for (const char* row : {"-j, --threads VALUE", "-t, --time-limit VALUE", "(also --timeout)", "--json",
                            "-q, --quiet", "-v, --verbose"})
    {
        EXPECT_NE(help.m_out.find(row), std::string::npos) << row;
    }
    // The shared options must show up in the help of other commands too, not just that of
    // optimize.
    EXPECT_NE(mrp("verify --help").m_out.find("-q, --quiet"), std::string::npos);
    // -t counts seconds; the old --timeout is the same option.
    const sCommandRun old_words = mrp("optimize inst.txt sol.txt --timeout 30 --threads 2 -o o.txt");
    EXPECT_EQ(old_words.m_exit_code, 0) << old_words.m_err;
    const sCommandRun new_words = mrp("optimize inst.txt sol.txt -t 30 -j 2 -o o.txt");
    EXPECT_EQ(new_words.m_exit_code, 0) << new_words.m_err;
    // A time limit that is not a number is a usage error, hence 2 rather than 1.
    EXPECT_EQ(mrp("optimize inst.txt sol.txt -t soon").m_exit_code, 2);
}

TEST_F(MrpOutputTest, MissingTemporaryFolderIsNamed)
{
    // The command line is built by hand so that env can set TMPDIR for this one run. MOVRA_MRP
    // sits between string literals and must itself expand to one. Nothing here creates the folder
    // "gone", so mrp cannot make its working folder inside it.
    const sCommandRun run =
        sMovra::sRun_Command("env TMPDIR='" + m_directory + "/gone' " MOVRA_MRP " optimize inst.txt sol.txt -q");
    // Even with -q the error is printed, and it must open with the folder's path so that the user
    // sees which setting to correct.
    EXPECT_EQ(run.m_exit_code, 1);
    EXPECT_EQ(run.m_err.find("mrp: " + m_directory + "/gone: cannot create the compressor's working folder there"),
              0u)
        << run.m_err;
}

} // namespace
