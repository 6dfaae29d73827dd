#ifndef MOVRA_SEARCH_START_ORDER_H
#define MOVRA_SEARCH_START_ORDER_H

#include "foundation/definitions.h"

#include <vector>

namespace sMovra
{

// The configuration planner's fixed order of the robots, which breaks its
// ties of priority for the whole search: a robot's score is its distance to
// its goal less the number of other robots whose goal vertex it is on a
// shortest way of (d(s_o, g) + d(g, g_o) = d(s_o, g_o)). Robots far from
// their goals go first, and a robot whose goal would stand in many others'
// ways gets there later, after they have passed. Returns the robots 0 ...
// R - 1, highest score first, ties by number.
//
// goal_rows[r] holds the hops from every vertex to goals[r]; every start
// reaches every goal. Takes R^2 look-ups.
std::vector<sInt_32> sOrder_RobotsAtStart(const std::vector<sInt_32>& starts, const std::vector<sInt_32>& goals,
                                          const std::vector<const sInt_32*>& goal_rows);

} // namespace sMovra

#endif
