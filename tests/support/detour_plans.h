#ifndef MOVRA_TESTS_SUPPORT_DETOUR_PLANS_H
#define MOVRA_TESTS_SUPPORT_DETOUR_PLANS_H

// Long, wandering plans for small instances, and the check that one plan may
// stand in for another.

#include "graph/undirected_graph.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

#include <gtest/gtest.h>
#include <vector>

namespace sMovra
{

// A plan in which every step moves one robot, picked at random, to a vacant
// neighbour picked at random: it wanders and often undoes itself. The same
// seed gives the same plan everywhere.
sMultirobotSolution sMake_RandomWalk(const sUndirectedGraph& graph,
                                     const sRobotArrangement& initial_arrangement, int step_count,
                                     unsigned seed);

// The arrangement after executing the whole plan.
sRobotArrangement sCalc_FinalArrangement(const sRobotArrangement& initial_arrangement,
                                         const sMultirobotSolution& solution);

// Success when candidate is executable from the initial arrangement move by
// move, ends where reference ends and has no more steps than reference.
::testing::AssertionResult sIs_Replacement(const sRobotArrangement& initial_arrangement,
                                           const sMultirobotSolution& reference,
                                           const sMultirobotSolution& candidate,
                                           const sUndirectedGraph& graph);

} // namespace sMovra

#endif
