/*
 * Builds small solutions, transforms or executes them, and compares the outcome as compact text,
 * as final robot positions or as the full print. A solution is a vector of steps, each holding an
 * ordered list of moves, and a step's index is its time. Adding, shifting, joining and extracting
 * therefore have to keep empty steps in front of later moves, while compaction is the operation
 * that drops them. Execution starts from one arrangement and leaves its result in another,
 * counting its moves in the global phase statistics.
 */
#include "foundation/phase_statistics.h"
#include "multirobot/multirobot_solution.h"
#include "support/multirobot_fixtures.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

typedef sMultirobotSolution::Move Move;

// Step by step, "robot#src->dest" per move and "|" after every step.
std::string layout(const sMultirobotSolution& solution)
{
    // An empty step leaves just its bar, so "||1#0->1 |" reads as two empty steps followed by one
    // with a move.
    std::string text;
    for (size_t s = 0; s < solution.m_Steps.size(); ++s)
    {
        // The stored id has to match the position in the vector, so each use of this helper also
        // checks the numbering.
        EXPECT_EQ(solution.m_Steps[s].m_id, static_cast<sInt_32>(s));
        for (const Move& move : solution.m_Steps[s].m_Moves)
        {
            text += std::to_string(move.m_robot_id) + "#" + std::to_string(move.m_src_vrtx_id) + "->" +
                    std::to_string(move.m_dest_vrtx_id) + " ";
        }
        text += "|";
    }
    return text;
}

TEST(MultirobotSolution, UndefinedMoveIsAllZero)
{
    EXPECT_TRUE(sMultirobotSolution::UNDEFINED_MOVE.is_Undefined());
    EXPECT_EQ(sMultirobotSolution::UNDEFINED_MOVE.m_src_vrtx_id, 0);
    EXPECT_EQ(sMultirobotSolution::UNDEFINED_MOVE.m_dest_vrtx_id, 0);
    // The robot id alone decides. Ids 0 and -3 are undefined whatever the vertices say, while
    // robot 1 going from 0 to 0 is still a defined move.
    EXPECT_FALSE(Move(1, 0, 0).is_Undefined());
    EXPECT_TRUE(Move(-3, 1, 2).is_Undefined());
}

TEST(MultirobotSolution, AddMoveCreatesMissingStepsAndCompactionRenumbers)
{
    sMultirobotSolution solution;
    // Step 2 does not exist yet, so steps 0 and 1 are created empty along with it: three steps,
    // two of them empty, one move.
    solution.add_Move(2, Move(1, 0, 1));
    EXPECT_EQ(solution.get_StepCount(), 3);
    EXPECT_EQ(solution.calc_EmptySteps(), 2);
    EXPECT_EQ(solution.get_MoveCount(), 1);
    EXPECT_EQ(layout(solution), "||1#0->1 |");

    // This adds an empty step 3 as well. Of the five steps, 2 and 4 hold moves, and compaction
    // turns them into 0 and 1 in the same order.
    solution.add_Move(4, Move(2, 5, 6));
    solution.remove_EmptySteps();
    EXPECT_EQ(solution.get_StepCount(), 2);
    EXPECT_EQ(solution.get_MoveCount(), 2);
    EXPECT_EQ(layout(solution), "1#0->1 |2#5->6 |");
}

TEST(MultirobotSolution, ShiftUnionAndExtractionKeepAbsoluteSteps)
{
    const sMultirobotSolution one_step = sMake_Solution({{0, 1, 0, 1}});
    // The shift moves step 0 to step 3 and fills 0 to 2 with empty steps; the move count stays the
    // same.
    const sMultirobotSolution shifted(3, one_step);
    EXPECT_EQ(layout(shifted), "|||1#0->1 |");
    EXPECT_EQ(shifted.get_MoveCount(), 1);

    const sMultirobotSolution early = sMake_Solution({{0, 1, 0, 1}, {1, 1, 1, 2}});
    const sMultirobotSolution late = sMake_Solution({{2, 2, 5, 4}, {3, 2, 4, 3}});
    // Joining goes by step index and does not append. The late solution already starts at step 2,
    // so its moves land behind the early ones.
    EXPECT_EQ(layout(sMultirobotSolution(early, late)), "1#0->1 |1#1->2 |2#5->4 |2#4->3 |");

    // Both solutions have a step 0 here. The moves share it, those of the first argument in front.
    const sMultirobotSolution joined(early, sMake_Solution({{0, 3, 7, 8}}));
    EXPECT_EQ(layout(joined), "1#0->1 3#7->8 |1#1->2 |");
    EXPECT_EQ(joined.get_MoveCount(), 3);

    const sMultirobotSolution three_steps = sMake_Solution({{0, 1, 0, 1}, {1, 2, 2, 3}, {2, 1, 1, 0}});
    // Both bounds are inclusive. The extracted step keeps index 1, so an empty step 0 stands in
    // front of it, and nothing follows it.
    const sMultirobotSolution middle = three_steps.extract_Subsolution(1, 1);
    EXPECT_EQ(layout(middle), "|2#2->3 |");
    EXPECT_EQ(middle.get_MoveCount(), 1);
    // A range that ends before it starts gives no steps at all, not even empty ones.
    EXPECT_EQ(three_steps.extract_Subsolution(2, 1).get_StepCount(), 0);

    // Trailing empty steps are not carried into a copy.
    sMultirobotSolution with_tail = one_step;
    // The step is pushed directly because add_Move would put a move into the last step it creates.
    with_tail.m_Steps.push_back(sMultirobotSolution::Step(1));
    EXPECT_EQ(sMultirobotSolution(0, with_tail).get_StepCount(), 1);
}

TEST(MultirobotSolution, ExecuteRunsTheRequestedNumberOfSteps)
{
    // Robot 1 walks 0 -> 1 -> 2 -> 3, one step each.
    const sMultirobotSolution solution = sMake_Solution({{0, 1, 0, 1}, {1, 1, 1, 2}, {2, 1, 2, 3}});
    const sRobotArrangement initial = sMake_Arrangement(4, {0});

    struct Case
    {
        // A count of -1 runs the whole solution, and 10 stops after the three steps there are.
        sInt_32 step_count;
        sInt_32 expected_vertex;
    } cases[] = {{-1, 3}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}};
    for (const Case& c : cases)
    {
        sRobotArrangement final_arrangement;
        // The counter is global and keeps what earlier runs added, so only the difference around
        // the call is compared.
        const sInt_64 executions_before = s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions;
        solution.execute_Solution(initial, final_arrangement, c.step_count);
        EXPECT_EQ(final_arrangement.get_RobotLocation(1), c.expected_vertex) << c.step_count;
        EXPECT_EQ(final_arrangement.get_VertexOccupancy(c.expected_vertex), 1) << c.step_count;
        EXPECT_EQ(final_arrangement.get_VertexCount(), 4);
        // The robot starts at vertex 0 and advances one vertex per move, so the expected vertex is
        // also the number of moves executed.
        EXPECT_EQ(s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions - executions_before,
                  c.expected_vertex)
            << c.step_count;
    }

    sRobotArrangement final_arrangement;
    // With no steps to run, the result must still be filled in as a copy of the initial
    // arrangement.
    sMultirobotSolution().execute_Solution(initial, final_arrangement, -1);
    EXPECT_TRUE(final_arrangement == initial);
}

TEST(MultirobotSolution, MovesOfOneStepExecuteInTheirOrder)
{
    // Robot 2 follows robot 1 into the vertex it leaves: only this order works.
    const sMultirobotSolution solution = sMake_Solution({{0, 1, 1, 2}, {0, 2, 0, 1}});
    sRobotArrangement final_arrangement;
    solution.execute_Solution(sMake_Arrangement(3, {1, 0}), final_arrangement);
    EXPECT_EQ(final_arrangement.get_RobotLocation(1), 2);
    EXPECT_EQ(final_arrangement.get_RobotLocation(2), 1);
    // Indexed by vertex: 0 is vacant, 1 holds robot 2 and 2 holds robot 1.
    EXPECT_EQ(final_arrangement.m_vertex_Occupancy, (std::vector<sInt_32>{0, 2, 1}));
}

TEST(MultirobotSolution, PrintShowsParallelismAndMovesInOrder)
{
    // Six moves over four steps give 1.500. The empty step 2 counts in the divisor; without it the
    // quotient would be 2.000.
    const sMultirobotSolution solution =
        sMake_Solution({{0, 1, 0, 1}, {0, 2, 3, 0}, {1, 1, 1, 2}, {3, 1, 2, 3}, {3, 2, 0, 1}, {3, 3, 4, 5}});
    EXPECT_EQ(sCapture_Stream([&](FILE* file) { solution.to_Stream(file, "> "); }),
              "> Mulirobot solution: (|moves| = 6, paralellism = 1.500) [\n"
              ">     Step 0: 1#0->1 2#3->0 \n"
              ">     Step 1: 1#1->2 \n"
              ">     Step 2: \n"
              ">     Step 3: 1#2->3 2#0->1 3#4->5 \n"
              "> ]\n");
    // Without steps the quotient is undefined; it is shown as 0.
    EXPECT_EQ(sCapture_Stream([](FILE* file) { sMultirobotSolution().to_Stream(file, ""); }),
              "Mulirobot solution: (|moves| = 0, paralellism = 0.000) [\n]\n");
}

} // namespace
} // namespace sMovra
