/*
 * Builds random plans and judges whether one plan can replace another. The walk tracks the
 * arrangement as it adds moves, so each move starts where its robot stands at that step. The
 * replacement check replays the reference to learn the goal, then tests the candidate against that
 * goal.
 */
#include "support/detour_plans.h"

#include "multirobot/plan_check.h"

#include <random>
#include <string>

namespace sMovra
{

sMultirobotSolution sMake_RandomWalk(const sUndirectedGraph& graph,
                                     const sRobotArrangement& initial_arrangement, int step_count,
                                     unsigned seed)
{
    // The standard fixes the output of mt19937 but not that of its distributions, hence the plain
    // remainders below.
    std::mt19937 random(seed);
    sRobotArrangement arrangement = initial_arrangement;
    sMultirobotSolution solution;

    // The step advances only when a move is made; an occupied destination just leads to a new
    // draw. The loop needs at least one robot, a neighbour for each robot's vertex, and some robot
    // that can move, or it would not end.
    for (int step = 0; step < step_count;)
    {
        // Robots are numbered from 1.
        sInt_32 robot = 1 + static_cast<sInt_32>(random() % initial_arrangement.get_RobotCount());
        sInt_32 source = arrangement.get_RobotLocation(robot);
        const sVertex* vertex = graph.get_Vertex(source);
        sInt_32 destination =
            vertex->calc_NeighborID(static_cast<sInt_32>(random() % vertex->calc_NeighborCount()));
        if (arrangement.get_VertexOccupancy(destination) == sRobotArrangement::VACANT_VERTEX)
        {
            solution.add_Move(step++, sMultirobotSolution::Move(robot, source, destination));
            arrangement.move_Robot(robot, destination);
        }
    }
    return solution;
}

sRobotArrangement sCalc_FinalArrangement(const sRobotArrangement& initial_arrangement,
                                         const sMultirobotSolution& solution)
{
    sRobotArrangement final_arrangement;
    solution.execute_Solution(initial_arrangement, final_arrangement);
    return final_arrangement;
}

::testing::AssertionResult sIs_Replacement(const sRobotArrangement& initial_arrangement,
                                           const sMultirobotSolution& reference,
                                           const sMultirobotSolution& candidate,
                                           const sUndirectedGraph& graph)
{
    // An equal number of steps is accepted; only a longer plan fails.
    if (candidate.get_StepCount() > reference.get_StepCount())
    {
        return ::testing::AssertionFailure()
               << candidate.get_StepCount() << " steps replace only " << reference.get_StepCount();
    }
    std::string fault = sFind_PlanFault(graph, initial_arrangement,
                                        sCalc_FinalArrangement(initial_arrangement, reference), candidate);
    if (!fault.empty())
    {
        return ::testing::AssertionFailure() << fault;
    }
    return ::testing::AssertionSuccess();
}

} // namespace sMovra
