#include "search/move_schedule.h"

#include <algorithm>
#include <climits>

namespace sMovra
{

sScheduleCost sSchedule_Moves(const std::vector<const sInt_32*>& configurations, sInt_32 robot_count,
                              sInt_32 vertex_count, sMultirobotSolution& solution)
{
    sScheduleCost cost;
    if (configurations.empty())
    {
        return cost;
    }
    std::vector<sInt_32> occupants(vertex_count, 0);  // robot + 1, as the moves are placed
    std::vector<sInt_32> vacated(vertex_count, -1);   // step in which the vertex was last left
    std::vector<sInt_32> last_moves(robot_count, -1); // step of the robot's latest move
    std::vector<sInt_32> placed(robot_count, -1);     // transition whose move of the robot is placed
    std::vector<sInt_32> chain;
    for (sInt_32 robot = 0; robot < robot_count; ++robot)
    {
        occupants[configurations[0][robot]] = robot + 1;
        vacated[configurations[0][robot]] = INT_MAX; // occupied: not enterable before it is left
    }

    for (size_t transition = 1; transition < configurations.size(); ++transition)
    {
        const sInt_32* from = configurations[transition - 1];
        const sInt_32* to = configurations[transition];
        for (sInt_32 robot = 0; robot < robot_count; ++robot)
        {
            // The robots of a chain go after the one whose vertex they enter.
            chain.clear();
            for (sInt_32 link = robot;
                 link >= 0 && from[link] != to[link] && placed[link] != static_cast<sInt_32>(transition);
                 link = occupants[to[link]] - 1)
            {
                placed[link] = static_cast<sInt_32>(transition);
                chain.push_back(link);
            }
            for (auto link = chain.rbegin(); link != chain.rend(); ++link)
            {
                sInt_32 mover = *link;
                sInt_32 step = std::max(last_moves[mover], vacated[to[mover]]) + 1;
                solution.add_Move(step, sMultirobotSolution::Move(mover + 1, from[mover], to[mover]));
                vacated[from[mover]] = step;
                occupants[from[mover]] = 0;
                occupants[to[mover]] = mover + 1;
                vacated[to[mover]] = INT_MAX;
                last_moves[mover] = step;
                cost.m_makespan = std::max(cost.m_makespan, step + 1);
            }
        }
    }
    for (sInt_32 last_move : last_moves)
    {
        cost.m_sum_of_Costs += last_move + 1;
    }
    return cost;
}

} // namespace sMovra
