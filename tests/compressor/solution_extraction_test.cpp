/*
 * Checks the way from a solver's model back to a list of robot moves, and the replay that verifies
 * such a list. Plain tests cover unfolding and verification on hand-made solutions, and a
 * parameterised fixture then runs whole searches with real solvers for the seven encodings. The
 * last fixture feeds the decoders chosen models: it numbers the variables through an encoding
 * context, writes or manipulates the result file, and compares the moves that come out. Robots
 * count from 1, vertices and layers from 0. Extractions are also expected to leave no working file
 * behind, whether they succeed or fail.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cnf/index.h"
#include "compressor/solution_compressor.h"
#include "graph/grid_graph.h"
#include "support/compressor_workspace.h"

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;
typedef sMultirobotSolution::Move Move;

// Moves of a solution as "robot#source->destination" per step.
std::vector<std::vector<std::string>> sMoves_Of(const sMultirobotSolution& solution)
{
    std::vector<std::vector<std::string>> steps;
    for (const sMultirobotSolution::Step& step : solution.m_Steps)
    {
        // The list for a step is added before its moves are looked at, so a step without moves
        // stays visible as an empty list and the positions still match the step numbers.
        steps.emplace_back();
        for (const Move& move : step.m_Moves)
        {
            steps.back().push_back(sInt_32_to_String(move.m_robot_id) + "#" + sInt_32_to_String(move.m_src_vrtx_id) +
                                   "->" + sInt_32_to_String(move.m_dest_vrtx_id));
        }
    }
    return steps;
}

// Unfolding replays the moves on the initial arrangement and records the state after each step. A
// solution of n steps gives n + 1 arrangements, the first being the initial one.
TEST(UnfoldingTest, OneArrangementPerStepEmptyStepsIncluded)
{
    sRobotArrangement initial = sMake_Arrangement(4, {0, 3});

    Compressor::Arrangements_vector unfolded;
    Compressor::unfold_Solution(initial, sMultirobotSolution(), unfolded);
    ASSERT_EQ(unfolded.size(), 1u);
    EXPECT_TRUE(unfolded[0] == initial);

    // The entries are step, robot, source and destination. Step 1 is not mentioned and so is
    // empty: the robots go from {0, 3} to {1, 3}, stay there, and end at {0, 2} after the two
    // moves of step 2.
    sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}, {2, 2, 3, 2}, {2, 1, 1, 0}});
    // Clears the result of the first unfolding, so that the size below counts this one alone.
    unfolded.clear();
    Compressor::unfold_Solution(initial, solution, unfolded);
    ASSERT_EQ(unfolded.size(), 4u);
    EXPECT_TRUE(unfolded[1] == sMake_Arrangement(4, {1, 3}));
    EXPECT_TRUE(unfolded[2] == sMake_Arrangement(4, {1, 3}));
    EXPECT_TRUE(unfolded[3] == sMake_Arrangement(4, {0, 2}));
}

TEST(UnfoldingTest, VerificationRunsMovesInOrder)
{
    sUndirectedGraph path = sMake_Path(4);
    sRobotArrangement initial = sMake_Arrangement(4, {0, 2});
    struct Case
    {
        std::vector<std::array<sInt_32, 4>> moves; // step, robot, source, destination
        bool legal;
    };
    // The robots start at 0 and 2 on the path 0 - 1 - 2 - 3. In the second case robot 2 leaves
    // vertex 2 for 3 and robot 1 then enters 2 within the same step, which is legal because the
    // moves are replayed in their listed order. Robot numbers start at 1, so robot 0 is as unknown
    // as robot 3.
    const Case cases[] = {
        {{}, true},
        {{{0, 1, 0, 1}, {1, 2, 2, 3}, {1, 1, 1, 2}}, true}, // the front robot moves first
        {{{0, 1, 0, 1}, {0, 2, 2, 3}}, true},
        {{{0, 1, 1, 2}, {0, 2, 2, 3}}, false}, // vertex 2 still occupied
        {{{0, 1, 0, 2}}, false},               // no edge
        {{{0, 3, 3, 2}}, false},               // no such robot
        {{{0, 0, 1, 0}}, false},
        {{{0, 1, 0, 1}, {1, 1, 1, 0}, {2, 2, 2, 4}}, false}, // no such vertex
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Compressor::verify_Unfolding(initial, sMake_Solution(c.moves), path), c.legal);
    }

    // Replaying this from {0, 2} ends at {1, 3}. The moves are legal in all three checks, so the
    // two refusals come from the goal alone: once a wrong vertex for robot 1, once a goal with
    // fewer robots.
    sMultirobotSolution forward = sMake_Solution({{0, 2, 2, 3}, {1, 1, 0, 1}});
    EXPECT_TRUE(Compressor::verify_Solution(initial, sMake_Arrangement(4, {1, 3}), forward, path));
    EXPECT_FALSE(Compressor::verify_Solution(initial, sMake_Arrangement(4, {0, 3}), forward, path));
    EXPECT_FALSE(Compressor::verify_Solution(initial, sMake_Arrangement(4, {1}), forward, path));
}

TEST(UnfoldingTest, ArrangementsPrintAsOneBlock)
{
    Compressor compressor("minisat", -1, 1, 1, 1, Compressor::ENCODING_INVERSE);
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { compressor.to_Stream_arrangements(file, {}, ""); }),
              "Robot arrangements [\n]\n");

    sRobotArrangement arrangement = sMake_Arrangement(2, {1});
    // The expected inner text is produced by the arrangement itself, one indent deeper than the
    // block. The test thus fixes the nesting without depending on how an arrangement prints.
    std::string inner = sCapture_Stream([&](FILE* file) { arrangement.to_Stream(file, "  " + sMOVRA_INDENT); });
    EXPECT_EQ(sCapture_Stream(
                  [&](FILE* file) { compressor.to_Stream_arrangements(file, {arrangement, arrangement}, "  "); }),
              "  Robot arrangements [\n" + inner + inner + "]\n");
}

/*----------------------------------------------------------------------------*/

struct ExtractionCase
{
    Compressor::Encoding encoding;
    // Becomes the last part of the test name, where googletest accepts only letters, digits and
    // underscores and requires the names to be unique.
    const char* name;
};

const ExtractionCase EXTRACTION_CASES[] = {
    {Compressor::ENCODING_INVERSE, "Inverse"},
    {Compressor::ENCODING_ADVANCED, "Advanced"},
    {Compressor::ENCODING_DIFFERENTIAL, "Differential"},
    {Compressor::ENCODING_BIJECTION, "Bijection"},
    {Compressor::ENCODING_HEURISTIC_DIFFERENTIAL, "HeuristicDifferential"},
    {Compressor::ENCODING_HEURISTIC_BIJECTION, "HeuristicBijection"},
};

// Runs each test body once per encoding. The encoding comes from the test parameter through
// make_Compressor, so the bodies state expected moves without naming an encoding unless the result
// depends on it.
class RealSolverExtractionTest : public sCompressorWorkspace, public ::testing::WithParamInterface<ExtractionCase>
{
protected:
    Compressor make_Compressor(const std::string& solver = "minisat", sInt_32 cpu_limit = -1) const
    {
        return Compressor(solver, cpu_limit, 60, 8, 1, GetParam().encoding);
    }

    // Solves start -> goal with one of the three searches and checks what
    // every extraction must give: a solution that runs from start to goal,
    // as long as the makespan reported, and nothing left in "compress".
    sMultirobotSolution solve(Compressor& compressor,
                              const sUndirectedGraph& graph,
                              const sRobotArrangement& start,
                              const sRobotArrangement& goal,
                              sInt_32 expected_makespan,
                              int search = 0)
    {
        sMultirobotSolution solution;
        // A search never reports -2, so a makespan that was left unset fails the comparison below.
        sInt_32 makespan = -2;
        // Form 0 searches makespans from 1 to 8, form 1 is given just an upper limit of 6, and
        // form 2 is the suboptimal search with both bounds set to the expected makespan. The
        // thread ids -1, 2 and 0 also vary the file names, with and without the "#" part.
        sInt_32 result = search == 0   ? compressor.compute_OptimalSolution(start, goal, graph, 1, 8, makespan, solution, -1)
                         : search == 1 ? compressor.compute_OptimalSolution(start, goal, graph, 6, makespan, solution, 2)
                                       : compressor.compute_SuboptimalSolution(start, goal, graph, expected_makespan,
                                                                               expected_makespan, makespan, solution, 0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(makespan, expected_makespan);
        EXPECT_TRUE(Compressor::verify_Solution(start, goal, solution, graph));
        // Verification accepts a legal solution of any length, so the number of steps has to be
        // compared with the makespan separately.
        EXPECT_EQ(solution.get_StepCount(), expected_makespan);
        EXPECT_TRUE(list_WorkingFiles().empty());
        return solution;
    }
};

TEST_P(RealSolverExtractionTest, SolvesWhereRobotsMayNotFollowEachOther)
{
    // The front robot has to leave before the one behind it may enter.
    sUndirectedGraph path = sMake_Path(4);
    // Each robot is two edges from its goal, but 2 steps are not enough. Robot 2 must clear vertex
    // 1 in one step before robot 1 may enter it in the next, which makes the makespan 3.
    Compressor compressor = make_Compressor();
    sMultirobotSolution solution =
        solve(compressor, path, sMake_Arrangement(4, {0, 1}), sMake_Arrangement(4, {2, 3}), 3);
    // Full equality is possible because this is the only plan of 3 steps: robot 1 has to wait in
    // the first step and move in the other two, and robot 2 must stay one step ahead. In the
    // middle step robot order and vertex order agree, so the encodings list the moves alike.
    EXPECT_EQ(sMoves_Of(solution),
              (std::vector<std::vector<std::string>>{{"2#1->2"}, {"1#0->1", "2#2->3"}, {"1#1->2"}}));
}

TEST_P(RealSolverExtractionTest, EverySearchFormOnAGrid)
{
    sUndirectedGraph grid = sGridGraph(3, 3).get_Graph();
    // Robots 1 and 2 swap opposite corners, four edges apart, while robot 3 starts and ends in the
    // centre. The makespan of 4 is reachable by going round both sides, for example 0-1-2-5-8 and
    // 8-7-6-3-0. Several such plans exist, so solve() checks validity and length but no particular
    // moves.
    sRobotArrangement start = sMake_Arrangement(9, {0, 8, 4});
    sRobotArrangement goal = sMake_Arrangement(9, {8, 0, 4});
    Compressor compressor = make_Compressor();
    for (int search = 0; search < 3; ++search)
    {
        // Adds the number of the search form to a failure message, as the three runs share the
        // same checks.
        SCOPED_TRACE(search);
        solve(compressor, grid, start, goal, 4, search);
    }
}

TEST_P(RealSolverExtractionTest, OrderOfMovesWithinAStep)
{
    // Robot 1 at the right end, robot 2 at the left end, both step inwards.
    sUndirectedGraph path = sMake_Path(4);
    // The robots are numbered against the order of the vertices. Listing by vertex and listing by
    // robot therefore give different sequences, which the other instances would not reveal.
    Compressor compressor = make_Compressor();
    sMultirobotSolution solution =
        solve(compressor, path, sMake_Arrangement(4, {3, 0}), sMake_Arrangement(4, {2, 1}), 1);
    bool by_vertex = GetParam().encoding == Compressor::ENCODING_INVERSE ||
                     GetParam().encoding == Compressor::ENCODING_ADVANCED;
    // Transition actions come vertex by vertex, locations robot by robot.
    typedef std::vector<std::vector<std::string>> Steps;
    // By vertex, robot 2 at vertex 0 comes before robot 1 at vertex 3; by robot, it is the other
    // way round. The two moves do not touch each other's vertices, so both orders replay legally.
    Steps expected = by_vertex ? Steps{{"2#0->1", "1#3->2"}} : Steps{{"1#3->2", "2#0->1"}};
    EXPECT_EQ(sMoves_Of(solution), expected);
}

TEST_P(RealSolverExtractionTest, CadicalThroughTheAdapter)
{
    sUndirectedGraph path = sMake_Path(4);
    // The adapter has to take the same arguments as minisat and write the same kind of result
    // file. The limit of 20 makes the -cpu-lim option part of the call, which the other tests here
    // leave out.
    Compressor compressor = make_Compressor(std::string(MOVRA_SOURCE_DIR) + "/tools/cadical-as-minisat.sh", 20);
    solve(compressor, path, sMake_Arrangement(4, {0, 1}), sMake_Arrangement(4, {2, 3}), 3);
}

// Registers the four tests above for the seven encodings, 28 runs in all, with the case's name as
// suffix in place of a plain index.
INSTANTIATE_TEST_SUITE_P(AllEncodings,
                         RealSolverExtractionTest,
                         ::testing::ValuesIn(EXTRACTION_CASES),
                         [](const ::testing::TestParamInfo<ExtractionCase>& info) { return info.param.name; });

/*----------------------------------------------------------------------------*/

// Models written by hand (or by minisat on a formula with extra clauses),
// numbered through a context laid out exactly as the search lays it out.
class CraftedModelTest : public sCompressorWorkspace
{
protected:
    // The context a search at the makespan would hand back.
    sMultirobotEncodingContext_CNFsat lay_Out(Compressor::Encoding encoding,
                                              const sUndirectedGraph& graph,
                                              const sRobotArrangement& start,
                                              const sRobotArrangement& goal,
                                              sInt_32 makespan)
    {
        // A plan of n steps passes through n + 1 states, so a makespan of 3 needs a context with 4
        // layers.
        sMultirobotEncodingContext_CNFsat context(makespan + 1);
        sMultirobotInstance instance(graph, start, goal);
        // The formula written here is not used. The encoder is called because writing it fills the
        // context with the identifiers that map states to variable numbers.
        std::string scratch = calc_Path("scratch.cnf");
        switch (encoding)
        {
        case Compressor::ENCODING_INVERSE:
            EXPECT_EQ(instance.to_File_InverseCNFsat(scratch, context, "", false), 0);
            break;
        default:
            EXPECT_EQ(instance.to_File_DifferentialCNFsat(scratch, context, "", false), 0);
            break;
        }
        return context;
    }

    // The literals of one state variable holding a value.
    static std::string state_Literals(const sIndexableStateIdentifier& identifier,
                                      const std::vector<sInt_32>& indices,
                                      sInt_32 value)
    {
        // Writes the value in binary, lowest bit first, as signed variable numbers: a set bit
        // gives the variable itself, a clear bit its negative. For two bits, the value 1 becomes a
        // positive and then a negative literal, and the value 3 two positive ones.
        std::string literals;
        for (sInt_32 bit = 0; bit < identifier.get_BitCount(); ++bit)
        {
            // One index is a layer, as used with the transition identifiers that exist per vertex.
            // Two indices are a robot and a layer, as used with the location identifier.
            sInt_32 variable = indices.size() == 1
                                   ? identifier.calc_CNF(sIntegerIndex(indices[0]), bit)
                                   : identifier.calc_CNF(sIntegerIndex(indices[0]), sIntegerIndex(indices[1]), bit);
            literals += sInt_32_to_String((value >> bit) & 1 ? variable : -variable) + " ";
        }
        return literals;
    }
};

TEST_F(CraftedModelTest, LocationDecoderPlacesAChangeBetweenLayersTwoAndThree)
{
    sUndirectedGraph path = sMake_Path(4);
    sRobotArrangement start = sMake_Arrangement(4, {0, 3});
    sRobotArrangement goal = sMake_Arrangement(4, {1, 3});
    sMultirobotEncodingContext_CNFsat context = lay_Out(Compressor::ENCODING_DIFFERENTIAL, path, start, goal, 3);
    const sIndexableStateIdentifier& location = context.m_location_Identifier;

    std::string model = "SAT\n";
    // One row per robot and one column per layer. Robot 1 stays on 0 for three layers and is on 1
    // in the last, while robot 2 never leaves 3.
    const sInt_32 walk[2][4] = {{0, 0, 0, 1}, {3, 3, 3, 3}};
    for (sInt_32 robot = 1; robot <= 2; ++robot)
    {
        for (sInt_32 layer = 0; layer < 4; ++layer)
        {
            model += state_Literals(location, {robot, layer}, walk[robot - 1][layer]);
        }
    }
    // The extraction finds the file by its name, so prefix, layer count and thread id must match
    // the call below: makespan 3 means 4 layers, and -1 means no thread part.
    write_File(Compressor::calc_WorkingFilename(Compressor::OUTPUT_DIFFERENTIAL_FILENAME_PREFIX, 4, -1, ".txt"),
               model + "0\n");

    Compressor compressor("minisat", -1, 1, 1, 1, Compressor::ENCODING_DIFFERENTIAL);
    sMultirobotSolution solution;
    ASSERT_EQ(compressor.extract_ComputedDifferentialSolution(start, path, 3, context, solution, -1), 0);
    // A difference between layers 2 and 3 belongs to the third step. The two steps before it must
    // be kept as empty ones, otherwise the solution would be shorter than its makespan.
    EXPECT_EQ(sMoves_Of(solution), (std::vector<std::vector<std::string>>{{}, {}, {"1#0->1"}}));
    EXPECT_TRUE(list_WorkingFiles().empty());
}

TEST_F(CraftedModelTest, FailedExtractionsLeaveTheSolutionAlone)
{
    sUndirectedGraph path = sMake_Path(4);
    sRobotArrangement start = sMake_Arrangement(4, {0});
    sRobotArrangement goal = sMake_Arrangement(4, {3});
    sMultirobotEncodingContext_CNFsat context = lay_Out(Compressor::ENCODING_DIFFERENTIAL, path, start, goal, 1);
    const sIndexableStateIdentifier& location = context.m_location_Identifier;

    // The model puts robot 1 on vertex 0 in layer 0 and on vertex 3 in layer 1. It is complete and
    // well formed, but the path has no edge between the two, so the decoded move cannot be
    // accepted.
    std::string model = "SAT\n" + state_Literals(location, {1, 0}, 0) + state_Literals(location, {1, 1}, 3) + "0\n";
    write_File(Compressor::calc_WorkingFilename(Compressor::OUTPUT_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX, 2, 4, ".txt"),
               model);

    Compressor compressor("minisat", -1, 1, 1, 1, Compressor::ENCODING_HEURISTIC_DIFFERENTIAL);
    sMultirobotSolution solution;
    EXPECT_EQ(compressor.extract_ComputedHeuristicDifferentialSolution(start, path, 1, context, solution, 4),
              sCOMPRESSOR_DECODING_ERROR);
    // The output is filled only after decoding has succeeded, so a caller never sees half a
    // solution.
    EXPECT_EQ(solution.get_StepCount(), 0);
    EXPECT_TRUE(list_WorkingFiles().empty());

    // The failed call above already removed the result file, so the same call now finds nothing to
    // open. This depends on the order of the two calls.
    EXPECT_EQ(compressor.extract_ComputedHeuristicDifferentialSolution(start, path, 1, context, solution, 4),
              sCOMPRESSOR_OPEN_ERROR);

    // A result "file" that cannot be removed.
    std::string output =
        Compressor::calc_WorkingFilename(Compressor::OUTPUT_HEURISTIC_DIFFERENTIAL_FILENAME_PREFIX, 2, 4, ".txt");
    // A directory under the result's name cannot be unlinked. The failed removal is what the
    // caller gets to see, and the solution stays empty here as well.
    ASSERT_EQ(mkdir(output.c_str(), 0755), 0);
    EXPECT_EQ(compressor.extract_ComputedHeuristicDifferentialSolution(start, path, 1, context, solution, 4),
              sCOMPRESSOR_UNLINK_ERROR);
    EXPECT_EQ(solution.get_StepCount(), 0);
    rmdir(output.c_str());
}

TEST_F(CraftedModelTest, BrokenModelsNeverBecomeSolutions)
{
    // Robot 1 walks 0 -> 2; the one probe, at makespan 2, gets a model that
    // is satisfiable in name only.
    sUndirectedGraph path = sMake_Path(3);
    sRobotArrangement start = sMake_Arrangement(3, {0});
    sRobotArrangement goal = sMake_Arrangement(3, {2});
    // These texts are pasted into a shell script as a single-quoted printf format, so they must
    // contain no single quote, percent sign or backslash. The real line breaks in them are
    // harmless. The number of twenty nines does not fit into 64 bits, and the last model lacks the
    // closing 0.
    const char* models[] = {
        "SAT\n",                      // no model at all
        "SAT\n1 -2 0\n",              // fewer literals than variables
        "SAT\nthis is no model\n",    // garbage after the answer
        "SAT\n1 x2 3 4 5 6 0\n",
        "SAT\n99999999999999999999 0\n",
        "SAT\n-1 -2 -3 -4 -5 -6 -7 -8 -9 -10 -11 -12 -13 -14 -15 -16 -17 -18 -19 -20\n",
    };
    // One encoding for each kind of decoder: the inverse one reads transition actions per vertex,
    // the differential one reads locations per robot.
    for (Compressor::Encoding encoding : {Compressor::ENCODING_INVERSE, Compressor::ENCODING_DIFFERENTIAL})
    {
        for (const char* model : models)
        {
            SCOPED_TRACE(model);
            // The script picks its answer by the CNF file's name. "_3-" is the layer count of
            // makespan 2, so that probe gets the broken model, and a probe at any other makespan
            // would be told UNSAT.
            std::string solver = write_Script("solver", "case \"$1\" in *_3-*) printf '" + std::string(model) +
                                                            "' > \"$2\" ;; *) echo UNSAT > \"$2\" ;; esac\n");
            Compressor compressor(solver, -1, 1, 4, 1, encoding);
            sMultirobotSolution solution;
            sInt_32 makespan;
            // The word SAT alone must not be enough. Once the solver has claimed a model that
            // cannot be decoded, the search ends with an error instead of reporting a makespan
            // without a solution.
            EXPECT_EQ(compressor.compute_OptimalSolution(start, goal, path, 2, 2, makespan, solution, -1),
                      sCOMPRESSOR_DECODING_ERROR);
            EXPECT_EQ(solution.get_StepCount(), 0);
            EXPECT_TRUE(list_WorkingFiles().empty());
        }
    }
}

TEST_F(CraftedModelTest, ModelsEndingBeforeUnconstrainedVariablesKeepTheirLastMove)
{
    // minisat lists a model only up to the highest variable of any clause.
    // Cut its real models where a formula without auxiliary variables would
    // end them: before the free last layer of the last vertex (inverse), and
    // before the top bit of the last location, which is 0 here (differential).
    // The last move listed is in the group the model ends with.
    struct Case
    {
        Compressor::Encoding encoding;
        sInt_32 start, goal;
    };
    // The moves are chosen so that they sit at the end of the model. Leaving vertex 3 is an action
    // of the last vertex, and the step to vertex 1 has the location bits 1 and 0, so cutting off
    // the top bit removes a zero and not information.
    const Case cases[] = {
        {Compressor::ENCODING_INVERSE, 3, 2},
        {Compressor::ENCODING_DIFFERENTIAL, 0, 1},
    };
    sUndirectedGraph path = sMake_Path(4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoding);
        sRobotArrangement start = sMake_Arrangement(4, {c.start});
        sRobotArrangement goal = sMake_Arrangement(4, {c.goal});
        sMultirobotEncodingContext_CNFsat context = lay_Out(c.encoding, path, start, goal, 1);
        // First variable to be dropped. For the inverse encoding it is bit 0 of vertex 3's action
        // in layer 1, and for the differential one it is bit 1 of robot 1's location in layer 1.
        sInt_32 cut = c.encoding == Compressor::ENCODING_INVERSE
                          ? context.m_transition_Identifiers[3].calc_CNF(sIntegerIndex(1), 0)
                          : context.m_location_Identifier.calc_CNF(sIntegerIndex(1), sIntegerIndex(1), 1);

        // minisat writes its full model beside the result file. The awk program copies the answer
        // line, then prints literals until it meets the closing 0 or a variable at or above the
        // cut, so the shortened model also ends without a 0. This relies on minisat listing
        // variables in rising order. The full model is deleted because it lies in "compress" and
        // would fail the check for leftover files.
        std::string solver = write_Script(
            "solver", "minisat \"$1\" \"$2\".full >/dev/null 2>&1\n"
                      "awk -v cut=" +
                          sInt_32_to_String(cut) +
                          " 'NR == 1 { print; next } { for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i;"
                          " if (v == 0 || v >= cut) exit; printf \"%s \", $i } }' \"$2\".full > \"$2\"\n"
                          "rm \"$2\".full\n");
        Compressor compressor(solver, -1, 1, 4, 1, c.encoding);
        sMultirobotSolution solution;
        sInt_32 makespan;
        ASSERT_EQ(compressor.compute_OptimalSolution(start, goal, path, 1, 1, makespan, solution, -1), 0);
        // A decoder that handed on a group of bits only when the next group began would lose this
        // move and return an empty step.
        EXPECT_EQ(sMoves_Of(solution), (std::vector<std::vector<std::string>>{
                                           {"1#" + sInt_32_to_String(c.start) + "->" + sInt_32_to_String(c.goal)}}));
        EXPECT_TRUE(list_WorkingFiles().empty());
    }
}

TEST_F(CraftedModelTest, ReplayDropsMovesOutOfEmptyVertices)
{
    // Robot 1 steps 0 -> 1 on the path 0 - 1 - 2 - 3 - 4. The extra clauses
    // make vertex 3, which is empty, "send" its nobody to vertex 2 in the
    // same step; the formula allows it and minisat has to answer so.
    sUndirectedGraph path = sMake_Path(5);
    sRobotArrangement start = sMake_Arrangement(5, {0});
    sRobotArrangement goal = sMake_Arrangement(5, {1});
    sMultirobotEncodingContext_CNFsat context = lay_Out(Compressor::ENCODING_INVERSE, path, start, goal, 1);

    std::string units;
    // The actions of vertex 3. Index 0 below is the first layer, the one from which the single
    // step starts.
    const sIndexableStateIdentifier& action = context.m_transition_Identifiers[3];
    for (sInt_32 bit = 0; bit < action.get_BitCount(); ++bit)
    {
        // A clause of one negative literal forces its variable to false. Together these clauses
        // fix all bits of the action to 0, which selects the move to vertex 2.
        units += sInt_32_to_String(-action.calc_CNF(sIntegerIndex(0), bit)) + " 0\n";
    }
    std::string model_copy = calc_Path("model.txt");
    write_File("units.cnf", units);
    // The script appends the extra clauses to the formula and solves the combined file. It also
    // copies the result, because the extraction deletes the original and the model is needed again
    // at the end. The additional files lie outside "compress", where they do not count as
    // leftovers.
    std::string solver = write_Script("solver", "cat \"$1\" '" + calc_Path("units.cnf") + "' > '" +
                                                    calc_Path("forced.cnf") + "'\nminisat '" + calc_Path("forced.cnf") +
                                                    "' \"$2\" >/dev/null 2>&1\ncp \"$2\" '" + model_copy + "'\n");
    Compressor compressor(solver, -1, 1, 4, 1, Compressor::ENCODING_INVERSE);
    sMultirobotSolution solution;
    sInt_32 makespan;
    ASSERT_EQ(compressor.compute_OptimalSolution(start, goal, path, 1, 1, makespan, solution, -1), 0);
    EXPECT_EQ(makespan, 1);
    // Vertex 3 holds no robot at that moment, so its move has nobody to carry and is dropped
    // during the replay. Only the real move of robot 1 remains, and the extra one does not make
    // the extraction fail.
    EXPECT_EQ(sMoves_Of(solution), (std::vector<std::vector<std::string>>{{"1#0->1"}}));

    // The model did hold the move out of vertex 3.
    std::string model = sRead_File(model_copy);
    for (sInt_32 bit = 0; bit < action.get_BitCount(); ++bit)
    {
        // The spaces on both sides make the search match a whole literal; otherwise -5 would also
        // be found within -57.
        EXPECT_NE(model.find(" " + sInt_32_to_String(-action.calc_CNF(sIntegerIndex(0), bit)) + " "),
                  std::string::npos);
    }
}

} // namespace
} // namespace sMovra
