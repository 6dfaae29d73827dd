/*
 * Turns a plan's moves per step into one vertex list per robot and back, with windows spliced in
 * between. A list stops at the robot's last move, so its length alone gives the arrival that the
 * costs are summed from. Waits are repeated vertices within a list and yield no move on the way
 * back.
 */
#include "improve/plan_paths.h"

#include "cost/cost_objective.h"

#include <algorithm>

namespace sMovra
{

sPlanPaths::sPlanPaths(const std::vector<sInt_32>& starts, const sMultirobotSolution& plan)
    : m_paths(starts.size())
{
    for (size_t robot = 0; robot < starts.size(); ++robot)
    {
        m_paths[robot].push_back(starts[robot]);
    }
    for (size_t step = 0; step < plan.m_Steps.size(); ++step)
    {
        for (const sMultirobotSolution::Move& move : plan.m_Steps[step].m_Moves)
        {
            std::vector<sInt_32>& path = m_paths[move.m_robot_id - 1];
            // Fills in the steps waited: {4} with a move to 7 at step 2 becomes {4, 4, 4}, then 7
            // lands at index 3.
            path.resize(step + 1, path.back());
            path.push_back(move.m_dest_vrtx_id);
        }
    }
}

sScheduleCost sPlanPaths::get_Cost() const
{
    sScheduleCost cost;
    for (sInt_32 robot = 0; robot < get_RobotCount(); ++robot)
    {
        cost.m_makespan = std::max(cost.m_makespan, get_Arrival(robot));
        cost.m_sum_of_Costs += get_Arrival(robot);
    }
    return cost;
}

void sPlanPaths::replace_Window(sInt_32 robot, sInt_32 step, const std::vector<sInt_32>& walk)
{
    std::vector<sInt_32>& path = m_paths[robot];
    path.resize(std::max(path.size(), step + walk.size()), path.back());
    std::copy(walk.begin(), walk.end(), path.begin() + step);
    // Waits left at the end would count as a later arrival: {4, 7, 7} is cut to {4, 7}, arrival 1.
    while (path.size() > 1 && path[path.size() - 2] == path.back())
    {
        path.pop_back();
    }
}

sMultirobotSolution sPlanPaths::make_Plan() const
{
    sMultirobotSolution plan;
    for (sInt_32 robot = 0; robot < get_RobotCount(); ++robot)
    {
        const std::vector<sInt_32>& path = m_paths[robot];
        for (size_t step = 1; step < path.size(); ++step)
        {
            if (path[step] != path[step - 1])
            {
                // The move that reaches index step is made one step earlier.
                plan.add_Move(sInt_32(step) - 1, sMultirobotSolution::Move(robot + 1, path[step - 1], path[step]));
            }
        }
    }
    return plan;
}

bool sIs_Better(const sScheduleCost& cost, const sScheduleCost& other)
{
    return sIs_Better(cost, other, sCostObjective::MAKESPAN);
}

} // namespace sMovra
