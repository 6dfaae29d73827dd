// Solution files: faults named by line, and the same moves as the ordinary
// reader takes from a sound file.

#include "multirobot/solution_file.h"
#include "support/multirobot_fixtures.h"
#include "support/stream_capture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace sMovra
{
namespace
{

// Renders the moves through to_Stream with an empty prefix, so the tests can compare two solutions
// as text.
std::string solution_Print(const sMultirobotSolution& solution)
{
    return sCapture_Stream([&](FILE* file) { solution.to_Stream(file, ""); });
}

// The code tells the kind of fault: -3002 for an absent section, -3003 for its two heading lines,
// -3004 for a wrong count or shape of moves, -3005 for a number out of range and -3006 for a
// surplus move.
TEST(SolutionFile, RefusesMalformedFilesNamingTheLine)
{
    struct Case
    {
        const char* text;
        sInt_32 code;
        const char* message;
    };
    const Case cases[] = {
        {"Plan\n\n", -3002, "sol.txt: no solution section (a line \"Fine solution\")"},
        {"Plan\nFinal\n", -3003,
         "sol.txt:2: a line starting with \"F\" begins the solution section: expected \"Fine solution\""},
        {"Fine solution\n", -3003, "sol.txt:1: expected the length line \"Length: N\" after \"Fine solution\""},
        {"Fine solution\nLength: -2\n", -3003, "sol.txt:2: expected the length line \"Length: N\" with N from 0"},
        {"Fine solution\nLength:3\n1 # 0 ---> 1 (0)\n", -3004, "sol.txt:2: the length line states 3 moves, the file holds 1"},
        {"Fine solution\nLength:2\n1 # 0 ---> 1 (0)\n1 # 1 --> 2 (1)\n", -3004,
         "sol.txt:4: expected move 2 of 2 as \"ROBOT # FROM ---> TO (STEP)\""},
        {"Fine solution\nLength:1\n1 # 0 ---> 1 (0) 2 # 1 ---> 2 (1)\n", -3004,
         "sol.txt:3: expected move 1 of 1 as \"ROBOT # FROM ---> TO (STEP)\""},
        {"Fine solution\nLength:1\n1 # 0 ---> 1 (0)\n\n2 # 1 ---> 2 (1)\n", -3006,
         "sol.txt:5: a move line beyond the 1 that the length line (line 2) states"},
        {"Fine solution\nLength:1\n0 # 0 ---> 1 (0)\n", -3005, "sol.txt:3: robot 0: robots are numbered from 1"},
        {"Fine solution\nLength:1\n1 # 0 ---> -1 (0)\n", -3005, "sol.txt:3: vertex -1: vertices are numbered from 0"},
        {"Fine solution\nLength:1\n1 # 0 ---> 1 (1048576)\n", -3005, "sol.txt:3: step 1048576 lies outside 0 to 1048575"},
    };
    for (const Case& test : cases)
    {
        // The target starts with a move that no case contains, so a reader that clears or partly
        // fills it before failing would change the print.
        sMultirobotSolution solution = sMake_Solution({{0, 9, 9, 9}});
        const std::string before = solution_Print(solution);
        std::istringstream input(test.text);
        sReadError error;
        EXPECT_EQ(sRead_SolutionStream(input, solution, error), test.code) << test.text;
        EXPECT_EQ(sFormat_ReadError("sol.txt", error), test.message) << test.text;
        EXPECT_EQ(solution_Print(solution), before) << test.text;
    }
}

TEST(SolutionFile, ReadsTheMovesTheOrdinaryReaderReads)
{
    // The first text has carriage returns, blank lines, a move without spaces and a closing line
    // that is no move. The second puts heading and length on one line and holds no moves.
    const char* const texts[] = {
        "A plan\r\n\r\nFine solution\r\nLength:3\r\n1 # 0 ---> 1 (0)\r\n\r\n2 # 2 ---> 3 (0)\r\n1#1--->2(2)\r\nE\r\n",
        "Fine solution Length: 0\n",
    };
    for (const char* text : texts)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before either reader opens it.
        std::ofstream("sol.txt") << text;
        // The strict target starts with a stale move, so equal prints also show that a successful
        // read replaces the old content.
        sMultirobotSolution ordinary, strict = sMake_Solution({{0, 9, 9, 9}});
        ASSERT_EQ(ordinary.from_File_multirobot("sol.txt"), 0) << text;
        sReadError error;
        ASSERT_EQ(sRead_SolutionFile("sol.txt", strict, error), 0) << error.m_reason;
        EXPECT_EQ(solution_Print(strict), solution_Print(ordinary)) << text;
    }
    sMultirobotSolution solution;
    sReadError error;
    // This failure belongs to no line, so the formatted message carries the path without a line
    // number.
    EXPECT_EQ(sRead_SolutionFile(".", solution, error), sMultirobotSolution::SOLUTION_FILE_ERROR);
    EXPECT_EQ(sFormat_ReadError(".", error), ".: is a folder, not a file");
}

} // namespace
} // namespace sMovra
