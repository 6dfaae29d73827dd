// mrp as users of the field's other tools type it: benchmark files in one
// step, close spellings, hints for files in the wrong place, verify's
// faults in cells, and a JSON line that holds what each command did.

#include <gtest/gtest.h>

#include <fstream>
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

// Runs mrp as a child command and judges it by its exit code, its two output streams and the files
// it leaves. SetUp lays down a tiny map and a matching scenario, which the tests either give to
// solve directly or first import into inst.txt, so expected cells and vertex numbers can be worked
// out by hand from those two files. Changing the map or the scenario changes the numbers expected
// in the tests below.
class MrpUsageTest : public sMovra::sMrpWorkspace
{
protected:
    void SetUp() override
    {
        // The base part comes first, because the files below are written under relative names into
        // the workspace it prepares.
        sMrpWorkspace::SetUp();
        // Four columns by three rows with two blocked cells leave 12 - 2 = 10 vertices, numbered
        // row by row without the blocked ones: 0 to 3 in the top row, 4 and 5 at the ends of the
        // middle row, 6 to 9 below.
        std::ofstream("tiny.map") << "type octile\nheight 3\nwidth 4\nmap\n....\n.@@.\n....\n";
        // Robot 1 goes from (0,0) to (3,2) and robot 2 from (3,0) to (0,2). The last field is the
        // length of the way alone, 3 + 2 = 5 for both.
        std::ofstream("tiny.scen") << "version 1\n0\ttiny.map\t4\t3\t0\t0\t3\t2\t5\n"
                                      "0\ttiny.map\t4\t3\t3\t0\t0\t2\t5\n";
    }

    // Takes the last line of standard output as the JSON object, so lines printed before it do no
    // harm. The exit code is not checked here, which lets tests read the object of a command that
    // is meant to fail.
    sJsonObject json_Of(const std::string& arguments) const
    {
        const sCommandRun run = mrp(arguments + " --json");
        sJsonObject json;
        std::string error;
        EXPECT_TRUE(sMovra::sParse_JsonObject(sMovra::sLast_Line(run.m_out), json, error)) << arguments << ": "
                                                                                            << run.m_out;
        return json;
    }
};

TEST_F(MrpUsageTest, BenchmarkFilesPlanInOneStep)
{
    const sCommandRun solve = mrp("solve -m tiny.map -i tiny.scen -N 2 -t 5 -o plan.txt -v 1");
    ASSERT_EQ(0, solve.m_exit_code) << solve.m_err;
    // Import with the same -N gives the robots and vertex numbers that solve used internally, so
    // verify can check a plan that was made without an instance file.
    ASSERT_EQ(0, mrp("import tiny.map tiny.scen -N 2 -o inst.txt").m_exit_code);
    EXPECT_EQ(0, mrp("verify inst.txt plan.txt").m_exit_code);
    // The long spellings, and no -N: the scenario has two rows, so the plan still fits the two
    // robots of inst.txt.
    const sCommandRun sat = mrp("solve --map tiny.map --scenario tiny.scen --algorithm sat -o sat.txt -q");
    ASSERT_EQ(0, sat.m_exit_code) << sat.m_err;
    EXPECT_EQ(0, mrp("verify inst.txt sat.txt").m_exit_code);
    sJsonObject json = json_Of("solve -m tiny.map -i tiny.scen -o plan.txt");
    EXPECT_EQ("tiny.map", json["map"]);
    EXPECT_EQ("tiny.scen", json["scenario"]);
    EXPECT_EQ("2", json["robots"]);
}

TEST_F(MrpUsageTest, MistakesGetOneLineWithAHint)
{
    ASSERT_EQ(0, mrp("import tiny.map tiny.scen -o inst.txt").m_exit_code);
    struct Case
    {
        // Exit code 2 stands for a command line that is wrong in itself, 1 for files that turn out
        // to be of the wrong kind once they are looked at.
        const char* arguments;
        int exit_code;
        const char* error_part;
    };
    // The text for 'dijkstra' ends in a newline straight after the quote, so the case fails if a
    // hint is offered for a name that is close to nothing. 'lacma' is two swapped letters away
    // from 'lacam' and does get one.
    const Case cases[] = {
        {"slove inst.txt", 2, "unknown command 'slove' (see mrp --help); did you mean 'solve'?"},
        {"solve inst.txt --algoritm lacam", 2, "unknown option '--algoritm' (see mrp solve --help); did you mean "
                                               "'--algorithm'?"},
        {"solve inst.txt --algorithm lacma", 2, "got 'lacma' (did you mean 'lacam'?)"},
        {"solve inst.txt --algorithm dijkstra", 2, "got 'dijkstra'\n"},
        {"solve inst.txt -m tiny.map -i tiny.scen", 2, "--map stands for INSTANCE: give one or the other"},
        {"solve -m tiny.map", 2, "--map and --scenario go together"},
        {"solve tiny.map", 1, "(tiny.map is a grid map: give it with its scenario, -m MAP -i SCENARIO"},
        {"import tiny.scen tiny.map", 1, "(tiny.scen is a scenario and tiny.map a map: the map comes first)"},
        {"solve inst.txt -v 7", 2, "--verbose expects an integer from 0 to 3, got '7'"},
    };
    for (const Case& test : cases)
    {
        const sCommandRun run = mrp(std::string(test.arguments) + " -o out.txt");
        EXPECT_EQ(test.exit_code, run.m_exit_code) << test.arguments;
        EXPECT_NE(std::string::npos, run.m_err.find(test.error_part)) << test.arguments << ": " << run.m_err;
        EXPECT_EQ(1, count_Lines(run.m_err)) << test.arguments << ": " << run.m_err;
    }
    // -v takes a level; alone it still means the library's lines too.
    EXPECT_EQ("", mrp("solve inst.txt -v 0 -o out.txt").m_err);
    // Here -v stands last, so no following word can be taken for its level.
    EXPECT_NE(std::string::npos, mrp("solve inst.txt -o out.txt -v").m_err.find("mrp: wrote out.txt"));
    EXPECT_NE(std::string::npos, mrp("solve --help").m_out.find("[default: 300]"));
}

TEST_F(MrpUsageTest, VerifyNamesCellsAndTheRealFault)
{
    ASSERT_EQ(0, mrp("import tiny.map tiny.scen -o inst.txt").m_exit_code);
    // Robot 1 starts on vertex 0 = (0,0), robot 2 on vertex 3 = (3,0); vertex 4 is (0,1).
    struct Case
    {
        // One move per line: robot, vertex it leaves, vertex it enters, and the step in brackets.
        const char* moves;
        const char* fault;
    };
    // Each plan breaks one rule: a move from a vertex the robot is not on, a jump between cells
    // that do not touch, a move onto a cell that robot 2 entered one step earlier, and a legal
    // move that ends short of the goal.
    const Case cases[] = {
        {"1 # 4 ---> 0 (0)\n", "step 0, move 0 (robot 1: 4->0): robot 1 stands on (0,0), not on the move's origin (0,1)"},
        {"1 # 0 ---> 5 (0)\n", "step 0, move 0 (robot 1: 0->5): (0,0) and (3,1) are not adjacent"},
        {"1 # 0 ---> 1 (0)\n2 # 3 ---> 2 (0)\n1 # 1 ---> 2 (1)\n",
         "step 1, move 0 (robot 1: 1->2): (2,0) is taken by robot 2"},
        {"1 # 0 ---> 1 (0)\n", "robot 1 ends on (1,0), its goal is (3,2)"},
    };
    for (const Case& test : cases)
    {
        // The header's length counts move lines, not steps: the third plan has three moves in two
        // steps and needs Length:3.
        int lines = 0;
        for (const char* c = test.moves; *c != '\0'; ++c)
        {
            lines += *c == '\n';
        }
        std::ofstream("bad.txt") << "Fine solution\nLength:" << lines << "\n" << test.moves;
        const sCommandRun verify = mrp("verify inst.txt bad.txt --json");
        EXPECT_EQ(1, verify.m_exit_code) << test.moves;
        // Position 0 ties the message to the very start of standard error, so nothing may be
        // printed before it.
        EXPECT_EQ(0u, verify.m_err.find(std::string("mrp: bad.txt: ") + test.fault)) << verify.m_err;
        EXPECT_NE(std::string::npos, verify.m_out.find("\"status\":\"invalid\"")) << verify.m_out;
    }
    // A plan that cannot be read is an "error", while a plan that was read and breaks a rule is
    // "invalid".
    EXPECT_NE(std::string::npos, mrp("verify inst.txt none.txt --json").m_out.find("\"status\":\"error\""));
}

TEST_F(MrpUsageTest, JsonSaysWhatEachCommandDid)
{
    ASSERT_EQ(0, mrp("import tiny.map tiny.scen -o inst.txt").m_exit_code);
    struct Case
    {
        std::string arguments;
        std::vector<std::pair<const char*, const char*>> fields; // name, value ("" for any)
    };
    // The generated grid has no blocked cells, hence 4 x 4 = 16 vertices. The last two cases lack
    // a required option and must still print their JSON line.
    const std::vector<Case> cases = {
        {"import tiny.map tiny.scen -o i.txt", {{"robots", "2"}, {"vertices", "10"}, {"map", "tiny.map"},
                                               {"scenario", "tiny.scen"}, {"output", "i.txt"}}},
        {"generate --width 4 --height 4 --blocked 0 --robots 3 -o g.txt", {{"robots", "3"}, {"vertices", "16"}}},
        {"encode inst.txt --encoding direct --layers 6 -o f.cnf", {{"variables", ""}, {"clauses", ""},
                                                                    {"output", "f.cnf"}}},
        {"pddl inst.txt --form hierarchical", {{"domain", "domain.pddl"}, {"problem", "problem.pddl"}}},
        {"solve inst.txt -o s.txt", {{"proven_optimal", ""}}},
        {"render inst.txt", {{"status", "error"}, {"message", "option --output is required (a .svg or .html file)"}}},
        {"encode inst.txt", {{"status", "error"}, {"message", "option --layers is required"}}},
    };
    for (const Case& c : cases)
    {
        sJsonObject json = json_Of(c.arguments);
        for (const auto& field : c.fields)
        {
            // Presence is asserted before the value is looked up, so an absent field is reported
            // under its own name.
            ASSERT_EQ(1u, json.count(field.first)) << c.arguments << ": " << field.first;
            if (*field.second != '\0')
            {
                EXPECT_EQ(field.second, json[field.first]) << c.arguments;
            }
        }
        // The time is read for failed commands too. std::stod throws when the field holds no
        // number, which also fails the test.
        EXPECT_GT(60.0, std::stod(json["wall_seconds"])) << c.arguments;
    }
    // The hierarchical problem has the robots as agents and the instance's name.
    const std::string problem = sMovra::sRead_File("problem.pddl");
    EXPECT_NE(std::string::npos, problem.find("(define (problem inst)")) << problem;
    EXPECT_NE(std::string::npos, problem.find("a1")) << problem;
    EXPECT_EQ(std::string::npos, sMovra::sRead_File("domain.pddl").find("hierarchical_relocation_instance"));
}

} // namespace
