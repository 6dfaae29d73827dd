// Graphs, arrangements and solutions in the multirobot text format.

#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"
#include "support/multirobot_fixtures.h"
#include "support/stream_capture.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

namespace sMovra
{
namespace
{

typedef sMultirobotSolution::Move Move;

// Ends in a slash so that a bare file name can be appended.
const std::string DATA_DIR = std::string(MOVRA_TEST_DATA_DIR) + "/multirobot/";

// Lists edges as "id:a-b", taking a from the target of m_arc_vu and b from the target of m_arc_uv.
// This keeps the direction in which an edge was entered, which the print by vertices does not
// reveal.
std::string edge_List(const sUndirectedGraph& graph)
{
    std::string text;
    for (const sEdge& edge : graph.m_Edges)
    {
        text += std::to_string(edge.m_id) + ":" + std::to_string(edge.m_arc_vu.m_target->m_id) + "-" +
                std::to_string(edge.m_arc_uv.m_target->m_id) + " ";
    }
    return text;
}

// Shows the graph by its vertices, so two graphs whose edges differ only in direction can still
// compare equal.
std::string graph_Print(const sUndirectedGraph& graph)
{
    return sCapture_Stream([&](FILE* file) { graph.to_Stream_vertices(file, ""); });
}

std::string arrangement_Print(const sRobotArrangement& arrangement)
{
    return sCapture_Stream([&](FILE* file) { arrangement.to_Stream(file, ""); });
}

std::string solution_Print(const sMultirobotSolution& solution)
{
    return sCapture_Stream([&](FILE* file) { solution.to_Stream(file, ""); });
}

// Runs a reader over the text and returns its code. The callable captures the object being filled
// by reference, so the caller can inspect it after the stream is closed.
template <typename Read> sInt_32 read_Text(const std::string& text, Read read)
{
    FILE* file = sOpen_TextStream(text);
    const sInt_32 result = read(file);
    std::fclose(file);
    return result;
}

// A seekable stream that yields the text and then fails as a broken disk does,
// instead of ending.
struct FailingSource
{
    std::string m_text;
    // Next byte to deliver. A seek sets it too, so a reader that goes back gets the same text
    // again and then the same failure.
    size_t m_position;
};

// Wraps a FailingSource in a stdio stream through fopencookie, a glibc extension. The caller
// closes the stream with fclose, which also frees the source.
FILE* open_FailingStream(const std::string& text)
{
    cookie_io_functions_t functions = {};
    functions.read = [](void* cookie, char* buffer, size_t size) -> ssize_t
    {
        FailingSource& source = *static_cast<FailingSource*>(cookie);
        // Returning 0 here would mean a normal end of file. The -1 sets the stream's error
        // indicator instead, and that is the difference the readers have to notice.
        if (source.m_position >= source.m_text.size())
        {
            errno = EIO;
            return -1;
        }
        // stdio usually asks for a whole buffer, so the count is cut to what is left. For an
        // 8-byte text a large first request gets 8 bytes, and the failure comes with the request
        // after it.
        const size_t count = std::min(size, source.m_text.size() - source.m_position);
        source.m_text.copy(buffer, count, source.m_position);
        source.m_position += count;
        return static_cast<ssize_t>(count);
    };
    // Seeking has to work because the arrangement reader refuses a stream that it cannot rewind.
    // Without it that reader would stop with its rewind error and never reach the read error.
    functions.seek = [](void* cookie, off64_t* offset, int whence) -> int
    {
        FailingSource& source = *static_cast<FailingSource*>(cookie);
        // The offset counts from the start, from the current position or, in the remaining case,
        // from the end of the text.
        const off64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<off64_t>(source.m_position)
                                                  : static_cast<off64_t>(source.m_text.size());
        // The offset is both input and output: fopencookie expects the resulting absolute position
        // to be stored back, with 0 returned for success.
        source.m_position = static_cast<size_t>(base + *offset);
        *offset = static_cast<off64_t>(source.m_position);
        return 0;
    };
    functions.close = [](void* cookie) -> int
    {
        // The source was allocated when the stream was opened and belongs to it, so it goes when
        // the stream is closed.
        delete static_cast<FailingSource*>(cookie);
        return 0;
    };
    return fopencookie(new FailingSource{text, 0}, "r", functions);
}

TEST(MultirobotText, ArrangementWritesVertexSectionAndReadsBack)
{
    // Robot 1 stands on vertex 2, so only that line has a 1 in its first bracket field. A 0 there
    // means vacant, and the other two fields are filled with -1.
    const sRobotArrangement arrangement = sMake_Arrangement(3, {2});
    const std::string text = sCapture_Stream([&](FILE* file) { arrangement.to_Stream_multirobot(file, ""); });
    EXPECT_EQ(text, "V =\n(0:-1)[0:-1:-1]\n(1:-1)[0:-1:-1]\n(2:-1)[1:-1:-1]\n");

    sRobotArrangement read_back;
    // Selector 0 picks the field that the writer filled. The text names no robot count, so the
    // reader has to work it out from the occupants.
    EXPECT_EQ(read_Text(text, [&](FILE* file) { return read_back.from_Stream_multirobot(file, 0); }), 0);
    EXPECT_EQ(arrangement_Print(read_back), arrangement_Print(arrangement));
}

TEST(MultirobotText, SelectorPicksTheArrangementField)
{
    // Each bracket holds two fields here. Field 0 reads 0, -1, 0 down the lines and field 1 reads
    // 2, 0, 1, so one text yields two different arrangements.
    const std::string text = "V =\n(0:-1)[0:2]\n(1:-1)[-1:0]\n(2:-1)[0:1]\n";
    sRobotArrangement field_0;
    EXPECT_EQ(read_Text(text, [&](FILE* file) { return field_0.from_Stream_multirobot(file, 0); }), 0);
    EXPECT_EQ(field_0.get_RobotCount(), 0);
    // The -1 of vertex 1 is taken as vacant and stored as 0.
    EXPECT_EQ(field_0.m_vertex_Occupancy, (std::vector<sInt_32>{0, 0, 0}));

    sRobotArrangement field_1;
    EXPECT_EQ(read_Text(text, [&](FILE* file) { return field_1.from_Stream_multirobot(file, 1); }), 0);
    // Slot 0 is unused because robots are numbered from 1. Robot 1 was found on vertex 2 and robot
    // 2 on vertex 0.
    EXPECT_EQ(field_1.m_robot_Locations, (std::vector<sInt_32>{-1, 2, 0}));
    EXPECT_EQ(field_1.m_vertex_Occupancy, (std::vector<sInt_32>{2, 0, 1}));
}

TEST(MultirobotText, GraphRoundTripReversesEveryEdge)
{
    const sUndirectedGraph graph = sMake_Graph(3, {{0, 1}, {1, 2}});
    const std::string text = sCapture_Stream(
        [&](FILE* file)
        {
            // An arrangement without robots supplies the vertex section, from which the graph
            // reader counts its vertices. It has to come before the edges, whose ends are checked
            // against that count.
            sRobotArrangement(3, 0).to_Stream_multirobot(file, "");
            graph.to_Stream_multirobot(file, "");
        });
    // The writer puts the second end of an edge first, so 0-1 goes out as {1,0}.
    EXPECT_EQ(text.substr(text.find('E')), "E =\n{1,0} (-1)\n{2,1} (-1)\n");

    // Reading replaces whatever the graph held.
    sUndirectedGraph read_back = sMake_Graph(5, {{3, 4}});
    EXPECT_EQ(read_Text(text, [&](FILE* file) { return read_back.from_Stream_multirobot(file); }), 0);
    EXPECT_EQ(read_back.get_VertexCount(), 3);
    EXPECT_EQ(read_back.get_EdgeCount(), 2);
    EXPECT_EQ(edge_List(graph), "0:0-1 1:1-2 ");
    // The reader takes the ends in the order written, so one round trip leaves each edge turned
    // around. The neighbours stay the same, which is why the prints by vertices still match.
    EXPECT_EQ(edge_List(read_back), "0:1-0 1:2-1 ");
    EXPECT_EQ(graph_Print(read_back), graph_Print(graph));
}

TEST(MultirobotText, SolutionRoundTripKeepsStepsAndAddsToExistingMoves)
{
    const sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}, {1, 2, 3, 0}});
    const std::string text = sCapture_Stream([&](FILE* file) { solution.to_Stream_multirobot(file, ""); });
    // The length counts moves, and the number in parentheses is the step of the move.
    EXPECT_EQ(text, "Fine solution\nLength:2\n1 # 0 ---> 1 (0)\n2 # 3 ---> 0 (1)\n");

    sMultirobotSolution read_back;
    EXPECT_EQ(read_Text(text, [&](FILE* file) { return read_back.from_Stream_multirobot(file); }), 0);
    EXPECT_EQ(solution_Print(read_back), solution_Print(solution));

    // An empty step inside the solution survives by its index.
    const sMultirobotSolution gapped = sMake_Solution({{2, 1, 4, 5}});
    sMultirobotSolution gapped_back;
    const std::string gapped_text =
        sCapture_Stream([&](FILE* file) { gapped.to_Stream_multirobot(file, ""); });
    EXPECT_EQ(read_Text(gapped_text, [&](FILE* file) { return gapped_back.from_Stream_multirobot(file); }),
              0);
    EXPECT_EQ(solution_Print(gapped_back), solution_Print(gapped));

    // Not emptied first: the moves read join those already there.
    EXPECT_EQ(read_Text(text, [&](FILE* file) { return gapped_back.from_Stream_multirobot(file); }), 0);
    // One move was there at step 2, and the text adds one each at steps 0 and 1. Those steps
    // existed already but were empty, so step 0 now holds a single move.
    EXPECT_EQ(gapped_back.get_MoveCount(), 3);
    EXPECT_EQ(gapped_back.m_Steps[0].m_Moves.size(), 1u);
}

TEST(MultirobotText, TitledFixtureFilesRead)
{
    const std::string problem = DATA_DIR + "titled_problem.txt";
    sUndirectedGraph graph;
    // The checks below would mean nothing on a graph that was not read, so a failure ends the test
    // here.
    ASSERT_EQ(graph.from_File_multirobot(problem), 0);
    EXPECT_EQ(graph.get_VertexCount(), 4);
    EXPECT_EQ(edge_List(graph), "0:0-1 1:1-2 2:2-3 ");

    // One row per selector, each with the unused slot 0 in front. The first row puts robot 1 on
    // vertex 0 and robot 2 on vertex 2.
    const std::vector<sInt_32> expected_locations[3] = {{-1, 0, 2}, {-1, 3, 0}, {-1, 3, 1}};
    for (sInt_32 selector = 0; selector < 3; ++selector)
    {
        sRobotArrangement arrangement;
        ASSERT_EQ(arrangement.from_File_multirobot(problem, selector), 0) << selector;
        EXPECT_EQ(arrangement.get_VertexCount(), 4);
        EXPECT_EQ(arrangement.m_robot_Locations, expected_locations[selector]) << selector;
    }

    sMultirobotSolution solution;
    ASSERT_EQ(solution.from_File_multirobot(DATA_DIR + "titled_solution.txt"), 0);
    // Three moves over three steps give 1.000, with the empty step 1 counted.
    EXPECT_EQ(solution_Print(solution), "Mulirobot solution: (|moves| = 3, paralellism = 1.000) [\n"
                                        "    Step 0: 1#0->1 2#2->3 \n"
                                        "    Step 1: \n"
                                        "    Step 2: 1#1->2 \n"
                                        "]\n");
}

TEST(MultirobotText, FileWrappersReportFilesThatCannotBeOpened)
{
    const std::string missing = "no_such_directory/file.txt";
    sUndirectedGraph graph;
    sRobotArrangement arrangement;
    sMultirobotSolution solution;
    // Each class has its own code for a file that fails, the same for reading and writing: -1001
    // for graphs, -2001 for arrangements and -3001 for solutions.
    EXPECT_EQ(graph.to_File_multirobot(missing, ""), -1001);
    EXPECT_EQ(graph.from_File_multirobot(missing), -1001);
    EXPECT_EQ(arrangement.to_File_multirobot(missing, ""), -2001);
    EXPECT_EQ(arrangement.from_File_multirobot(missing, 0), -2001);
    EXPECT_EQ(solution.to_File_multirobot(missing, ""), -3001);
    EXPECT_EQ(solution.from_File_multirobot(missing), -3001);
    EXPECT_FALSE(sFile_Exists("no_such_directory"));

    // A file that opens but cannot take the text is a failed write, not a short file.
    const sMultirobotSolution one_move = sMake_Solution({{0, 1, 0, 1}});
    EXPECT_EQ(sMake_Graph(2, {{0, 1}}).to_File_multirobot("/dev/full", ""), -1001);
    EXPECT_EQ(sMake_Arrangement(2, {0}).to_File_multirobot("/dev/full", ""), -2001);
    EXPECT_EQ(one_move.to_File_multirobot("/dev/full", ""), -3001);

    // A reader's own code comes through its file wrapper.
    const std::string empty_file = "empty.txt";
    EXPECT_EQ(solution.to_File_multirobot(empty_file, "  "), 0); // indented header: no section at line start
    // The file opens and reads without trouble, so the wrapper must hand on the reader's code and
    // not replace it with -3001.
    EXPECT_EQ(solution.from_File_multirobot(empty_file), sMultirobotSolution::SOLUTION_SECTION_ERROR);
}

TEST(MultirobotText, ReadErrorsAreNotTakenForTheEndOfTheFile)
{
    // What was read before the error looks complete; it must not be taken.
    sUndirectedGraph graph = sMake_Graph(1, {});
    // With a normal end of file these lines would be a complete graph of two vertices. After the
    // error the graph must keep its single vertex.
    FILE* input = open_FailingStream("V =\n(\n(\n");
    EXPECT_EQ(graph.from_Stream_multirobot(input), -1001);
    std::fclose(input);
    EXPECT_EQ(graph.get_VertexCount(), 1);

    sRobotArrangement arrangement(1, 0);
    // A last line cut off after its number is accepted at a normal end of file, so only the
    // stream's error state tells this input from a good one.
    input = open_FailingStream("V =\n(0:-1)[1]\n(1:-1)[0");
    EXPECT_EQ(arrangement.from_Stream_multirobot(input, 0), -2001);
    std::fclose(input);
    EXPECT_EQ(arrangement.get_VertexCount(), 1);

    sMultirobotSolution solution;
    // The one announced move arrives whole, so the reader has to notice an error that lies behind
    // the last move it needs.
    input = open_FailingStream("Fine solution\nLength:1\n1 # 0 ---> 1 (0)\n");
    EXPECT_EQ(solution.from_Stream_multirobot(input), -3001);
    std::fclose(input);
    EXPECT_EQ(solution.get_MoveCount(), 0);

    // A directory opens for reading but cannot be read.
    EXPECT_EQ(graph.from_File_multirobot("."), -1001);
    EXPECT_EQ(arrangement.from_File_multirobot(".", 0), -2001);
    EXPECT_EQ(solution.from_File_multirobot("."), -3001);
}

TEST(MultirobotText, ArrangementReaderNeedsASeekableStream)
{
    // A pipe cannot be repositioned, which makes it a readable stream that the arrangement reader
    // still has to refuse.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string text = "V =\n(0:-1)[1]\n";
    // Nothing reads from the pipe yet. The text is far smaller than a pipe's buffer, so the write
    // does not block.
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // With the write end left open, a reader would wait for more data and never see the end of the
    // input.
    close(ends[1]);
    // The stream takes over the descriptor, so the fclose below closes the read end as well.
    FILE* input = fdopen(ends[0], "r");
    sRobotArrangement arrangement(2, 0);
    EXPECT_EQ(arrangement.from_Stream_multirobot(input, 0), sRobotArrangement::ARRANGEMENT_REWIND_ERROR);
    // The refusal comes before anything is replaced: the arrangement keeps its two vertices, where
    // the text describes one.
    EXPECT_EQ(arrangement.get_VertexCount(), 2);
    std::fclose(input);
}

// Every reader on damaged or unusual input: the code it returns and, on
// success, what it read; after a negative code the object is unchanged.
TEST(MultirobotText, MalformedInputGivesDefinedResults)
{
    // The order matters: the arrangement readers follow GRAPH directly, so their value minus 1 is
    // the selector, and ARRANGEMENT_3 gives the first one out of range.
    enum Reader
    {
        GRAPH,
        ARRANGEMENT_0,
        ARRANGEMENT_1,
        ARRANGEMENT_2,
        ARRANGEMENT_3,
        ARRANGEMENT_NEGATIVE,
        SOLUTION
    };
    struct Case
    {
        Reader reader;
        // Numbers too large for 32 bits count as malformed and are not wrapped. The step
        // 4294967296 is 2 to the power of 32 and would become a valid 0 if cut to 32 bits; it
        // gives -3004. The step 1048576 fits but is refused as out of range with -3005.
        const char* text;
        // In the rows below, -1002, -2004 and -3002 mean that no section starts at the beginning
        // of a line. Malformed lines give -1003 for edges, -2005 for vertices, -3003 for the
        // length and -3004 for moves, the last also when fewer moves follow than announced.
        // Numbers out of range give -1004, -2006 and -3005. For arrangements, -2003 is a bad
        // selector, -2007 robot 3 among two vertices, -2008 a robot placed twice and -2009 a
        // vertex listed twice.
        sInt_32 expected_code;
        const char* expected_summary; // on success: "V/E" of a graph, robot locations, or the moves
    } cases[] = {
        {GRAPH, "", -1002, ""},
        {GRAPH, "a title\n\n  V =\n", -1002, ""},
        {GRAPH, "V =", 0, "0/0"},
        {GRAPH, "V =\n(0:-1)[0", 0, "1/0"},
        {GRAPH, "V =\n(\n(\nE =\n{1,0}", 0, "2/1"},
        {GRAPH, "V =\n(\n(\n\nE =\n{1,0}\n", 0, "2/0"}, // a blank line ends the vertex section
        {GRAPH, "V =\n(\n(\nE =\n{0,2} (-1)\n", -1004, ""},
        {GRAPH, "V =\n(\n(\nE =\n{-1,0} (-1)\n", -1004, ""},
        {GRAPH, "V =\n(\n(\nE =\n{0 ,1} (-1)\n", -1003, ""},
        {GRAPH, "V =\n(\n(\nE =\n{0,", -1003, ""},
        {GRAPH, "V =\n(\n(\nE =\n{99999999999,0}\n", -1003, ""},
        {GRAPH, "V =\n(\n(\nE =\n{ 1, 1}\n{x}\n", -1003, ""},
        {GRAPH, "V =\n(\n(\nE =\n{0,\n1}\n", -1003, ""}, // an edge line ends at its line end
        {ARRANGEMENT_3, "V =\n(0:-1)[1]\n", -2003, ""},
        {ARRANGEMENT_NEGATIVE, "V =\n(0:-1)[1]\n", -2003, ""},
        {ARRANGEMENT_0, "", -2004, ""},
        {ARRANGEMENT_0, "no section here\n", -2004, ""},
        {ARRANGEMENT_0, "V =", 0, ""},
        {ARRANGEMENT_0, "V =\n(0:-1)[1", 0, "0"},
        {ARRANGEMENT_0, "V =\n(0:-1)[", -2005, ""},
        {ARRANGEMENT_0, "V =\n(0:-1", -2005, ""},
        {ARRANGEMENT_0, "V =\n(0:\n-1)[1]\n", -2005, ""}, // as the graph reader, one vertex per line
        {ARRANGEMENT_0, "V =\n(0:-1)[99999999999]\n", -2005, ""},
        {ARRANGEMENT_1, "V =\n(0:-1)[1]\n", -2005, ""},
        {ARRANGEMENT_2, "V =\n(0:-1)[1:2]\n", -2005, ""},
        {ARRANGEMENT_0, "V =\n(0:-1)[-7]\n(1:-1)[1]\n", 0, "1"},
        {ARRANGEMENT_0, "V =\n(0:-1)[1]\n(5:-1)[0]\n", -2006, ""},
        {ARRANGEMENT_0, "V =\n(-1:-1)[0]\n", -2006, ""},
        {ARRANGEMENT_0, "V =\n(0:-1)[1]\n(1:-1)[3]\n", -2007, ""},
        {ARRANGEMENT_0, "V =\n(0:-1)[1]\n(1:-1)[1]\n", -2008, ""},
        {ARRANGEMENT_0, "V =\n(0:-1)[1]\n(0:-1)[2]\n", -2009, ""},
        {SOLUTION, "", -3002, ""},
        {SOLUTION, "  Fine solution\n", -3002, ""},
        {SOLUTION, "F", -3003, ""},
        {SOLUTION, "Fine solution\nLength:", -3003, ""},
        {SOLUTION, "Fine solution\nLength:-1\n", -3003, ""},
        {SOLUTION, "Fine solution\nLength:0\n", 0, "0:9#9->9 "},
        {SOLUTION, "Fine solution\nLength:3\n1 # 0 ---> 1 (0)\n", -3004, ""},
        {SOLUTION, "Fine solution\nLength:1\n1 # 0 ---> 1 (0", -3004, ""},
        {SOLUTION, "Fine solution\nLength:2000000000\n1 # 0 ---> 1 (0)\n", -3004, ""},
        {SOLUTION, "Fine solution\nLength:1\n1#0--->1(0)", 0, "0:9#9->9 1#0->1 "},
        {SOLUTION, "Fine solution\nLength:1\n1 # 0 ---> 1 (0)\n2 # 1 ---> 2 (1)\n", 0, "0:9#9->9 1#0->1 "},
        {SOLUTION, "Fine solution\nLength:1\n0 # 0 ---> 1 (0)\n", -3005, ""},
        {SOLUTION, "Fine solution\nLength:1\n1 # -1 ---> 1 (0)\n", -3005, ""},
        {SOLUTION, "Fine solution\nLength:1\n1 # 0 ---> -1 (0)\n", -3005, ""},
        {SOLUTION, "Fine solution\nLength:1\n1 # 0 ---> 1 (-1)\n", -3005, ""},
        {SOLUTION, "Fine solution\nLength:1\n1 # 0 ---> 1 (1048576)\n", -3005, ""},
        {SOLUTION, "Fine solution\nLength:1\n1 # 0 ---> 1 (4294967296)\n", -3004, ""},
    };

    for (const Case& c : cases)
    {
        // The rows have no names, so a failed check is reported with the input text.
        SCOPED_TRACE(c.text);
        std::string summary;
        sInt_32 code = 0;
        if (c.reader == GRAPH)
        {
            // The graph starts with content, so the test can tell an untouched object from an
            // emptied one after a failure, and a replaced one from an extended one after success.
            sUndirectedGraph graph = sMake_Graph(2, {{0, 1}});
            const std::string before = edge_List(graph);
            code = read_Text(c.text, [&](FILE* file) { return graph.from_Stream_multirobot(file); });
            if (code < 0)
            {
                EXPECT_EQ(edge_List(graph), before);
                EXPECT_EQ(graph.get_VertexCount(), 2);
            }
            summary = std::to_string(graph.get_VertexCount()) + "/" + std::to_string(graph.get_EdgeCount());
        }
        else if (c.reader == SOLUTION)
        {
            // Solutions are added to, so this move of robot 9 leads each successful summary. A
            // length of 0 leaves exactly "0:9#9->9 ".
            sMultirobotSolution solution = sMake_Solution({{0, 9, 9, 9}});
            const std::string before = solution_Print(solution);
            code = read_Text(c.text, [&](FILE* file) { return solution.from_Stream_multirobot(file); });
            if (code < 0)
            {
                EXPECT_EQ(solution_Print(solution), before);
            }
            for (const sMultirobotSolution::Step& step : solution.m_Steps)
            {
                summary += std::to_string(step.m_id) + ":";
                for (const Move& move : step.m_Moves)
                {
                    summary += std::to_string(move.m_robot_id) + "#" + std::to_string(move.m_src_vrtx_id) +
                               "->" + std::to_string(move.m_dest_vrtx_id) + " ";
                }
            }
        }
        else
        {
            // ARRANGEMENT_0 has the value 1 and gives selector 0. The negative case needs its own
            // branch because its enumerator is positive.
            const sInt_32 selector =
                c.reader == ARRANGEMENT_NEGATIVE ? -1 : static_cast<sInt_32>(c.reader) - 1;
            // The robot on vertex 6 must be gone after a successful read: "V =" alone expects an
            // empty list of locations.
            sRobotArrangement arrangement = sMake_Arrangement(7, {6});
            const std::string before = arrangement_Print(arrangement);
            code = read_Text(c.text,
                             [&](FILE* file) { return arrangement.from_Stream_multirobot(file, selector); });
            if (code < 0)
            {
                EXPECT_EQ(arrangement_Print(arrangement), before);
            }
            else
            {
                // Robots count from 1, so the loop does nothing when there are none. The locations
                // are joined without a separator, which stays readable because the successful rows
                // have at most one robot.
                for (sInt_32 r = 1; r <= arrangement.get_RobotCount(); ++r)
                {
                    summary += std::to_string(arrangement.get_RobotLocation(r));
                }
            }
        }
        EXPECT_EQ(code, c.expected_code);
        // For a negative code the summary describes the old content, so the empty string in such a
        // row is not compared.
        if (code == 0)
        {
            EXPECT_EQ(summary, c.expected_summary);
        }
    }
}

} // namespace
} // namespace sMovra
