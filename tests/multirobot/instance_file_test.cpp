// Instance files: what the reader refuses, with the line and the reason, and
// that what it accepts is what the ordinary readers make of the same text.

#include "multirobot/instance_file.h"
#include "support/stream_capture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sMovra
{
namespace
{

// A 3 x 2 grid with cell 2,1 blocked: four vertices, three edges, two robots.
const std::vector<std::string> GRID_LINES = {
    "Multirobot instance",    // 1
    "Grid: 3 x 2",            // 2
    "V =",                    // 3
    "(0:-1)[1:0:-1] @0,0",    // 4
    "(1:-1)[0:0:-1] @1,0",    // 5
    "(2:-1)[0:1:-1] @2,0",    // 6
    "(3:-1)[2:2:-1] @0,1",    // 7
    "E =",                    // 8
    "{1,0} (-1)",             // 9
    "{2,1} (-1)",             // 10
    "{3,0} (-1)",             // 11
};

// The grid file with lines replaced (1-based); a replacement may hold
// several lines or none.
std::string grid_Text(const std::vector<std::pair<size_t, std::string>>& replacements = {})
{
    // Lines without a replacement pass through unchanged. If two replacements name the same line,
    // the later one wins, since each match overwrites content.
    std::string text;
    for (size_t line = 1; line <= GRID_LINES.size(); ++line)
    {
        std::string content = GRID_LINES[line - 1] + "\n";
        for (const auto& replacement : replacements)
        {
            if (replacement.first == line)
            {
                content = replacement.second.empty() ? "" : replacement.second + "\n";
            }
        }
        text += content;
    }
    return text;
}

// Reads from memory, so the malformed cases need no files; the file name in their messages is
// supplied later, by sFormat_ReadError.
sInt_32 read_Text(const std::string& text, sGridInstance& grid, sReadError& error)
{
    std::istringstream input(text);
    return sRead_InstanceStream(input, grid, error);
}

// Keeps list order and the direction of each edge: {1,0} gives "1-0 ", which differs from "0-1 ".
std::string edge_List(const sUndirectedGraph& graph)
{
    std::string text;
    for (const sEdge& edge : graph.m_Edges)
    {
        text += std::to_string(edge.m_arc_vu.m_target->m_id) + "-" + std::to_string(edge.m_arc_uv.m_target->m_id) +
                " ";
    }
    return text;
}

TEST(InstanceFile, RefusesMalformedFilesNamingTheLine)
{
    struct Case
    {
        // Pairs of a 1-based line number and its new text, as grid_Text takes them.
        std::vector<std::pair<size_t, std::string>> replacements;
        sInt_32 code;
        const char* message;
    };
    const Case cases[] = {
        // Vertices.
        {{{5, "(0:-1)[0:0:-1] @1,0"}}, -4008, "inst.txt:5: duplicate vertex 0 (first on line 4)"},
        {{{6, "(9:-1)[0:1:-1] @2,0"}}, -2006, "inst.txt:6: vertex 9 does not exist: the vertices are 0 to 3"},
        {{{6, "(2:-1)[0] @2,0"}}, -2005, "inst.txt:6: expected a vertex line \"(VERTEX:-1)[INITIAL:GOAL:-1]\""},
        {{{6, "(2:-1)[5:1:-1] @2,0"}}, -2007,
         "inst.txt:6: robot 5 in the initial arrangement, which places 3 robots (numbered from 1)"},
        {{{6, "(2:-1)[0:2:-1] @2,0"}}, -2008,
         "inst.txt:7: robot 2 stands on two vertices in the goal arrangement (also on line 6)"},
        {{{7, "(3:-1)[2:0:-1] @0,1"}}, -4006, "inst.txt: the initial arrangement places 2 robots, the goal 1"},
        // Cells.
        {{{2, "Grid: 3 by 2"}}, -4007, "inst.txt:2: expected \"Grid: WIDTH x HEIGHT\" with sides from 1 to 100000"},
        {{{3, "Grid: 3 x 2\nV ="}}, -4007, "inst.txt:3: a second grid line (the first is on line 2)"},
        {{{6, "(2:-1)[0:1:-1]"}}, -4007,
         "inst.txt:6: expected the vertex's cell \" @COLUMN,ROW\" after \"]\" (the file has a grid line)"},
        {{{6, "(2:-1)[0:1:-1] @3,0"}}, -4007, "inst.txt:6: cell 3,0 lies outside the 3 x 2 grid"},
        {{{6, "(2:-1)[0:1:-1] @1,0"}}, -4007, "inst.txt:6: vertex 2 lies on cell 1,0, as vertex 1 does (line 5)"},
        {{{11, "{3,0} (-1)\n{2,0} (-1)"}}, -4007,
         "inst.txt:12: edge {2,0} joins cells 2,0 and 0,0, which are no neighbours"},
        // Edges.
        {{{10, "{1,1} (-1)"}}, -4009, "inst.txt:10: edge {1,1} is a loop"},
        {{{11, "{3,0} (-1)\n{0,1} (-1)"}}, -4009, "inst.txt:12: edge {0,1} repeats the edge on line 9"},
        {{{10, "{2,7} (-1)"}}, -1004,
         "inst.txt:10: edge {2,7} names vertex 7, which does not exist: the vertices are 0 to 3"},
        {{{10, "{2;1} (-1)"}}, -1003, "inst.txt:10: expected an edge line \"{U,V}\""},
        // Sections where the ordinary readers would not see them.
        {{{3, ""}}, -1002, "inst.txt: no vertex section (a line \"V =\")"},
        {{{3, "Vertices:"}}, -4010,
         "inst.txt:3: a line starting with \"V\" begins the vertex section: expected \"V =\""},
        {{{8, "\nE ="}}, -4010, "inst.txt:9: a blank line separates the edge section from the vertex lines"},
        {{{8, "Edges"}}, -4010, "inst.txt:8: expected another vertex line or the edge section \"E =\""},
        {{{10, "\n{2,1} (-1)"}}, -4010, "inst.txt:11: an edge line after the edge section, which line 10 ends"},
    };
    for (const Case& test : cases)
    {
        const std::string text = grid_Text(test.replacements);
        sGridInstance grid;
        // A marker that no case's grid line contains: if 77 is still there after the refusal, the
        // reader did not write its partial result into the caller's instance.
        grid.m_width = 77;
        sReadError error;
        // Has to run before the message is checked, since the read fills error.
        EXPECT_EQ(read_Text(text, grid, error), test.code) << text;
        EXPECT_EQ(sFormat_ReadError("inst.txt", error), test.message) << text;
        EXPECT_EQ(grid.m_width, 77) << "a refused file leaves the instance as it was";
    }
}

TEST(InstanceFile, ReadsWhatTheOrdinaryReadersRead)
{
    // Vertex lines out of order, CR line ends, a long title, blank lines and
    // blanks where the ordinary readers skip them, text after the edge section.
    const std::string title(5000, 'T');
    // Vertex 2 comes first, with a blank before it. The edge {1,2} names its ends in the opposite
    // order to the list above, and {3,0} lacks the "(-1)"; both are still accepted.
    const std::string text = title + "\r\nGrid: 3 x 2\r\nV =\r\n\r\n (2:-1)[0:1:-1] @2,0\r\n(0:-1)[1:0:-1] @0,0\r\n"
                                     "(1:-1)[0:0:-1] @1,0\r\n(3:-1)[2:2:-1] @0,1\r\nE =\r\n\r\n\t{1,0} (-1)\r\n"
                                     "{1,2} (-1)\r\n{3,0}\r\nPlan\r\n";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream("titled.txt") << text;
    sGridInstance grid;
    sReadError error;
    ASSERT_EQ(sRead_InstanceFile("titled.txt", grid, error), 0) << sFormat_ReadError("titled.txt", error);
    EXPECT_EQ(grid.m_width, 3);
    EXPECT_EQ(grid.m_height, 2);
    ASSERT_EQ(grid.m_vertex_Cells.size(), 4u);
    // Cells are indexed by vertex id, not by the order of lines: vertex 2 is listed first but its
    // cell 2,0 stands at index 2.
    EXPECT_EQ(grid.m_vertex_Cells[2].m_column, 2);
    EXPECT_EQ(grid.m_vertex_Cells[3].m_row, 1);

    sUndirectedGraph graph;
    sRobotArrangement initial, goal;
    // Three separate reads of the same file give the values to compare with; the last argument
    // chooses the arrangement, 0 for the initial and 1 for the goal.
    ASSERT_EQ(graph.from_File_multirobot("titled.txt"), 0);
    ASSERT_EQ(initial.from_File_multirobot("titled.txt", 0), 0);
    ASSERT_EQ(goal.from_File_multirobot("titled.txt", 1), 0);
    // Compared as text, so the edges must agree in order and direction, not just as a set.
    EXPECT_EQ(edge_List(grid.m_instance.m_environment), edge_List(graph));
    EXPECT_EQ(grid.m_instance.m_environment.get_VertexCount(), graph.get_VertexCount());
    EXPECT_TRUE(grid.m_instance.m_initial_arrangement == initial);
    EXPECT_TRUE(grid.m_instance.m_goal_arrangement == goal);

    // Written and read again: the same instance; without a grid line, no cells.
    ASSERT_EQ(sWrite_InstanceFile("again.txt", grid), 0);
    sGridInstance again;
    ASSERT_EQ(sRead_InstanceFile("again.txt", again, error), 0) << error.m_reason;
    EXPECT_TRUE(again.m_instance.m_goal_arrangement == goal);
    EXPECT_EQ(again.m_instance.m_environment.get_EdgeCount(), 3);
    // Only the grid line is removed; the vertex lines still end in "@COLUMN,ROW", and the file is
    // accepted without using them.
    std::ofstream("plain.txt") << grid_Text({{2, ""}});
    ASSERT_EQ(sRead_InstanceFile("plain.txt", again, error), 0) << error.m_reason;
    // again still held the 3 x 2 grid with its four cells, so a width of 0 and no cells show that
    // reading replaces the old contents.
    EXPECT_EQ(again.m_width, 0);
    EXPECT_TRUE(again.m_vertex_Cells.empty());
}

TEST(InstanceFile, FoldersAndMissingFilesHaveTheirOwnMessage)
{
    sGridInstance grid;
    sReadError error;
    // On Linux a folder can be opened for reading and fails only when read, so it needs a message
    // of its own. The code is the same as for a missing file; only the text tells them apart.
    EXPECT_EQ(sRead_InstanceFile(".", grid, error), sINSTANCE_FILE_OPEN_ERROR);
    EXPECT_EQ(sFormat_ReadError(".", error), ".: is a folder, not a file");
    // The error object is reused, so this read must replace the folder's message with its own.
    EXPECT_EQ(sRead_InstanceFile("missing.txt", grid, error), sINSTANCE_FILE_OPEN_ERROR);
    EXPECT_EQ(sFormat_ReadError("missing.txt", error),
              "missing.txt: cannot open the file (No such file or directory)");
    if (geteuid() != 0) // root reads every file
    {
        std::ofstream("locked.txt") << grid_Text();
        // Mode 0 takes the read permission from the owner as well, so the open fails although the
        // file exists and its content is valid.
        ASSERT_EQ(chmod("locked.txt", 0), 0);
        EXPECT_EQ(sRead_InstanceFile("locked.txt", grid, error), sINSTANCE_FILE_OPEN_ERROR);
        EXPECT_EQ(sFormat_ReadError("locked.txt", error), "locked.txt: cannot open the file (Permission denied)");
    }
}

} // namespace
} // namespace sMovra
