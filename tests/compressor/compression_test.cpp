/*
 * Runs the compressor on small plans over grid graphs and checks both the returned plan and, in
 * several tests, the number of solver calls spent on it. The expected numbers follow from how
 * windows of consecutive steps are costed: a single step costs 1, a pair gets a descending search,
 * and a longer window takes its cheapest split and is searched directly only when something
 * shorter is still possible. The fixture supplies the compressors, and its compress helper checks
 * the result against the input plan on the shared grid. Tests that use another graph, or another
 * operation such as deflation, go through run and make those checks themselves.
 */
#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "graph/grid_graph.h"
#include "support/detour_plans.h"
#include "support/multirobot_fixtures.h"
#include "support/shortening_workspace.h"

#include <gtest/gtest.h>
#include <string>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;

// The 2 x 3 grid: rows {0, 1}, {2, 3}, {4, 5}.
class CompressionTest : public sShorteningWorkspace
{
protected:
    // The member holds the graph by value, so it outlives the temporary grid it is taken from.
    CompressionTest() : m_graph(sGridGraph(2, 3).get_Graph()) {}

    // The default limit of 64 is far above the length of the plans used here, so windows are held
    // back by it only when a test passes a smaller value.
    Compressor make_Compressor(sInt_32 makespan_limit = 64)
    {
        return Compressor(make_LoggingSolver(), -1, 3600, makespan_limit, 1, Compressor::ENCODING_INVERSE);
    }
    // The solver path names a program that does not exist, so a status of 0 from this compressor
    // shows that no solver was needed, and a plan that does need one fails with the open error.
    Compressor make_UnreachableCompressor()
    {
        return Compressor(m_directory + "/no_such_solver", -1, 3600, 64, 1, Compressor::ENCODING_INVERSE);
    }
    // Returns the status so that the caller can assert on it. The checks inside must be EXPECT
    // ones, since the fatal ASSERT forms compile only in functions returning void.
    sInt_32 compress(Compressor& compressor, const sRobotArrangement& initial,
                     const sMultirobotSolution& solution, sMultirobotSolution& result)
    {
        sInt_32 status = run(compressor, &Compressor::compress_Solution, initial, solution, m_graph, result);
        // After a failure the result is whatever the caller passed in, so it is compared with the
        // input plan only on success. The working files are checked either way.
        if (status == 0)
        {
            EXPECT_TRUE(sIs_Replacement(initial, solution, result, m_graph));
        }
        expect_NoWorkingFiles();
        return status;
    }

    sUndirectedGraph m_graph;
};

TEST_F(CompressionTest, NoStepsAndOneStepAskNothing)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph.get_VertexCount(), {0});
    Compressor compressor = make_UnreachableCompressor();

    sMultirobotSolution empty_result;
    EXPECT_EQ(compress(compressor, initial, sMultirobotSolution(), empty_result), 0);
    EXPECT_EQ(empty_result.get_StepCount(), 0);

    // The numbers of a move are step, robot, source and destination: in step 0, robot 1 goes from
    // vertex 0 to vertex 1.
    sMultirobotSolution one_step = sMake_Solution({{0, 1, 0, 1}});
    sMultirobotSolution result;
    EXPECT_EQ(compress(compressor, initial, one_step, result), 0);
    ASSERT_EQ(result.get_StepCount(), 1);
    EXPECT_EQ(result.m_Steps[0].m_Moves.front().m_dest_vrtx_id, 1);
}

// A pair costs one descending search (three satisfiable attempts here). For
// three moves both splits of [0, 3] cost 2, so its direct search only asks
// for makespan 1, and finds it.
TEST_F(CompressionTest, IndependentMovesShareOneStep)
{
    // The robots stand in the left column and each moves right within its own row, so no move
    // waits for another and one step can hold them all.
    sRobotArrangement initial = sMake_Arrangement(m_graph.get_VertexCount(), {0, 2, 4});
    struct Case
    {
        sMultirobotSolution m_input;
        sInt_32 m_moves;
        // Two moves form one pair, hence 3 calls. Three moves form two overlapping pairs, [0, 2]
        // and [1, 3], hence 2 * 3 calls plus the single direct one, 7.
        int m_solver_calls;
    } cases[] = {{sMake_Solution({{0, 1, 0, 1}, {1, 2, 2, 3}}), 2, 3},
                 {sMake_Solution({{0, 1, 0, 1}, {1, 2, 2, 3}, {2, 3, 4, 5}}), 3, 7}};

    for (const Case& test_case : cases)
    {
        Compressor compressor = make_Compressor();
        sMultirobotSolution result;
        // The count keeps growing across the cases, so only the difference belongs to this
        // compression.
        int calls_before = count_SolverCalls();
        ASSERT_EQ(compress(compressor, initial, test_case.m_input, result), 0);
        ASSERT_EQ(result.get_StepCount(), 1);
        EXPECT_EQ(result.get_MoveCount(), test_case.m_moves);
        EXPECT_EQ(count_SolverCalls() - calls_before, test_case.m_solver_calls);
    }
}

// Both splits of [0, 3] cost 2, which is its lower bound, so it is not
// searched at all: the split at k = 1 wins, and the first step holds robot
// 1's first move alone.
TEST_F(CompressionTest, EqualSplitsKeepTheShortestLeftPart)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph.get_VertexCount(), {0, 2});
    // Robot 1 walks 0, 1, 3, which takes at least two steps; that gives the lower bound. Either
    // pair merges into one step, so k = 1 costs 1 + 1 and k = 2 costs 1 + 1 as well.
    sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}, {1, 2, 2, 4}, {2, 1, 1, 3}});

    Compressor compressor = make_Compressor();
    sMultirobotSolution result;
    ASSERT_EQ(compress(compressor, initial, solution, result), 0);
    ASSERT_EQ(result.get_StepCount(), 2);
    ASSERT_EQ(result.m_Steps[0].m_Moves.size(), 1u);
    EXPECT_EQ(result.m_Steps[0].m_Moves.front().m_robot_id, 1);
    EXPECT_EQ(result.m_Steps[1].m_Moves.size(), 2u);
    // Two pairs at three attempts each; a direct search of [0, 3] would show up as a seventh call.
    EXPECT_EQ(count_SolverCalls(), 6);
}

// No window of three or more steps fits under the limit: only the pairs'
// descending searches run (three satisfiable attempts each), and the result
// is built from them.
TEST_F(CompressionTest, LimitBelowEveryBoundUsesOnlySingleStepsAndPairs)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph.get_VertexCount(), {0, 2});
    sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}, {1, 2, 2, 4}, {2, 1, 1, 3}, {3, 2, 4, 5}});

    // A limit of 0 does not stop the pairs from being searched.
    Compressor compressor = make_Compressor(0);
    sMultirobotSolution result;
    ASSERT_EQ(compress(compressor, initial, solution, result), 0);
    // Four steps have three pairs, hence the 9 calls below. The cheapest cover is [0, 2] and [2,
    // 4], one step each: 0 to 1 with 2 to 4, then 1 to 3 with 4 to 5.
    EXPECT_EQ(result.get_StepCount(), 2);
    EXPECT_EQ(count_SolverCalls(), 9);
}

// Windows whose search gives no answer keep their own steps; they are never
// summed as if they cost -1 steps.
TEST_F(CompressionTest, IndeterminateWindowsKeepTheirOwnSteps)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph.get_VertexCount(), {0, 2, 4});
    sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}, {1, 2, 2, 3}, {2, 3, 4, 5}});

    struct Case
    {
        int m_indeterminate;
        // With one indeterminate answer, one pair stays at 2 steps while the other still merges
        // into 1. The best split then costs 2, and the direct search for makespan 1 merges all
        // three moves. With 1000, no search gets an answer and the three input steps remain.
        sInt_32 m_steps;
    } cases[] = {{1, 1}, {1000, 3}};
    for (const Case& test_case : cases)
    {
        Compressor compressor = make_Compressor();
        set_IndeterminateAnswers(test_case.m_indeterminate);
        sMultirobotSolution result;
        ASSERT_EQ(compress(compressor, initial, solution, result), 0) << test_case.m_indeterminate;
        EXPECT_EQ(result.get_StepCount(), test_case.m_steps) << test_case.m_indeterminate;
        EXPECT_EQ(result.get_MoveCount(), 3) << test_case.m_indeterminate;
    }
}

// Robot 1 follows robot 2 within each step, which the encodings forbid: the
// pair's search answers three steps, and the pair keeps its own two.
TEST_F(CompressionTest, PairsTheSolverMakesLongerKeepTheirSteps)
{
    sUndirectedGraph path = sGridGraph(4, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(4, {0, 1});
    // Robot 2 leads and robot 1 enters the vertex it is just leaving: 1 to 2 with 0 to 1, then 2
    // to 3 with 1 to 2.
    sMultirobotSolution trains = sMake_Solution({{0, 2, 1, 2}, {0, 1, 0, 1}, {1, 2, 2, 3}, {1, 1, 1, 2}});

    Compressor compressor = make_Compressor();
    sMultirobotSolution result;
    // The compress helper is tied to the fixture's grid, so a plan on this path calls run directly
    // and repeats its checks below.
    ASSERT_EQ(run(compressor, &Compressor::compress_Solution, initial, trains, path, result), 0);
    EXPECT_EQ(result.get_StepCount(), 2);
    EXPECT_TRUE(sIs_Replacement(initial, trains, result, path));
    expect_NoWorkingFiles();
}

TEST_F(CompressionTest, FailuresLeaveTheOutputUntouched)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph.get_VertexCount(), {0, 2});
    sMultirobotSolution untouched = sMake_Solution({{0, 1, 0, 1}});

    Compressor unreachable = make_UnreachableCompressor();
    sMultirobotSolution result = untouched;
    EXPECT_EQ(
        unreachable.compress_Solution(initial, sMake_Solution({{0, 1, 0, 1}, {1, 2, 2, 3}}), m_graph, result),
        sCOMPRESSOR_OPEN_ERROR);
    // The refused plan has two moves, so a count of 1 shows that it was not copied into the
    // output.
    EXPECT_EQ(result.get_MoveCount(), 1);

    Compressor compressor = make_Compressor();
    // Vertices 0 and 3 lie diagonally in the grid and share no edge, so the move is invalid. One
    // step needs no search, yet the plan must still be verified rather than passed through.
    sMultirobotSolution jump = sMake_Solution({{0, 1, 0, 3}});
    EXPECT_EQ(compressor.compress_Solution(initial, jump, m_graph, result), sCOMPRESSOR_VERIFICATION_ERROR);
    EXPECT_EQ(run(compressor, &Compressor::deflate_Solution, initial, jump, m_graph, result),
              sCOMPRESSOR_VERIFICATION_ERROR);
    EXPECT_EQ(result.get_MoveCount(), 1);
    EXPECT_EQ(count_SolverCalls(), 0);
}

// Looks up a direct child only, and returns null when it is absent without adding an entry. The
// phase passed in must not be null, so callers assert on one level before descending to the next.
// The pointer stays owned by the statistics tree.
const sPhaseStatistics::Phase* find_SubPhase(const sPhaseStatistics::Phase* phase, const std::string& name)
{
    auto sub_phase = phase->m_sub_Phases.find(name);
    return sub_phase == phase->m_sub_Phases.end() ? nullptr : sub_phase->second.get();
}

// Neither optimisation nor compression can shorten a robot's straight walk:
// the optimised candidate is returned on equal moves. The phases nest as
// deflation { optimization { shortening }, compression }.
TEST_F(CompressionTest, DeflationOfAnOptimalPlanKeepsTheOptimisedCandidate)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph.get_VertexCount(), {0});
    // From 0 to 5 takes at least three steps, but 0, 1, 3, 5 is just as short as the route given.
    // The destinations are therefore compared step by step, since the step count alone would not
    // tell the routes apart.
    sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 2}, {1, 1, 2, 4}, {2, 1, 4, 5}});

    // Must be read before the run: the new phases are looked up beneath it, and the run has to
    // return to it, or later phases would nest in the wrong place.
    const sPhaseStatistics::Phase* parent = s_GlobalPhaseStatistics.get_CurrentPhase();
    Compressor compressor = make_Compressor();
    sMultirobotSolution result;
    ASSERT_EQ(run(compressor, &Compressor::deflate_Solution, initial, solution, m_graph, result), 0);

    ASSERT_EQ(result.get_StepCount(), 3);
    for (sInt_32 step = 0; step < 3; ++step)
    {
        EXPECT_EQ(result.m_Steps[step].m_Moves.front().m_dest_vrtx_id,
                  solution.m_Steps[step].m_Moves.front().m_dest_vrtx_id);
    }
    EXPECT_TRUE(sIs_Replacement(initial, solution, result, m_graph));
    expect_NoWorkingFiles();

    EXPECT_EQ(s_GlobalPhaseStatistics.get_CurrentPhase(), parent);
    const sPhaseStatistics::Phase* deflation = find_SubPhase(parent, "deflation");
    ASSERT_NE(deflation, nullptr);
    const sPhaseStatistics::Phase* optimization = find_SubPhase(deflation, "optimization");
    ASSERT_NE(optimization, nullptr);
    EXPECT_NE(find_SubPhase(optimization, "shortening"), nullptr);
    const sPhaseStatistics::Phase* compression = find_SubPhase(deflation, "compression");
    ASSERT_NE(compression, nullptr);
    EXPECT_GT(compression->m_total_SAT_Calls, 0);
}

TEST_F(CompressionTest, DeflationShortensAWanderingPlanAtLeastAsMuchAsOptimisation)
{
    sUndirectedGraph graph = sGridGraph(3, 3).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0, 8});
    sMultirobotSolution solution = sMake_RandomWalk(graph, initial, 14, 9);

    for (bool direct_Builtin : {false, true})
    {
        SCOPED_TRACE(direct_Builtin ? "direct encoding, builtin solver" : "inverse encoding, minisat");
        // Built anew in each round, so the encoding and backend set below do not carry over to
        // another configuration.
        Compressor compressor = make_Compressor();
        if (direct_Builtin)
        {
            compressor.m_encoding = Compressor::ENCODING_DIRECT;
            compressor.m_sat_Backend = Compressor::BACKEND_BUILTIN;
        }
        sMultirobotSolution optimized, deflated;
        ASSERT_EQ(run(compressor, &Compressor::optimize_Solution, initial, solution, graph, optimized), 0);
        ASSERT_EQ(run(compressor, &Compressor::deflate_Solution, initial, solution, graph, deflated), 0);

        EXPECT_TRUE(sIs_Replacement(initial, solution, deflated, graph));
        // Equality is allowed, because deflation may find nothing shorter and return its optimised
        // candidate.
        EXPECT_LE(deflated.get_StepCount(), optimized.get_StepCount());
        expect_NoWorkingFiles();
    }
}

} // namespace
} // namespace sMovra
