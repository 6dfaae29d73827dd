// End-to-end tests of the mrp command line, run as a user would run it.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

#include "support/command_run.h"
#include "support/folder_listing.h"
#include "support/stream_capture.h"
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

using sMovra::sCommandRun;
using sMovra::sList_Folder;
using sMovra::sRead_File;

// The stream is a temporary that is flushed and closed at the end of the statement, so a command
// started next sees the whole text. An existing file is replaced.
void write_File(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// True for folders as well as files, which the benchmark test needs for its maps folder. A path
// that cannot be examined counts as absent.
bool file_Exists(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// Runs "mrp ARGUMENTS" through the shell in the test's own directory.
sCommandRun mrp(const std::string& arguments, const std::string& environment = "")
{
    // Assignments placed before the program apply to this one command and leave the test's own
    // environment alone. An empty environment just adds a leading blank. The shell reads the whole
    // line, so arguments with blanks need their own quotes.
    return sMovra::sRun_Command(environment + " " MOVRA_MRP " " + arguments);
}

// Counts line breaks, not pieces of text: "a\nb" gives 1 and an empty string gives 0. An expected
// count of 1 therefore also requires that the message ends its line.
int count_Lines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
    {
        lines += c == '\n';
    }
    return lines;
}

// Gives each test a fresh folder named after it and makes that the working directory, so the tests
// can use short relative names without meeting each other's files.
class MrpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_directory = std::string(MOVRA_BINARY_DIR) + "/tests/work/mrp/" + info->name();
        // Clearing happens before a test and not after it, so the files of a failed test stay for
        // inspection until its next run. The tmp folder inside is for the tests that point TMPDIR
        // at it and check that it ends up empty.
        std::system(("rm -rf '" + m_directory + "' && mkdir -p '" + m_directory + "/tmp'").c_str());
        // The working directory belongs to the whole process and is inherited by the commands it
        // starts. Failure is fatal, since the relative names would otherwise land in some other
        // folder.
        ASSERT_EQ(0, chdir(m_directory.c_str()));
    }

    // A small generated instance and a WHCA* solution of it.
    void make_SolvedInstance()
    {
        // The fixed seed yields the same instance in every test that calls this. The tests rely on
        // the names inst.txt and sol.txt.
        ASSERT_EQ(
            0, mrp("generate --width 6 --height 6 --blocked 0.1 --robots 6 --seed 3 -o inst.txt").m_exit_code);
        sCommandRun solve = mrp("solve inst.txt --algorithm whcastar -o sol.txt");
        ASSERT_EQ(0, solve.m_exit_code) << solve.m_err;
    }

    // The full path is kept beside the working directory for places where a relative name will not
    // do, such as TMPDIR.
    std::string m_directory;
};

// Misuse of the command line gives exit code 2, which sets it apart from the 1 that the other
// tests expect when a well-formed command fails.
TEST_F(MrpTest, UsageErrorsGiveOneLineAndExitTwo)
{
    struct Case
    {
        const char* arguments;
        int exit_code;
        const char* error_part;
    };
    // No inst.txt exists in this test's folder. The cases that name it still expect a complaint
    // about the options, so the options must be checked before the instance is opened.
    const Case cases[] = {
        {"", 2, "usage: mrp COMMAND"},
        {"frobnicate", 2, "unknown command 'frobnicate'"},
        {"generate --width 0", 2, "--width expects an integer from 1 to 4096, got '0'"},
        {"generate --blocked much", 2, "--blocked expects a number"},
        {"generate --colour red", 2, "unknown option '--colour'"},
        {"solve", 2, "expected INSTANCE, got 0 arguments"},
        {"solve inst.txt --algorithm dijkstra", 2,
         "--algorithm expects one of lacam|astar|hcastar|whcastar|id|idastar"},
        {"solve inst.txt --window", 2, "--window needs an integer"},
        {"encode inst.txt", 2, "--layers is required"},
        {"verify a b c", 2, "expected INSTANCE SOLUTION, got 3 arguments"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(test.arguments);
        EXPECT_EQ(test.exit_code, run.m_exit_code) << test.arguments;
        EXPECT_NE(std::string::npos, run.m_err.find(test.error_part)) << test.arguments << ": " << run.m_err;
        // Without arguments the program prints its usage text, which is not held to one line. The
        // other cases must give exactly one.
        if (*test.arguments != '\0')
        {
            EXPECT_EQ(1, count_Lines(run.m_err)) << test.arguments << ": " << run.m_err;
        }
    }
}

TEST_F(MrpTest, HelpComesFromTheOptionTable)
{
    sCommandRun overview = mrp("--help");
    EXPECT_EQ(0, overview.m_exit_code);
    // A command has to appear in the general help and also answer its own --help with success. A
    // new command needs an entry in this list to be covered.
    for (const char* command :
         {"generate", "import", "solve", "optimize", "encode", "pddl", "analyze", "verify"})
    {
        EXPECT_NE(std::string::npos, overview.m_out.find(command)) << command;
        EXPECT_EQ(0, mrp(std::string(command) + " --help").m_exit_code) << command;
    }
    sCommandRun solve = mrp("solve --help");
    EXPECT_NE(std::string::npos, solve.m_out.find("--window VALUE"));
    // Range and default are part of the printed help, so changing either for --window means
    // changing this text too.
    EXPECT_NE(std::string::npos, solve.m_out.find("(1 to 100000) [default: 32]"));
}

// The same seed must give the same bytes and another seed a different file. The third file
// matters: without it, a generator that ignored the seed would pass.
TEST_F(MrpTest, GenerateIsReproducibleFromTheSeed)
{
    ASSERT_EQ(0, mrp("generate --width 12 --height 9 --robots 5 --seed 7 -o a.txt").m_exit_code);
    ASSERT_EQ(0, mrp("generate --width 12 --height 9 --robots 5 --seed 7 -o b.txt").m_exit_code);
    ASSERT_EQ(0, mrp("generate --width 12 --height 9 --robots 5 --seed 8 -o c.txt").m_exit_code);
    EXPECT_EQ(sRead_File("a.txt"), sRead_File("b.txt"));
    EXPECT_NE(sRead_File("a.txt"), sRead_File("c.txt"));
    EXPECT_NE(std::string::npos, sRead_File("a.txt").find("Grid: 12 x 9\n"));
    // A 2 x 2 grid with nothing blocked has 4 free cells, one too few for 5 robots. The arguments
    // are well formed, so this fails with 1 and not with 2, and the message names the output file.
    sCommandRun too_many = mrp("generate --width 2 --height 2 --blocked 0 --robots 5 -o d.txt");
    EXPECT_EQ(1, too_many.m_exit_code);
    EXPECT_NE(std::string::npos, too_many.m_err.find("d.txt: more robots than free cells"));
}

TEST_F(MrpTest, EverySolverPlanPassesVerify)
{
    // ID searches sequential moves without an estimate, so it gets the smaller instance.
    ASSERT_EQ(0, mrp("generate --width 4 --height 4 --blocked 0 --robots 3 --seed 5 -o four.txt").m_exit_code);
    ASSERT_EQ(0, mrp("generate --width 3 --height 3 --blocked 0 --robots 2 --seed 5 -o three.txt").m_exit_code);
    // Pairs of algorithm and instance. The plan of each is checked by the separate verify command
    // and not by the solver's own report.
    const char* const runs[][2] = {{"lacam", "four.txt"},
                                   {"astar", "four.txt"},
                                   {"hcastar", "four.txt"},
                                   {"whcastar", "four.txt"},
                                   {"idastar", "four.txt"},
                                   {"id", "three.txt"}};
    for (const auto& run : runs)
    {
        const std::string instance = run[1];
        sCommandRun solve =
            mrp(std::string("solve ") + instance + " --algorithm " + run[0] + " --depth-limit 12 -o sol.txt");
        // Has to stop the test: sol.txt is reused by all runs, so after a failed solve the
        // verifier could be reading the plan of the previous algorithm.
        ASSERT_EQ(0, solve.m_exit_code) << run[0] << ": " << solve.m_err;
        sCommandRun verify = mrp("verify " + instance + " sol.txt");
        EXPECT_EQ(0, verify.m_exit_code) << run[0] << ": " << verify.m_err;
        EXPECT_NE(std::string::npos, verify.m_out.find("valid: ")) << run[0];
    }
}

// A path of `length` vertices on which robots 1 and 2, side by side at one
// end, would have to swap: no plan exists.
std::string swap_Instance(int length)
{
    // In the square brackets the first number is the robot that starts on the vertex and the
    // second the robot that must end there, with 0 for none. Vertex 0 has [1:2] and vertex 1 has
    // [2:1], so the two robots must trade places.
    std::string text = "Multirobot instance\nV =\n(0:-1)[1:2:-1]\n(1:-1)[2:1:-1]\n";
    // Starts at 2 because the first two vertices are already written. A length of 3 adds the
    // single empty vertex 2.
    for (int vertex = 2; vertex < length; ++vertex)
    {
        text += "(" + std::to_string(vertex) + ":-1)[0:0:-1]\n";
    }
    text += "E =\n";
    // Joins each vertex to the one before it. A length of 3 gives {1,0} and {2,1}, a path without
    // a branch where one robot could let the other pass.
    for (int vertex = 1; vertex < length; ++vertex)
    {
        text += "{" + std::to_string(vertex) + "," + std::to_string(vertex - 1) + "} (-1)\n";
    }
    return text;
}

// Names no algorithm and expects lacam in the progress output. It then checks that a fixed seed
// repeats the plan and that refinement under a time limit still ends with a valid one.
TEST_F(MrpTest, SolveDefaultsToTheConfigurationPlanner)
{
    ASSERT_EQ(0, mrp("generate --width 8 --height 8 --robots 30 --seed 2 -o inst.txt").m_exit_code);
    sCommandRun solve = mrp("solve inst.txt -o sol.txt --json");
    ASSERT_EQ(0, solve.m_exit_code) << solve.m_err;
    EXPECT_NE(std::string::npos, solve.m_err.find("with lacam")) << solve.m_err;
    EXPECT_NE(std::string::npos, solve.m_err.find("mrp: lacam, best makespan ")) << solve.m_err;
    EXPECT_EQ(0, mrp("verify inst.txt sol.txt").m_exit_code);

    // The same seed gives the same plan; refinement keeps a valid one and reports its improvements.
    ASSERT_EQ(0, mrp("solve inst.txt --seed 4 -o a.txt").m_exit_code);
    ASSERT_EQ(0, mrp("solve inst.txt --seed 4 -o b.txt").m_exit_code);
    EXPECT_EQ(sRead_File("a.txt"), sRead_File("b.txt"));
    // Where refinement stops depends on the speed of the machine, so this plan is checked for
    // validity and not compared byte by byte.
    sCommandRun refine = mrp("solve inst.txt --refine --time-limit 0.5 -o r.txt");
    ASSERT_EQ(0, refine.m_exit_code) << refine.m_err;
    EXPECT_NE(std::string::npos, refine.m_err.find("mrp: lacam, best makespan ")) << refine.m_err;
    EXPECT_EQ(0, mrp("verify inst.txt r.txt").m_exit_code);
}

// Separates three endings that all exit with 1: the search proved that no plan exists, it ran into
// a state or time limit, or an incomplete method gave up.
TEST_F(MrpTest, SearchesEndWithDistinctResults)
{
    ASSERT_EQ(0, mrp("generate --width 8 --height 8 --robots 30 --seed 2 -o inst.txt").m_exit_code);
    write_File("swap.txt", swap_Instance(3));
    write_File("long.txt", swap_Instance(12));
    struct Case
    {
        const char* arguments;
        const char* error;
    };
    // The first two swap cases are exhausted and say "no solution" outright. For the same file
    // hcastar says "within its limits", because its failure proves nothing about the instance.
    const Case cases[] = {
        {"solve swap.txt", "mrp: swap.txt: lacam: no solution"},
        {"solve swap.txt --algorithm astar", "mrp: swap.txt: astar: no solution"},
        {"solve inst.txt --max-states 3", "mrp: inst.txt: lacam: state limit reached"},
        {"solve inst.txt --algorithm astar --max-states 3", "mrp: inst.txt: astar: state limit reached"},
        // Iterative deepening would try every plan up to length 131: no end in sight.
        {"solve long.txt --algorithm id --depth-limit -1 -t 0.2", "mrp: long.txt: id: time limit reached"},
        {"solve swap.txt --algorithm hcastar", "mrp: swap.txt: hcastar found no solution within its limits"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(std::string(test.arguments) + " -o out.txt");
        EXPECT_EQ(1, run.m_exit_code) << test.arguments;
        // Progress lines may come before the error, so the text from the last "mrp: " on is cut
        // out. For "mrp: a\nmrp: b\n", which has 14 characters, the backward search starts at 12
        // and finds position 7, leaving "mrp: b\n".
        const std::string last_line = run.m_err.substr(run.m_err.rfind("mrp: ", run.m_err.size() - 2));
        EXPECT_EQ(0u, last_line.find(test.error)) << test.arguments << ": " << run.m_err;
        // One line break in the cut-out part means that nothing follows the error.
        EXPECT_EQ(1, count_Lines(last_line)) << test.arguments;
        // A failed search must not leave an output file that a later command could take for a
        // plan.
        EXPECT_FALSE(file_Exists("out.txt")) << test.arguments;
    }
}

TEST_F(MrpTest, VerifyNamesTheFirstIllegalMove)
{
    make_SolvedInstance();
    // Robot 1 jumps from wherever it is to a vertex it is not next to.
    write_File("bad.txt", "Fine solution\nLength:1\n1 # 0 ---> 30 (0)\n");
    // The file is well formed and fails just on the move itself. The message has to give the step,
    // the move within it, the robot and both vertices.
    sCommandRun verify = mrp("verify inst.txt bad.txt");
    EXPECT_EQ(1, verify.m_exit_code);
    EXPECT_NE(std::string::npos, verify.m_err.find("mrp: bad.txt: step 0, move 0 (robot 1: 0->30)"))
        << verify.m_err;
    EXPECT_EQ(1, count_Lines(verify.m_err));

    // A plan without moves breaks no movement rule, so this reaches the other check: every robot
    // must stand on its goal at the end.
    write_File("short.txt", "Fine solution\nLength:0\n");
    sCommandRun unfinished = mrp("verify inst.txt short.txt");
    EXPECT_EQ(1, unfinished.m_exit_code);
    EXPECT_NE(std::string::npos, unfinished.m_err.find("its goal is")) << unfinished.m_err;
}

TEST_F(MrpTest, BadFilesGiveOneErrorLineNamingTheFile)
{
    make_SolvedInstance();
    write_File("edges.txt", "V =\n(0:-1)[1:0:-1]\n(1:-1)[0:1:-1]\nE =\n{1,7} (-1)\n");
    write_File("robots.txt", "V =\n(0:-1)[1:0:-1]\n(1:-1)[0:2:-1]\nE =\n{1,0} (-1)\n");
    write_File("truncated.txt", "Fine solution\nLength:3\n1 # 0 ---> 1 (0)\n");
    struct Case
    {
        std::string arguments;
        std::string error;
    };
    // The file named in the message is the one at fault and not simply the first argument:
    // truncated.txt and missing.txt come second on their command lines. A solver program that does
    // not exist is reported in the same form.
    const Case cases[] = {
        {"solve missing.txt", "mrp: missing.txt: cannot open the file"},
        {"solve edges.txt", "mrp: edges.txt:5: edge {1,7} names vertex 7, which does not exist: the vertices are 0 to 1"},
        {"solve robots.txt", "mrp: robots.txt:3: robot 2 in the goal arrangement, which places 1 robot (numbered from 1)"},
        {"verify inst.txt truncated.txt", "mrp: truncated.txt:2: the length line states 3 moves, the file holds 1"},
        {"analyze inst.txt missing.txt", "mrp: missing.txt: cannot open the file"},
        {"optimize inst.txt sol.txt --sat-solver no-such-solver-here", "mrp: no-such-solver-here: SAT solver "
                                                                       "program not found"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(test.arguments);
        EXPECT_EQ(1, run.m_exit_code) << test.arguments;
        EXPECT_EQ(0u, run.m_err.find(test.error)) << test.arguments << ": " << run.m_err;
        EXPECT_EQ(1, count_Lines(run.m_err)) << test.arguments << ": " << run.m_err;
    }
}

TEST_F(MrpTest, ImportReadsMapAndScenario)
{
    // Of the 12 cells the two @ are blocked. Free cells are numbered row by row: the top row holds
    // 0 to 3, the middle row 4 and 5, the bottom row 6 to 9.
    write_File("tiny.map", "type octile\nheight 3\nwidth 4\nmap\n....\n.@@.\n....\n");
    // After the map's width and height, a line gives start x, start y, goal x and goal y. The
    // first agent thus goes from (0,0) to (3,2) and the second from (3,0) to (0,2).
    write_File("tiny.scen",
               "version 1\n0\ttiny.map\t4\t3\t0\t0\t3\t2\t5\n0\ttiny.map\t4\t3\t3\t0\t0\t2\t5\n");
    sCommandRun import = mrp("import tiny.map tiny.scen -o inst.txt");
    ASSERT_EQ(0, import.m_exit_code) << import.m_err;
    const std::string instance = sRead_File("inst.txt");
    EXPECT_NE(std::string::npos, instance.find("Grid: 4 x 3\n"));
    // Ten free cells in row-major order: robot 1 starts at (0,0) = vertex 0 and
    // ends at (3,2) = vertex 9; robot 2 starts at (3,0) = vertex 3, ends at (0,2) = vertex 6.
    EXPECT_NE(std::string::npos, instance.find("(0:-1)[1:0:-1] @0,0\n"));
    // Robot 2 starts on vertex 3 and nobody ends there, hence 2 before 0. The goal lines below
    // have the zero first.
    EXPECT_NE(std::string::npos, instance.find("(3:-1)[2:0:-1] @3,0\n"));
    EXPECT_NE(std::string::npos, instance.find("(6:-1)[0:2:-1] @0,2\n"));
    EXPECT_NE(std::string::npos, instance.find("(9:-1)[0:1:-1] @3,2\n"));
    ASSERT_EQ(0, mrp("solve inst.txt -o sol.txt").m_exit_code);
    EXPECT_EQ(0, mrp("verify inst.txt sol.txt").m_exit_code);
    // The scenario holds two agents, and asking for fewer than it has is allowed.
    EXPECT_EQ(0, mrp("import tiny.map tiny.scen --agents 1 -o one.txt").m_exit_code);
}

// Gives each input file a single fault and pairs it with a good partner, so the error can come
// from one place. The messages must name the file and, where a line is at fault, its number.
TEST_F(MrpTest, ImportRejectsMalformedMapsAndScenarios)
{
    // The good map, with its one blocked cell at column 1 of row 1. blocked.scen aims its goal at
    // exactly that cell.
    write_File("tiny.map", "type octile\nheight 2\nwidth 3\nmap\n...\n.@.\n");
    write_File("ragged.map", "type octile\nheight 2\nwidth 3\nmap\n...\n..\n");
    write_File("header.map", "type octile\nwidth 3\nheight 2\nmap\n...\n...\n");
    write_File("cell.map", "type octile\nheight 1\nwidth 3\nmap\n.x.\n");
    write_File("ok.scen", "version 1\n0\ttiny.map\t3\t2\t0\t0\t2\t1\t3\n");
    write_File("blocked.scen", "version 1\n0\ttiny.map\t3\t2\t0\t0\t1\t1\t3\n");
    write_File("outside.scen", "version 1\n0\ttiny.map\t3\t2\t0\t0\t5\t1\t3\n");
    write_File("twice.scen",
               "version 1\n0\ttiny.map\t3\t2\t0\t0\t2\t1\t3\n0\ttiny.map\t3\t2\t0\t0\t2\t0\t3\n");
    write_File("header.scen", "version one\n");
    write_File("fields.scen", "version 1\n0\ttiny.map\t3\t2\tzero\n");
    struct Case
    {
        const char* arguments;
        const char* error;
    };
    // The last two cases need no broken file: one asks for 2 agents from a scenario with 1, the
    // other names a map that does not exist.
    const Case cases[] = {
        {"import ragged.map ok.scen", "mrp: ragged.map:6: row of 2 cells, expected 3"},
        {"import header.map ok.scen", "mrp: header.map:2: expected \"height H\""},
        {"import cell.map ok.scen", "mrp: cell.map:5: unknown cell 'x' in column 1"},
        {"import tiny.map blocked.scen", "mrp: blocked.scen:2: goal (1,1) is a blocked cell"},
        {"import tiny.map outside.scen", "mrp: outside.scen:2: goal (5,1) lies outside the map"},
        {"import tiny.map twice.scen", "mrp: twice.scen:3: two agents share a start or a goal cell"},
        {"import tiny.map header.scen", "mrp: header.scen:1: expected the line \"version 1\""},
        {"import tiny.map fields.scen", "mrp: fields.scen:2: expected bucket, map, width"},
        {"import tiny.map ok.scen --agents 2", "mrp: ok.scen: asked for 2 agents, the scenario has 1"},
        {"import nothere.map ok.scen", "mrp: nothere.map: cannot open the map file"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(std::string(test.arguments) + " -o out.txt");
        EXPECT_EQ(1, run.m_exit_code) << test.arguments;
        EXPECT_EQ(0u, run.m_err.find(test.error)) << test.arguments << ": " << run.m_err;
        EXPECT_EQ(1, count_Lines(run.m_err)) << test.arguments;
    }
    // Checked once after the loop, since all cases write to the same name: had any of them left a
    // file, it would still be there.
    EXPECT_FALSE(file_Exists("out.txt"));
}

TEST_F(MrpTest, OptimizeShortensWithMinisatAndCleansUp)
{
    make_SolvedInstance();
    // Sends temporary files into this test's own tmp folder, where the emptiness check below can
    // see whatever is left over.
    const std::string environment = "TMPDIR='" + m_directory + "/tmp'";
    // The first two entries carry a thread option behind the method name, which works because the
    // text goes to the shell unquoted.
    for (const char* method : {"optimize --threads 1", "deflate --threads 2", "prime-shorten"})
    {
        sCommandRun optimize = mrp(
            std::string("optimize inst.txt sol.txt --makespan-limit 8 --json -o opt.txt --method ") + method,
            environment);
        ASSERT_EQ(0, optimize.m_exit_code) << method << ": " << optimize.m_err;
        EXPECT_EQ(0, mrp("verify inst.txt opt.txt").m_exit_code) << method;
        // Position 0 means that standard output opens with the JSON object and that its first two
        // keys come in this order.
        EXPECT_EQ(0u, optimize.m_out.find("{\"command\":\"optimize\",\"status\":\"ok\",")) << method;
        EXPECT_TRUE(sList_Folder(m_directory + "/tmp").empty()) << method;
        EXPECT_FALSE(file_Exists("compress")) << method;
    }
}

TEST_F(MrpTest, SolverPathWithBlanksNamesOneProgram)
{
    make_SolvedInstance();
    // A link with a blank in both its folder and its own name points to the real minisat. The
    // quotes in the command below keep the path one argument, and the run succeeds just if mrp
    // does not split it again.
    ASSERT_EQ(0, std::system("mkdir -p 'my solvers' && ln -sf /usr/bin/minisat 'my solvers/mini sat'"));
    sCommandRun optimize =
        mrp("optimize inst.txt sol.txt --method shorten --sat-solver 'my solvers/mini sat' -o opt.txt",
            "TMPDIR='" + m_directory + "/tmp'");
    ASSERT_EQ(0, optimize.m_exit_code) << optimize.m_err;
    EXPECT_EQ(0, mrp("verify inst.txt opt.txt").m_exit_code);
}

TEST_F(MrpTest, ExportsAnalysisAndJson)
{
    make_SolvedInstance();
    ASSERT_EQ(0, mrp("encode inst.txt --encoding differential --layers 4 -o f.cnf").m_exit_code);
    const std::string formula = sRead_File("f.cnf");
    // The line break before the header shows that it begins a line and is not the first one, since
    // comment lines precede it in the formula.
    EXPECT_NE(std::string::npos, formula.find("\np cnf "));
    ASSERT_EQ(0, mrp("pddl inst.txt --domain d.pddl --problem p.pddl").m_exit_code);
    EXPECT_NE(std::string::npos, sRead_File("d.pddl").find("(define (domain"));
    EXPECT_NE(std::string::npos, sRead_File("p.pddl").find("(define (problem"));
    sCommandRun analyze = mrp("analyze inst.txt sol.txt --json");
    ASSERT_EQ(0, analyze.m_exit_code) << analyze.m_err;
    // With --json the readable analysis still comes first and the JSON object follows on a line of
    // its own, so a caller has to take the last line and not the whole output.
    EXPECT_EQ(0u, analyze.m_out.find("Multirobot solution analysis: (\n"));
    EXPECT_NE(std::string::npos, analyze.m_out.find("\n{\"command\":\"analyze\",\"status\":\"ok\","));
    sCommandRun solve = mrp("solve inst.txt --json -o sol2.txt");
    // The default planner asks no SAT solver. The counter is still reported, with a total of 0.
    EXPECT_NE(std::string::npos, solve.m_out.find("\"sat_calls\":{\"total\":0,")) << solve.m_out;
}

// The makespan of the JSON line, or -1.
int json_Makespan(const std::string& out)
{
    // The closing quote and the colon belong to the key, so "makespan_before" does not match.
    const std::string key = "\"makespan\":";
    const size_t at = out.find(key);
    // The conversion stops at the first character that is no digit, so 12 is read from
    // "makespan":12,"next".
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + key.size());
}

// Takes the proven makespan of one SAT run as the reference and expects other solvers, thread
// counts and the optimal method of optimize to reach the same value.
TEST_F(MrpTest, SATSolvingProvesItsMakespans)
{
    make_SolvedInstance();
    const std::string environment = "TMPDIR='" + m_directory + "/tmp'";
    sCommandRun solve = mrp("solve inst.txt --algorithm sat --json -o sat.txt");
    ASSERT_EQ(0, solve.m_exit_code) << solve.m_err;
    EXPECT_EQ(0, mrp("verify inst.txt sat.txt").m_exit_code);
    EXPECT_NE(std::string::npos, solve.m_out.find("\"proven_optimal\":true")) << solve.m_out;
    EXPECT_NE(std::string::npos, solve.m_err.find("(proven optimal)")) << solve.m_err;
    const int optimum = json_Makespan(solve.m_out);
    // A result of -1 for a missing key, or 0 for an empty plan, would make the comparisons below
    // meaningless, so the test stops here.
    ASSERT_GT(optimum, 0);

    struct Case
    {
        const char* m_arguments;
        const char* m_output;
    };
    const Case cases[] = {
        {"solve inst.txt --algorithm sat --sat-solver minisat -j 2 --corridor 0 --json -o a.txt", "a.txt"},
        {"optimize inst.txt sol.txt --method optimal --sat-solver builtin --json -o b.txt", "b.txt"},
        // An optimal input comes back as it is, proven.
        {"optimize inst.txt sat.txt --method optimal --threads 2 --json -o c.txt", "c.txt"},
        {"optimize inst.txt sol.txt --method shorten --encoding direct --sat-solver builtin --json -o d.txt",
         "d.txt"},
    };
    for (const Case& c : cases)
    {
        sCommandRun run = mrp(c.m_arguments, environment);
        ASSERT_EQ(0, run.m_exit_code) << c.m_arguments << ": " << run.m_err;
        EXPECT_EQ(0, mrp(std::string("verify inst.txt ") + c.m_output).m_exit_code) << c.m_arguments;
        EXPECT_TRUE(sList_Folder(m_directory + "/tmp").empty()) << c.m_arguments;
        // The kind of case is read from its arguments: those with "shorten" promise a valid plan
        // and nothing more. A new case with another method that proves nothing would need this
        // condition widened.
        const bool optimal = std::string(c.m_arguments).find("shorten") == std::string::npos;
        if (optimal)
        {
            EXPECT_EQ(optimum, json_Makespan(run.m_out)) << c.m_arguments;
            EXPECT_NE(std::string::npos, run.m_out.find("\"proven_optimal\":true")) << c.m_arguments;
        }
        else
        {
            // The key itself must be absent for a method that proves nothing. A value of false
            // would fail too.
            EXPECT_EQ(std::string::npos, run.m_out.find("proven_optimal")) << c.m_arguments;
        }
    }
    // Equal makespans would not be enough here, because a different plan of the same length could
    // have been written. The bytes must match.
    EXPECT_EQ(sRead_File("c.txt"), sRead_File("sat.txt"));

    // The optimum is above 1 for this instance, so the search runs out of allowed makespans. The
    // message names the option, which tells the user that the bound and not the instance ended the
    // search.
    sCommandRun limited = mrp("solve inst.txt --algorithm sat --max-makespan 1 -o none.txt");
    EXPECT_EQ(1, limited.m_exit_code);
    EXPECT_NE(std::string::npos, limited.m_err.find("--max-makespan 1")) << limited.m_err;
    EXPECT_EQ(1, mrp("solve inst.txt --algorithm sat --sat-solver no-such-solver -o none.txt").m_exit_code);
    // Covers both failing runs above, as they share the output name.
    EXPECT_FALSE(file_Exists("none.txt"));

    ASSERT_EQ(0, mrp("encode inst.txt --encoding direct --layers 6 --corridor 1 -o d.cnf").m_exit_code);
    EXPECT_EQ(0u, sRead_File("d.cnf").find("c moVRA 0.06-tarvel : multirobot direct SAT encoding\n"));
}

// The community's grid benchmark, when it lies beside the repository.
TEST_F(MrpTest, BenchmarkMapsImportSolveAndVerify)
{
    const char* configured = std::getenv("MOVRA_BENCHMARK_DIR");
    // The environment variable takes precedence, and otherwise a folder next to the source tree is
    // tried.
    const std::string root = configured != nullptr
                                 ? std::string(configured)
                                 : std::string(MOVRA_SOURCE_DIR) + "/../shared/benchmarks/movingai";
    // A missing folder marks the test as skipped, not failed, so the suite can run without the
    // benchmark.
    if (!file_Exists(root + "/maps"))
    {
        GTEST_SKIP() << "no benchmark folder at " << root;
    }
    std::vector<std::string> names;
    for (const std::string& name : sList_Folder(root + "/maps"))
    {
        // The length is tested first because size() - 4 is unsigned and would wrap round for
        // shorter names. It also drops a file called just ".map", which would leave an empty name.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0)
        {
            names.push_back(name.substr(0, name.size() - 4));
        }
    }
    // A maps folder without a single map would let the loops below pass without testing anything.
    EXPECT_FALSE(names.empty());
    // WHCA* is incomplete: on dense or maze-like maps a window can fail. Each
    // map gets a few window sizes; every plan found must verify.
    std::vector<std::string> unsolved;
    for (const std::string& name : names)
    {
        const std::string map = root + "/maps/" + name + ".map";
        const std::string scenario = root + "/scens/" + name + "-random-1.scen";
        sCommandRun import = mrp("import '" + map + "' '" + scenario + "' --agents 20 -o inst.txt");
        // Import has no excuse to fail on these maps, so a failure ends the test, while a failed
        // solve further down is tolerated.
        ASSERT_EQ(0, import.m_exit_code) << name << ": " << import.m_err;
        bool solved = false;
        // The larger window is tried just when the smaller one fails, since a success leaves the
        // loop.
        for (const char* window : {"32", "64"})
        {
            sCommandRun solve =
                mrp(std::string("solve inst.txt --algorithm whcastar --window ") + window + " -o sol.txt");
            if (solve.m_exit_code == 0)
            {
                solved = true;
                sCommandRun verify = mrp("verify inst.txt sol.txt");
                EXPECT_EQ(0, verify.m_exit_code) << name << ": " << verify.m_err;
                break;
            }
            // A failed solve has to be the planner's own statement that it found nothing. A crash
            // or a bad option would give other text and fail here.
            EXPECT_NE(std::string::npos, solve.m_err.find("whcastar found no solution"))
                << name << ": " << solve.m_err;
        }
        if (!solved)
        {
            unsolved.push_back(name);
        }
    }
    for (const std::string& name : unsolved)
    {
        std::printf("WHCA* found no plan for %s with 20 agents\n", name.c_str());
    }
    // At most half of the maps may stay unsolved. Doubling the count avoids the rounding of a
    // division: of 33 maps, 16 unsolved pass with 32 and 17 fail with 34.
    EXPECT_LE(unsolved.size() * 2, names.size());
}

} // namespace
