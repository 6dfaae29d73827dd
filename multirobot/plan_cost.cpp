/*
 * Finds for each robot that moves the step after its last move and adds these up.
 */
#include "multirobot/plan_cost.h"

#include <algorithm>
#include <map>

namespace sMovra
{

sInt_64 sCalc_SumOfCosts(const sMultirobotSolution& solution)
{
    std::map<sInt_32, sInt_32> arrivals; // robot -> step after its last move
    for (size_t step = 0; step < solution.m_Steps.size(); ++step)
    {
        for (const sMultirobotSolution::Move& move : solution.m_Steps[step].m_Moves)
        {
            // A robot met for the first time starts at 0; moves in steps 0 and 4 raise it to 1,
            // then to 5.
            sInt_32& arrival = arrivals[move.m_robot_id];
            arrival = std::max(arrival, static_cast<sInt_32>(step) + 1);
        }
    }
    sInt_64 sum = 0;
    for (const auto& arrival : arrivals)
    {
        sum += arrival.second;
    }
    return sum;
}

} // namespace sMovra
