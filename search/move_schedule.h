#ifndef MOVRA_SEARCH_MOVE_SCHEDULE_H
#define MOVRA_SEARCH_MOVE_SCHEDULE_H

#include "multirobot/multirobot_solution.h"

#include <vector>

namespace sMovra
{

// What a schedule of moves achieves: the makespan and the sum over robots of
// the step after their last move (0 for a robot that never moves).
struct sScheduleCost
{
    sInt_32 m_makespan = 0;
    sInt_64 m_sum_of_Costs = 0;
};

// The planners' order of plans: fewer steps, then a smaller sum of costs.
inline bool sIs_Shorter(const sScheduleCost& cost, const sScheduleCost& than)
{
    return cost.m_makespan < than.m_makespan ||
           (cost.m_makespan == than.m_makespan && cost.m_sum_of_Costs < than.m_sum_of_Costs);
}

// Turns a sequence of configurations (configuration t holds the vertex of
// robots 1 ... R at index r - 1) into a solution of the toolkit's model,
// where a robot may only enter a vertex that is vacant at the start of the
// step. Consecutive configurations may differ by several moves, also along
// chains (a robot entering the vertex another leaves), but not around a
// cycle. A robot that leaves a vertex and, before any other robot stands
// there, comes back or reaches a neighbour of it (along an edge that some
// robot moves along) stays there instead: its detour disappears or shrinks
// to one move. Every move goes to the earliest step at which its robot has
// made its earlier moves and its destination has been vacated: chains are
// pulled apart into steps, and waits that nothing forces disappear. Neither
// makes a move wait longer, so a plan whose steps already fit the model
// never gets longer. Pre: vertices are below vertex_count, no two robots
// share a vertex in any configuration.
sScheduleCost sSchedule_Moves(const std::vector<const sInt_32*>& configurations, sInt_32 robot_count,
                              sInt_32 vertex_count, sMultirobotSolution& solution);

} // namespace sMovra

#endif
