#include <gtest/gtest.h>

#include <string>

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "support/compress_workspace.h"
#include "support/detour_plans.h"

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;
typedef sMultirobotSolution::Move Move;

// The 2 x 3 grid: rows {0, 1}, {2, 3}, {4, 5}.
class CompressionTest : public sCompressWorkspace
{
protected:
    CompressionTest() : m_graph(sMake_GridGraph(2, 3)) {}

    Compressor make_Compressor(sInt_32 makespan_limit = 64)
    {
        return Compressor(make_LoggingSolver(), -1, 3600, makespan_limit, 1, Compressor::ENCODING_INVERSE);
    }
    Compressor make_UnreachableCompressor()
    {
        return Compressor(m_directory + "/no_such_solver", -1, 3600, 64, 1, Compressor::ENCODING_INVERSE);
    }
    static sMultirobotSolution make_Plan(const std::vector<Move>& moves)
    {
        sMultirobotSolution solution;
        for (size_t step = 0; step < moves.size(); ++step)
        {
            solution.add_Move(static_cast<sInt_32>(step), moves[step]);
        }
        return solution;
    }
    sInt_32 compress(Compressor& compressor, const sRobotArrangement& initial, const sMultirobotSolution& solution,
                     sMultirobotSolution& result)
    {
        testing::internal::CaptureStdout();
        sInt_32 status = compressor.compress_Solution(initial, solution, m_graph, result);
        testing::internal::GetCapturedStdout();
        if (status == 0)
        {
            EXPECT_TRUE(sIs_Replacement(initial, solution, result, m_graph));
        }
        EXPECT_TRUE(list_WorkingFiles().empty());
        return status;
    }

    sUndirectedGraph m_graph;
};

TEST_F(CompressionTest, NoStepsAndOneStepAskNothing)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph, {0});
    Compressor compressor = make_UnreachableCompressor();

    sMultirobotSolution empty_result;
    EXPECT_EQ(compress(compressor, initial, sMultirobotSolution(), empty_result), 0);
    EXPECT_EQ(empty_result.get_StepCount(), 0);

    sMultirobotSolution one_step = make_Plan({Move(1, 0, 1)});
    sMultirobotSolution result;
    EXPECT_EQ(compress(compressor, initial, one_step, result), 0);
    ASSERT_EQ(result.get_StepCount(), 1);
    EXPECT_EQ(result.m_Steps[0].m_Moves.front().m_dest_vrtx_id, 1);
}

TEST_F(CompressionTest, IndependentMovesShareOneStep)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph, {0, 2, 4});
    struct Case
    {
        sMultirobotSolution m_input;
        sInt_32 m_moves;
    } cases[] = {{make_Plan({Move(1, 0, 1), Move(2, 2, 3)}), 2},
                 {make_Plan({Move(1, 0, 1), Move(2, 2, 3), Move(3, 4, 5)}), 3}};

    for (const Case& test_case : cases)
    {
        Compressor compressor = make_Compressor();
        sMultirobotSolution result;
        ASSERT_EQ(compress(compressor, initial, test_case.m_input, result), 0);
        ASSERT_EQ(result.get_StepCount(), 1);
        EXPECT_EQ(result.get_MoveCount(), test_case.m_moves);
    }
}

// Both splits of [0, 3] cost 2 and the direct search finds no less: the split
// at k = 1 wins, so the first step holds robot 1's first move alone.
TEST_F(CompressionTest, EqualSplitsKeepTheShortestLeftPart)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph, {0, 2});
    sMultirobotSolution solution = make_Plan({Move(1, 0, 1), Move(2, 2, 4), Move(1, 1, 3)});

    Compressor compressor = make_Compressor();
    sMultirobotSolution result;
    ASSERT_EQ(compress(compressor, initial, solution, result), 0);
    ASSERT_EQ(result.get_StepCount(), 2);
    ASSERT_EQ(result.m_Steps[0].m_Moves.size(), 1u);
    EXPECT_EQ(result.m_Steps[0].m_Moves.front().m_robot_id, 1);
    EXPECT_EQ(result.m_Steps[1].m_Moves.size(), 2u);
}

// No window of three or more steps fits under the limit: only the pairs'
// descending searches run (three satisfiable attempts each), and the result
// is built from them.
TEST_F(CompressionTest, LimitBelowEveryBoundUsesOnlySingleStepsAndPairs)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph, {0, 2});
    sMultirobotSolution solution = make_Plan({Move(1, 0, 1), Move(2, 2, 4), Move(1, 1, 3), Move(2, 4, 5)});

    Compressor compressor = make_Compressor(0);
    sMultirobotSolution result;
    ASSERT_EQ(compress(compressor, initial, solution, result), 0);
    EXPECT_EQ(result.get_StepCount(), 2);
    EXPECT_EQ(count_SolverCalls(), 9);
}

// Windows whose search gives no answer keep their own steps; they are never
// summed as if they cost -1 steps.
TEST_F(CompressionTest, IndeterminateWindowsKeepTheirOwnSteps)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph, {0, 2, 4});
    sMultirobotSolution solution = make_Plan({Move(1, 0, 1), Move(2, 2, 3), Move(3, 4, 5)});

    struct Case
    {
        int m_indeterminate;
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

TEST_F(CompressionTest, FailuresLeaveTheOutputUntouched)
{
    sRobotArrangement initial = sMake_Arrangement(m_graph, {0, 2});
    sMultirobotSolution untouched = make_Plan({Move(1, 0, 1)});

    Compressor unreachable = make_UnreachableCompressor();
    sMultirobotSolution result = untouched;
    EXPECT_EQ(unreachable.compress_Solution(initial, make_Plan({Move(1, 0, 1), Move(2, 2, 3)}), m_graph, result),
              sCOMPRESSOR_OPEN_ERROR);
    EXPECT_EQ(result.get_MoveCount(), 1);

    Compressor compressor = make_Compressor();
    sMultirobotSolution jump = make_Plan({Move(1, 0, 3)});
    EXPECT_EQ(compressor.compress_Solution(initial, jump, m_graph, result), sCOMPRESSOR_VERIFICATION_ERROR);
    testing::internal::CaptureStdout();
    EXPECT_EQ(compressor.deflate_Solution(initial, jump, m_graph, result), sCOMPRESSOR_VERIFICATION_ERROR);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(result.get_MoveCount(), 1);
    EXPECT_EQ(count_SolverCalls(), 0);
}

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
    sRobotArrangement initial = sMake_Arrangement(m_graph, {0});
    sMultirobotSolution solution = make_Plan({Move(1, 0, 2), Move(1, 2, 4), Move(1, 4, 5)});

    const sPhaseStatistics::Phase* parent = s_GlobalPhaseStatistics.get_CurrentPhase();
    Compressor compressor = make_Compressor();
    sMultirobotSolution result;
    testing::internal::CaptureStdout();
    ASSERT_EQ(compressor.deflate_Solution(initial, solution, m_graph, result), 0);
    testing::internal::GetCapturedStdout();

    ASSERT_EQ(result.get_StepCount(), 3);
    for (sInt_32 step = 0; step < 3; ++step)
    {
        EXPECT_EQ(result.m_Steps[step].m_Moves.front().m_dest_vrtx_id,
                  solution.m_Steps[step].m_Moves.front().m_dest_vrtx_id);
    }
    EXPECT_TRUE(sIs_Replacement(initial, solution, result, m_graph));
    EXPECT_TRUE(list_WorkingFiles().empty());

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
    sUndirectedGraph graph = sMake_GridGraph(3, 3);
    sRobotArrangement initial = sMake_Arrangement(graph, {0, 8});
    sMultirobotSolution solution = sMake_RandomWalk(graph, initial, 14, 9);

    Compressor compressor = make_Compressor();
    sMultirobotSolution optimized, deflated;
    testing::internal::CaptureStdout();
    ASSERT_EQ(compressor.optimize_Solution(initial, solution, graph, optimized), 0);
    ASSERT_EQ(compressor.deflate_Solution(initial, solution, graph, deflated), 0);
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(sIs_Replacement(initial, solution, deflated, graph));
    EXPECT_LE(deflated.get_StepCount(), optimized.get_StepCount());
    EXPECT_TRUE(list_WorkingFiles().empty());
}

} // namespace
} // namespace sMovra
