// What mrp says about the files it reads: FILE:LINE and the reason on one
// line with exit code 1, the scenario checked against its map, and PDDL
// problems named after their instance.

#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

#include <fstream>
#include <sys/stat.h>

namespace sMovra
{
namespace
{

class MrpFilesTest : public sMrpWorkspace
{
};

TEST_F(MrpFilesTest, FaultsNameTheFileAndTheLine)
{
    std::ofstream("twice.txt") << "Multirobot instance\nV =\n(0:-1)[1:0:-1]\n(0:-1)[0:1:-1]\nE =\n{1,0} (-1)\n";
    std::ofstream("loop.txt") << "Multirobot instance\nV =\n(0:-1)[1:0:-1]\n(1:-1)[0:1:-1]\nE =\n{1,0} (-1)\n{1,1} (-1)\n";
    // A sound instance behind a first line of 5000 characters: the cases that verify and render it
    // expect success, so the long line must not upset the reading of what follows.
    std::ofstream("long.txt") << std::string(5000, 'x') << "\nGrid: 2 x 1\nV =\n(0:-1)[1:0:-1] @0,0\n"
                              << "(1:-1)[0:1:-1] @1,0\nE =\n{1,0} (-1)\n";
    std::ofstream("sol.txt") << "Fine solution\nLength:1\n1 # 0 ---> 1 (0)\n";
    std::ofstream("extra.txt") << "Fine solution\nLength:1\n1 # 0 ---> 1 (0)\n1 # 1 ---> 0 (1)\n";
    ASSERT_EQ(0, mkdir("folder", 0755));
    struct Case
    {
        const char* arguments;
        int exit_code;
        const char* error; // "" for success
    };
    // The folder is given once as the plan and once as the instance, and both must get the same
    // message.
    const Case cases[] = {
        {"solve twice.txt", 1, "mrp: twice.txt:4: duplicate vertex 0 (first on line 3)\n"},
        {"encode loop.txt --layers 2", 1, "mrp: loop.txt:7: edge {1,1} is a loop\n"},
        {"verify long.txt extra.txt", 1,
         "mrp: extra.txt:4: a move line beyond the 1 that the length line (line 2) states\n"},
        {"verify long.txt folder", 1, "mrp: folder: is a folder, not a file\n"},
        {"render folder -o out.svg", 1, "mrp: folder: is a folder, not a file\n"},
        {"verify long.txt sol.txt", 0, ""},
        {"render long.txt sol.txt -o out.svg", 0, ""},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(test.arguments);
        EXPECT_EQ(test.exit_code, run.m_exit_code) << test.arguments;
        // For successful commands only the exit code is checked, as they may still print to
        // standard error.
        if (test.exit_code != 0)
        {
            EXPECT_EQ(test.error, run.m_err) << test.arguments;
        }
    }
}

TEST_F(MrpFilesTest, ImportComparesTheScenarioWithTheMap)
{
    // The map is 3 cells wide and 2 high, with one blocked cell in the middle of the lower row.
    std::ofstream("tiny.map") << "type octile\nheight 2\nwidth 3\nmap\n...\n.@.\n";
    std::ofstream("tiny.scen") << "version 1\n0\ttiny.map\t3\t2\t0\t0\t2\t1\t3\n";
    std::ofstream("wide.scen") << "version 1\n0\ttiny.map\t3\t2\t0\t0\t2\t1\t3\n0\ttiny.map\t4\t2\t2\t0\t0\t0\t3\n";
    std::ofstream("other.scen") << "version 1\n0\tmaps/other.map\t3\t2\t0\t0\t2\t1\t3\n";
    ASSERT_EQ(0, mkdir("maps", 0755));
    std::ofstream("maps/tiny.map") << "type octile\nheight 2\nwidth 3\nmap\n...\n...\n";

    sCommandRun wide = mrp("import tiny.map wide.scen -o out.txt");
    EXPECT_EQ(1, wide.m_exit_code);
    EXPECT_EQ("mrp: wide.scen:3: the line is meant for a map of 4 x 2 cells, the map has 3 x 2\n", wide.m_err);
    // A refused import must not leave an output file behind.
    EXPECT_FALSE(sFile_Exists("out.txt"));
    // Only the agents taken count.
    EXPECT_EQ(0, mrp("import tiny.map wide.scen --agents 1 -o out.txt").m_exit_code);

    sCommandRun other = mrp("import tiny.map other.scen -o other.txt");
    EXPECT_EQ(0, other.m_exit_code);
    // Position 0 means that the warning opens standard error; other lines may follow it. A
    // different map name only warns, while a different size is an error.
    EXPECT_EQ(0u, other.m_err.find("mrp: warning: other.scen:2: the scenario is meant for the map maps/other.map, "
                                   "not tiny.map\n"))
        << other.m_err;
    EXPECT_TRUE(sFile_Exists("other.txt"));
    // Folders do not count: the name is the file's.
    sCommandRun moved = mrp("import maps/tiny.map tiny.scen -o moved.txt");
    // The scenario says tiny.map and the command maps/tiny.map, which must count as the same map.
    EXPECT_EQ(0, moved.m_exit_code);
    EXPECT_EQ(std::string::npos, moved.m_err.find("warning")) << moved.m_err;

    sCommandRun folder = mrp("import maps tiny.scen -o out.txt");
    EXPECT_EQ(1, folder.m_exit_code);
    EXPECT_EQ("mrp: maps: is a folder, not a file\n", folder.m_err);
}

TEST_F(MrpFilesTest, PddlProblemsAreNamedAfterTheirInstance)
{
    ASSERT_EQ(0, mrp("generate --width 3 --height 3 --robots 2 -o room-3.txt").m_exit_code);
    ASSERT_EQ(0, mrp("pddl room-3.txt").m_exit_code);
    // The problem's name is the instance's file name without its extension, and with no output
    // options the files are problem.pddl and domain.pddl.
    EXPECT_EQ(0u, sRead_File("problem.pddl").find("(define (problem room-3)\n"));
    EXPECT_NE(std::string::npos, sRead_File("domain.pddl").find("\n    (:requirements :strips)\n"));
    ASSERT_EQ(0, mrp("pddl room-3.txt --name corner_case -p named.pddl").m_exit_code);
    EXPECT_EQ(0u, sRead_File("named.pddl").find("(define (problem corner_case)\n"));

    sCommandRun bad = mrp("pddl room-3.txt --name 'two words' -p bad.pddl");
    // A bad option value exits with 2, unlike the faults in input files above, which exit with 1.
    EXPECT_EQ(2, bad.m_exit_code);
    EXPECT_EQ("mrp pddl: --name expects a PDDL name (a letter, then letters, digits, '-' or '_'), got 'two words'\n",
              bad.m_err);
    EXPECT_FALSE(sFile_Exists("bad.pddl"));
}

} // namespace
} // namespace sMovra
