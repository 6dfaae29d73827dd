#include "support/detour_plans.h"

#include <random>

namespace sMovra
{

sUndirectedGraph sMake_GridGraph(int width, int height)
{
    sUndirectedGraph graph;
    graph.add_Vertices(width * height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (x + 1 < width)
            {
                graph.add_Edge(y * width + x, y * width + x + 1);
            }
            if (y + 1 < height)
            {
                graph.add_Edge(y * width + x, (y + 1) * width + x);
            }
        }
    }
    return graph;
}

sMultirobotSolution sMake_RandomWalk(const sUndirectedGraph& graph,
                                     const sRobotArrangement& initial_arrangement,
                                     int step_count,
                                     unsigned seed)
{
    std::mt19937 random(seed);
    sRobotArrangement arrangement = initial_arrangement;
    sMultirobotSolution solution;

    for (int step = 0; step < step_count;)
    {
        sInt_32 robot = 1 + static_cast<sInt_32>(random() % initial_arrangement.get_RobotCount());
        sInt_32 source = arrangement.get_RobotLocation(robot);
        const sVertex* vertex = graph.get_Vertex(source);
        sInt_32 destination = vertex->calc_NeighborID(static_cast<sInt_32>(random() % vertex->calc_NeighborCount()));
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
    if (candidate.get_StepCount() > reference.get_StepCount())
    {
        return ::testing::AssertionFailure() << candidate.get_StepCount() << " steps replace only "
                                             << reference.get_StepCount();
    }
    sRobotArrangement arrangement = initial_arrangement;
    for (const sMultirobotSolution::Step& step : candidate.m_Steps)
    {
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            if (arrangement.get_RobotLocation(move.m_robot_id) != move.m_src_vrtx_id ||
                !arrangement.verify_Move(move.m_robot_id, move.m_dest_vrtx_id, graph))
            {
                return ::testing::AssertionFailure() << "illegal move of robot " << move.m_robot_id << " from "
                                                     << move.m_src_vrtx_id << " to " << move.m_dest_vrtx_id
                                                     << " in step " << step.m_id;
            }
            arrangement.move_Robot(move.m_robot_id, move.m_dest_vrtx_id);
        }
    }
    if (!(arrangement == sCalc_FinalArrangement(initial_arrangement, reference)))
    {
        return ::testing::AssertionFailure() << "the plan ends elsewhere";
    }
    return ::testing::AssertionSuccess();
}

} // namespace sMovra
